#include "data/match_tally.h"

#include <gtest/gtest.h>

#include "data/value_ranges.h"

namespace {

TEST(MatchTally, CountsPurchasesLossesAndDays) {
    MatchTally tally;
    UnitLists units;
    units[0].resize(3);
    units[1].resize(1);
    tallyListChanges(tally, {1, 2}, units);
    EXPECT_EQ(tally.bought, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(tally.lost, (std::array<int, 2>{0, 1}));
    countNextDay(tally);
    EXPECT_EQ(tally.day, 2);
}

// A save may carry counters at the top of their ranges: the next purchase, loss or round must
// leave them there rather than overflow.
TEST(MatchTally, CountersStopAtTheTopOfTheirRanges) {
    MatchTally tally{.day = kDayRange.high,
                     .bought = {kTallyCountRange.high, kTallyCountRange.high - 1},
                     .lost = {kTallyCountRange.high, 0}};
    UnitLists units;
    units[0].resize(5);
    units[1].resize(5);
    tallyListChanges(tally, {0, 0}, units);
    EXPECT_EQ(tally.bought, (std::array<int, 2>{kTallyCountRange.high, kTallyCountRange.high}));
    tallyListChanges(tally, {9, 3}, units);
    EXPECT_EQ(tally.lost, (std::array<int, 2>{kTallyCountRange.high, 0}));
    countNextDay(tally);
    EXPECT_EQ(tally.day, kDayRange.high);
}

}  // namespace
