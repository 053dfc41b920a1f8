// The helicopter that wrecked the strong computer's factory on the outpost map and won on day 12,
// once from each seat: the person's first seven days as they were played (the second match is the
// first turned half way round, the map being itself so turned), then the wrecker, the sparring
// partner that plays the same trick, goes on for the person. Where the computer now stands
// otherwise, a move the rules refuse is left out. The computer must still hold its headquarters
// after day 12.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"
#include "scenario/outpost_match.h"

namespace {

using namespace outpost;

// Days 1 to 7 from seat 0: a helicopter first, then an infantry a day; from day 4 the helicopter
// strikes what the computer has just bought on its factory, and the infantry take the cities and
// both neutral factories.
const std::vector<PersonDay> kWrecker = {
    {{}, kHelicopter},
    {{{{5, 1}, {8, 5}}}, kInfantry},
    {{{{5, 1}, {4, 0}, UnitAction::Capture}}, kInfantry},
    {{{{8, 5}, {8, 8}, UnitAction::Attack, {9, 8}}, {{5, 1}, {8, 1}}, {{4, 0}, {2, 1}}}, kInfantry},
    {{{{8, 8}, {8, 8}, UnitAction::Attack, {9, 8}},
      {{2, 1}, {1, 3}},
      {{8, 1}, {10, 1}, UnitAction::Capture},
      {{5, 1}, {5, 4}}},
     kInfantry},
    {{{{8, 8}, {8, 8}, UnitAction::Attack, {9, 8}},
      {{10, 1}, {12, 2}, UnitAction::Capture},
      {{1, 3}, {0, 3}, UnitAction::Capture},
      {{5, 4}, {4, 6}}},
     -1},
    {{{{4, 6}, {2, 7}, UnitAction::Capture}}, -1},
};

PersonDay fromSeat(const PersonDay& day, int seat) {
    if (seat == 0) return day;
    PersonDay turned = day;
    for (PersonMove& m : turned.moves) {
        m.from = mirrored(m.from);
        m.to = mirrored(m.to);
        if (m.target[0] >= 0) m.target = mirrored(m.target);
    }
    return turned;
}

class WreckerOnTheOutpost : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        headless::use();
        headless::setDrawing(false);
        headless::setAutoAdvance(16);
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
    }
    void TearDown() override { sys::end(); }
};

TEST_P(WreckerOnTheOutpost, TheStrongComputerHoldsItsHeadquartersThroughDayTwelve) {
    const int person = GetParam();
    const int computer = 1 - person;
    ComputerWorld w{world::field(1, 1)};
    loadOutpost(w);
    w.player(person).type = Human;
    w.player(person).mode = Browse;
    w.player(computer).type = StrongComputer;

    int currentSide = 0;
    std::string refused;
    for (int day = 1; day <= 12; ++day) {
        ASSERT_EQ(w.tally.day, day);
        for (int side = 0; side < 2; ++side) {
            if (side == computer) {
                playComputerTurn(w, side);
                if (w.player(side).mode == Victory) break;
            } else if (day <= static_cast<int>(kWrecker.size())) {
                playPersonDay(w, side, day, fromSeat(kWrecker[static_cast<size_t>(day - 1)], person), refused);
                ASSERT_NE(w.player(side).mode, Victory) << "the person took the headquarters on day " << day;
            } else {
                // The sparring partner plays the trick on from here.
                w.player(side).type = Wrecker;
                w.player(side).mode = SelectNext;
                playComputerTurn(w, side);
                ASSERT_NE(w.player(side).mode, Victory) << "the wrecker took the headquarters on day " << day;
            }
            passTurn(currentSide, w.units, w.players, w.map, w.terrainTypes, w.unitTypes, w.tally);
        }
        if (w.player(computer).mode == Victory) break;  // the computer won first: nothing is left to defend
        EXPECT_TRUE(holdsHeadquarters(w, computer)) << "after day " << day;
    }
    // The trick was really played: its first days meet nothing that could stop them.
    EXPECT_EQ(refused.find("day 1 "), std::string::npos) << refused;
    EXPECT_EQ(refused.find("day 2 "), std::string::npos) << refused;
    EXPECT_TRUE(holdsHeadquarters(w, computer));
    RecordProperty("refused", refused);
}

INSTANTIATE_TEST_SUITE_P(Seats, WreckerOnTheOutpost, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("PersonRed") : std::string("PersonBlue");
                         });

}  // namespace
