// The computer's turn frame by frame, through Player::update on the headless kit: which mode
// each frame leaves behind, where the unit stands, what it paid, and when the turn ends.
#include "ai/computer_turn.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/computer_world.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "match/battle_display.h"

using namespace world;

namespace {

class ComputerTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
        headless::setDrawing(false);
    }
    void TearDown() override { sys::end(); }
};

TEST_F(ComputerTurnTest, SideWithNothingToMoveSelectsOnceThenProduces) {
    struct Case {
        const char* name;
        bool withUnits;
    };
    for (const Case c : {Case{"no units", false}, Case{"every unit has acted", true}}) {
        SCOPED_TRACE(c.name);
        ComputerWorld w(Grid{{owned(Factory, 1), Plain, Plain}});
        if (c.withUnits) {
            w.add(1, Tank, 1, 0);
            w.add(1, Infantry, 2, 0);
            for (Unit& u : w.units[1]) u.acted = true;
        }
        const size_t before = w.units[1].size();
        EXPECT_EQ(w.frame(1), Continue);
        EXPECT_EQ(w.player(1).mode, Produce);
        EXPECT_EQ(w.units[1].size(), before) << "nothing is bought before the Produce frame";

        // The key held during the last frame is remembered: the input copy is made even though
        // the frame ends the turn.
        headless::setKey(30, true);
        EXPECT_EQ(w.frame(1), TurnEnded);
        headless::setKey(30, false);
        EXPECT_EQ(w.player(1).mode, SelectNext);
        EXPECT_EQ(w.inputs[1].keysPrev[30], 1);
        ASSERT_EQ(w.units[1].size(), before + 1) << "the free factory buys in the same frame";
        EXPECT_TRUE(w.units[1].back().acted);
    }
}

struct Snapshot {
    int mode;
    Cell at;
    int fuel;
};

TEST_F(ComputerTurnTest, RouteOfNCellsTakesNWalkFrames) {
    // The route to the city is 4 cells: the start and three cells entered for 1 + 1 + 1 (the
    // forest below would cost 2).
    ComputerWorld w(Grid{{Plain, Plain, Plain, City}, {owned(Hq, 0), Forest, Plain, owned(Hq, 1)}});
    w.add(0, Infantry, 0, 0);
    std::vector<Snapshot> seen;
    for (int i = 0; i < 8; ++i) {
        const UpdateResult r = w.frame(0);
        EXPECT_EQ(r, Continue) << "frame " << i + 1;
        const Unit& u = w.unit(0, 0);
        seen.push_back({w.player(0).mode, {u.x, u.y}, u.fuel});
    }
    const std::vector<Snapshot> expected = {
        {Plan, {0, 0}, 99},        // SelectNext
        {Walk, {0, 0}, 99},        // Plan
        {Walk, {0, 0}, 99},        // walks onto its own cell, for free
        {Walk, {1, 0}, 98},
        {Walk, {2, 0}, 97},
        {Act, {3, 0}, 96},         // the last step switches to Act in the same frame
        {SelectNext, {3, 0}, 96},  // captures
        {Produce, {3, 0}, 96},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("after frame " + std::to_string(i + 1));
        EXPECT_EQ(seen[i].mode, expected[i].mode);
        EXPECT_EQ(seen[i].at, expected[i].at);
        EXPECT_EQ(seen[i].fuel, expected[i].fuel);
    }
    EXPECT_EQ(w.player(0).cursorX, 3) << "the cursor follows the walk";
    EXPECT_EQ(w.cell(3, 0).terrain, owned(City, 0));
    EXPECT_EQ(w.frame(0), TurnEnded);
}

