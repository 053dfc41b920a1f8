// The helicopter rush that once took the strong computer's headquarters on the outpost map on day
// 8: Red, played from a person's moves through the executor, against Blue, the strong computer,
// with the shipped tables and map and 10,000 funds each. Red's moves were made against the strong
// computer that lost; where Blue now stands otherwise, a move the rules refuse is left out. Blue
// must still hold its headquarters after day 12.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/kit.h"
#include "scenario/outpost_match.h"

namespace {

using namespace outpost;

// Days 1 to 8 of the rush, as the person played them.
const std::vector<PersonDay> kRush = {
    {{}, kHelicopter},
    {{{{5, 1}, {8, 5}}}, kInfantry},
    {{{{8, 5}, {10, 8}, UnitAction::Attack, {10, 9}}, {{5, 1}, {8, 1}}}, kInfantry},
    {{{{10, 8}, {10, 7}, UnitAction::Attack, {11, 7}},
      {{8, 1}, {10, 1}, UnitAction::Capture},
      {{5, 1}, {4, 0}, UnitAction::Capture}},
     kInfantry},
    {{{{10, 7}, {10, 7}, UnitAction::Attack, {10, 6}}, {{10, 1}, {10, 4}}, {{4, 0}, {1, 0}}, {{5, 1}, {5, 4}}},
     kInfantry},
    {{{{10, 7}, {12, 7}, UnitAction::Attack, {12, 8}}, {{10, 4}, {11, 6}}, {{5, 4}, {4, 6}}, {{5, 1}, {8, 1}}},
     kInfantry},
    {{{{12, 7}, {12, 7}, UnitAction::Attack, {13, 7}}, {{11, 6}, {13, 7}}, {{4, 6}, {4, 8}, UnitAction::Capture}}, -1},
    {{{{13, 7}, {12, 8}, UnitAction::Attack, {13, 8}}, {{13, 7}, {13, 8}, UnitAction::Capture}}, -1},
};

class RushOnTheOutpost : public ::testing::Test {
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

TEST_F(RushOnTheOutpost, TheStrongComputerHoldsItsHeadquartersThroughDayTwelve) {
    ComputerWorld w{world::field(1, 1)};
    loadOutpost(w);
    ASSERT_TRUE(holdsHeadquarters(w, 1));
    w.player(0).type = Human;
    w.player(0).mode = Browse;
    w.player(1).type = StrongComputer;

    int currentSide = 0;
    std::string refused;
    for (int day = 1; day <= 12; ++day) {
        ASSERT_EQ(w.tally.day, day);
        if (day <= static_cast<int>(kRush.size())) {
            playPersonDay(w, 0, day, kRush[static_cast<size_t>(day - 1)], refused);
            ASSERT_NE(w.player(0).mode, Victory) << "Red took the headquarters on day " << day;
        }
        passTurn(currentSide, w.units, w.players, w.map, w.terrainTypes, w.unitTypes, w.tally);
        playComputerTurn(w, 1);
        if (w.player(1).mode == Victory) break;  // Blue won first: nothing is left to defend
        passTurn(currentSide, w.units, w.players, w.map, w.terrainTypes, w.unitTypes, w.tally);
        EXPECT_TRUE(holdsHeadquarters(w, 1)) << "after day " << day;
    }
    // The rush was really played: its first days meet nothing that could stop them.
    EXPECT_EQ(refused.find("day 1 "), std::string::npos) << refused;
    EXPECT_EQ(refused.find("day 2 "), std::string::npos) << refused;
    EXPECT_TRUE(holdsHeadquarters(w, 1));
    RecordProperty("refused", refused);
}

}  // namespace
