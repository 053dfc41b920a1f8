/*
 * Keeps a match's tally moving: a change in a side's list length becomes a bought or lost count,
 * days advance and earnings add up, each held at the top of its range from value_ranges instead of
 * wrapping.
 */
#include "data/match_tally.h"

#include <algorithm>

#include "data/value_ranges.h"

namespace {

// A count grown by change (at most a list's length), held at the top of its range.
int grown(int count, int change) {
    // Summing in long long keeps count + change from overflowing int before the clamp, so a count
    // already at the top stays there.
    const long long sum = static_cast<long long>(count) + change;
    return static_cast<int>(std::min<long long>(sum, kTallyCountRange.high));
}

}  // namespace

void tallyListChanges(MatchTally& tally, const std::array<size_t, 2>& sizesBefore, const UnitLists& units) {
    for (size_t side = 0; side < 2; ++side) {
        // Both sizes are cast before subtracting, so a shrinking list gives a negative change
        // rather than a huge unsigned one; 5 before and 3 now gives -2, which adds 2 to lost.
        const int change = static_cast<int>(units[side].size()) - static_cast<int>(sizesBefore[side]);
        if (change > 0) tally.bought[side] = grown(tally.bought[side], change);
        if (change < 0) tally.lost[side] = grown(tally.lost[side], -change);
    }
}

void countNextDay(MatchTally& tally) {
    if (tally.day < kDayRange.high) ++tally.day;
}

void countEarned(MatchTally& tally, int side, int amount) {
    // A side outside 0..1 or an amount of zero or less changes nothing.
    if (side < 0 || side > 1 || amount <= 0) return;
    int& earned = tally.earned[static_cast<size_t>(side)];
    earned = static_cast<int>(std::min<long long>(static_cast<long long>(earned) + amount, kEarnedRange.high));
}