TEST_F(ComputerTurnTest, RouteOfItsOwnCellTakesOneWalkFrame) {
    // An engineer with nothing to mend stays: one walk frame on the spot, then it acts.
    ComputerWorld w(Grid{{Plain, Plain, owned(Hq, 0), owned(Hq, 1)}});
    w.add(0, Engineer, 0, 0);
    const std::vector<int> expected = {Plan, Walk, Act, SelectNext, Produce};
    for (size_t i = 0; i < expected.size(); ++i) {
        w.frame(0);
        EXPECT_EQ(w.player(0).mode, expected[i]) << "after frame " << i + 1;
    }
    EXPECT_EQ(w.unit(0, 0).x, 0);
    EXPECT_EQ(w.unit(0, 0).fuel, 99);
    EXPECT_TRUE(w.unit(0, 0).acted);
}

TEST_F(ComputerTurnTest, UnitsAreTakenInListOrderSkippingThoseThatActed) {
    ComputerWorld w(Grid{{Plain, Plain, Plain, Plain, owned(Hq, 0), owned(Hq, 1)}});
    w.add(0, Engineer, 0, 0);
    w.add(0, Engineer, 1, 0);
    w.add(0, Engineer, 2, 0);
    w.unit(0, 1).acted = true;
    std::vector<int> selected;
    for (int i = 0; i < 20 && w.player(0).mode != Produce; ++i) {
        w.frame(0);
        if (w.player(0).mode == Plan) selected.push_back(w.player(0).selIndex);
    }
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
}

TEST_F(ComputerTurnTest, RescansFromTheFirstUnitAfterOneIsDestroyed) {
    // The first unit strikes a unit as fragile as itself: both are destroyed, and the infantry
    // behind it moves up to index 0. It must still get its turn.
    ComputerWorld w(Grid{{Plain, Plain, Plain, Plain, owned(Hq, 1)},
                         {Plain, Plain, Plain, Plain, Plain},
                         {Plain, Plain, Plain, Plain, Plain},
                         {Plain, Plain, Plain, Plain, Plain},
                         {owned(Hq, 0), Plain, Plain, Plain, Plain}});
    w.add(0, Glass, 2, 2);
    w.add(0, Infantry, 4, 4);
    w.add(1, Glass, 2, 1);
    int frames = 0;
    while (w.player(0).mode != Battle && frames < 20) {
        w.frame(0);
        ++frames;
    }
    ASSERT_EQ(w.player(0).mode, Battle);
    EXPECT_EQ(w.scratch.battleTo, (Cell{2, 1}));
    int battleFrames = 0;
    while (w.player(0).mode == Battle && battleFrames < 1000) {
        w.frame(0);
        ++battleFrames;
    }
    EXPECT_EQ(battleFrames, kBattleFrames);
    EXPECT_EQ(w.player(0).mode, SelectNext);
    ASSERT_EQ(w.units[0].size(), 1u);
    EXPECT_TRUE(w.units[1].empty());

    w.frame(0);
    EXPECT_EQ(w.player(0).mode, Plan);
    EXPECT_EQ(w.player(0).selIndex, 0);
    EXPECT_EQ(w.unit(0, 0).type, Infantry);
}

TEST_F(ComputerTurnTest, WinningCaptureWaitsForDecideOnTheVictoryScreen) {
    ComputerWorld w(Grid{{Plain, owned(Hq, 0)}, {Plain, Plain}});
    w.add(1, Infantry, 0, 1);
    w.player(1).lastActionTime = 0;
    headless::setAutoAdvance(0);
    headless::setTicks(1000);
    int frames = 0;
    while (w.player(1).mode != Victory && frames < 20) {
        EXPECT_EQ(w.frame(1), Continue);
        ++frames;
    }
    ASSERT_EQ(w.player(1).mode, Victory);
    EXPECT_EQ(w.cell(1, 0).terrain, owned(Hq, 1));

    // No decide: the screen stays. Decide pressed: back to the title.
    EXPECT_EQ(w.frame(1), Continue);
    headless::setKey(28, true);
    EXPECT_EQ(w.frame(1), ToTitle);
    EXPECT_EQ(w.player(1).mode, 0);
    EXPECT_EQ(w.player(1).lastActionTime, 1000);
}

}  // namespace
