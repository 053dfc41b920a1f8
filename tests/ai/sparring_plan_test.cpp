// The plans of the scripted sparring partner: what vortmark-sim's --plan accepts and how a plan
// buys, day by day.
#include <gtest/gtest.h>

#include <string>

#include "ai/computer_world.h"
#include "ai/wrecker_player.h"

namespace {

struct PlanTextCase {
    const char* text;
    bool read;
};

TEST(SparringPlanTest, OnlyWholePlansAreReadAndTheyAreWrittenBackAlike) {
    const PlanTextCase cases[] = {
        {"3/c/fgw/n/1", true},        {"33-/cc2/gcw/h/4294967295", true}, {"-/-/w/e/0", true},
        {"3/c/fgw/n", false},         {"3/c/fgw/n/1/2", false},           {"3/c/fgx/n/1", false},
        {"3/c/fgw/x/1", false},       {"3/c/fgw/nn/1", false},            {"/c/fgw/n/1", false},
        {"3/c/fgw/n/", false},        {"3/c/fgw/n/1a", false},            {"a/c/fgw/n/1", false},
        {"3/c/fgw/n/4294967296", false},
    };
    for (const PlanTextCase& c : cases) {
        SCOPED_TRACE(c.text);
        SparringPlan plan;
        plan.opening = "unchanged";
        EXPECT_EQ(parseSparringPlan(c.text, plan), c.read);
        if (c.read) {
            EXPECT_EQ(sparringPlanText(plan), c.text);
        } else {
            EXPECT_EQ(plan.opening, "unchanged") << "a refused plan leaves the one given alone";
        }
    }
}

// With the hand-made tables, combat types from the cheapest: 1 the glass cannon (3000), 2 the
// scout (4000), 3 the tank (7000). Day 1 buys the opening's first letter at the first factory and
// the steady pattern at the second; a type the funds do not pay for is waited for.
TEST(SparringPlanTest, TheOpeningBuysAtTheFirstFactoryAndTheSteadyPatternElsewhere) {
    ComputerWorld w(world::field(6, 3));
    w.cell(0, 0).terrain = world::owned(world::Hq, 0);
    w.cell(5, 2).terrain = world::owned(world::Hq, 1);
    w.cell(1, 1).terrain = world::owned(world::Factory, 0);
    w.cell(3, 1).terrain = world::owned(world::Factory, 0);
    SparringPlan plan;
    ASSERT_TRUE(parseSparringPlan("3c/c1/w/n/0", plan));
    struct Day {
        int day, funds;
        int first, second;  // the types bought at (1,1) and (3,1), -1 for none
    };
    const Day days[] = {{1, 10000, world::Tank, world::Infantry}, {2, 10000, world::Infantry, world::Glass},
                        {3, 10000, world::Glass, world::Infantry}, {1, 7500, world::Tank, -1}};
    for (const Day& d : days) {
        SCOPED_TRACE(testing::Message() << "day " << d.day << " funds " << d.funds);
        w.player(0).funds = d.funds;
        const PurchasePlan bought = planSparringProduction(w.position(0), d.day, plan);
        int first = -1;
        int second = -1;
        for (const Command& c : bought.purchases) (c.factory == Cell{1, 1} ? first : second) = c.unitType;
        EXPECT_EQ(first, d.first);
        EXPECT_EQ(second, d.second);
    }
}

}  // namespace
