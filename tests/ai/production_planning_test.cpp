// The computer's purchases at the end of its turn: the planned capture and build-and-repair
// units first, then its strongest combat type, at its free factories in map order while funds
// last.
#include "ai/production_planning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_world.h"

using namespace world;

namespace {

constexpr int F1 = Factory + 2;  // side 1's factory

struct Bought {
    int type;
    Cell at;
};

// What side 1 bought, in order, after planning on w.
std::vector<Bought> plan(ComputerWorld& w) {
    const size_t before = w.units[1].size();
    w.buy(1, planProduction(w.position(1)));
    std::vector<Bought> bought;
    for (size_t i = before; i < w.units[1].size(); ++i) {
        const Unit& u = w.units[1][i];
        EXPECT_TRUE(u.acted);
        bought.push_back({u.type, {u.x, u.y}});
    }
    return bought;
}

std::vector<int> typesOf(const std::vector<Bought>& bought) {
    std::vector<int> types;
    for (const Bought& b : bought) types.push_back(b.type);
    return types;
}

// Side 1 owns units of these types, parked on row `parkingRow` from the left.
void own(ComputerWorld& w, const std::vector<int>& types, int parkingRow) {
    int x = 0;
    for (int type : types) w.add(1, type, x++, parkingRow);
}

TEST(ProductionPlanningTest, QueueOrderCaptureThenBuildersThenStrongest) {
    // Factories in map order: (1,0) (3,0) (0,1) (2,1) (4,1) (5,2). The ruins make work for builders.
    ComputerWorld w(Grid{{Plain, F1, Plain, F1, Plain, Plain, Ruins},
                         {F1, Plain, F1, Plain, F1, Plain, Plain},
                         {Plain, Plain, Plain, Plain, Plain, F1, Plain},
                         {Plain, Plain, Plain, Plain, Plain, Plain, Plain}});
    own(w, {Infantry, Infantry, Infantry, Infantry, Engineer}, 3);
    w.player(1).funds = 1000000;
    const std::vector<Bought> bought = plan(w);
    // 6 - 4 infantry, 3 - 1 engineers, then the type of role 0 with the largest attack (Glass).
    EXPECT_EQ(typesOf(bought), (std::vector<int>{Infantry, Infantry, Engineer, Engineer, Glass, Glass}));
    const std::vector<Cell> places = {{1, 0}, {3, 0}, {0, 1}, {2, 1}, {4, 1}, {5, 2}};
    for (size_t i = 0; i < bought.size() && i < places.size(); ++i) EXPECT_EQ(bought[i].at, places[i]);
    EXPECT_EQ(w.player(1).funds, 1000000 - 2 * 1000 - 2 * 1500 - 2 * 3000);
    EXPECT_EQ(w.player(1).cursorX, 5);
    EXPECT_EQ(w.player(1).cursorY, 2);
    const Unit& fresh = w.units[1].back();
    EXPECT_EQ(fresh.hp, 10);
    EXPECT_EQ(fresh.fuel, 99);
    EXPECT_EQ(fresh.ammo, 9);
    EXPECT_EQ(fresh.image, 200);
}

struct PlanCase {
    std::string name;
    std::vector<int> owned;  // types of side 1's units
    Grid rows;               // side 1's units park on the last row
    std::vector<int> bought;
};

class PlannedKindsTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlannedKindsTest, BuysThePlannedKinds) {
    const PlanCase& c = GetParam();
    ComputerWorld w(c.rows);
    own(w, c.owned, static_cast<int>(c.rows.size()) - 1);
    w.player(1).funds = 1000000;
    EXPECT_EQ(typesOf(plan(w)), c.bought);
}

const Grid kFourFactoriesAndRuins = {{F1, F1, F1, F1, Ruins, Plain, Plain, Plain, Plain, Plain}, field(10, 1)[0]};
const Grid kFourFactoriesNoWork = {{F1, F1, F1, F1, owned(City, 1), owned(City, 0), Plain, Plain, Plain, Plain},
                                   field(10, 1)[0]};

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlannedKindsTest,
    ::testing::Values(
        // 2 captures and 3 builders: 4 capture units planned, as many bought as factories allow.
        PlanCase{"FourCapturePlannedThreeFactories",
                 {Infantry, Infantry, Engineer, Engineer, Engineer},
                 {{F1, F1, F1, Plain, Ruins}, field(5, 1)[0]},
                 {Infantry, Infantry, Infantry}},
        PlanCase{"SixCapturesPlanNone",
                 {Infantry, Infantry, Infantry, Infantry, Infantry, Infantry, Engineer, Engineer, Engineer},
                 kFourFactoriesAndRuins,
                 {Glass, Glass, Glass, Glass}},
        // Role 3 has bit 0 set: it counts as a capture unit, not a builder.
        PlanCase{"RoleCountedByItsLowestBit",
                 {Odd, Odd, Odd, Odd, Odd, Odd},
                 kFourFactoriesAndRuins,
                 {Engineer, Engineer, Engineer, Glass}},
        PlanCase{"NoWorkNoBuilders",
                 {Infantry, Infantry, Infantry, Infantry, Infantry, Infantry},
                 kFourFactoriesNoWork,
                 {Glass, Glass, Glass, Glass}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST(ProductionPlanningTest, DamagedOwnBuildingCallsForBuilders) {
    // A damaged city of the other side does not; one of our own does.
    for (int side : {0, 1}) {
        ComputerWorld w(kFourFactoriesNoWork);
        own(w, {Infantry, Infantry, Infantry, Infantry, Infantry, Infantry}, 1);
        w.cell(side == 1 ? 4 : 5, 0).durability = 20;
        w.player(1).funds = 1000000;
        const std::vector<int> expected =
            side == 1 ? std::vector<int>{Engineer, Engineer, Engineer, Glass} : std::vector<int>{Glass, Glass, Glass, Glass};
        EXPECT_EQ(typesOf(plan(w)), expected) << "damaged city of side " << side;
    }
}

TEST(ProductionPlanningTest, ShortFundsDropTheTypeAndTheRestOfTheRow) {
    // Queue: one infantry (made dear here), then three cheap engineers. The infantry cannot be
    // paid at (0,0): it is dropped and (1,0) buys nothing, not even the engineer it could pay;
    // the next row buys the engineer.
    ComputerWorld w(Grid{{F1, F1, Plain, Plain, Plain, Ruins}, {F1, Plain, Plain, Plain, Plain, Plain},
                         {Plain, Plain, Plain, Plain, Plain, Plain}});
    w.unitTypes[Infantry].price = 3000;
    w.unitTypes[Engineer].price = 500;
    own(w, {Infantry, Infantry, Infantry, Infantry, Infantry}, 2);
    w.player(1).funds = 1200;
    const std::vector<Bought> bought = plan(w);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].type, Engineer);
    EXPECT_EQ(bought[0].at, (Cell{0, 1}));
    EXPECT_EQ(w.player(1).funds, 700);
    EXPECT_EQ(w.player(1).cursorY, 1) << "the cursor stays on the last factory examined";
}

TEST(ProductionPlanningTest, SixtyThreeUnitsAndTwoFactoriesBuyOne) {
    for (bool sameRow : {true, false}) {
        ComputerWorld w(sameRow ? Grid{{F1, F1}, {Plain, Plain}} : Grid{{F1, Plain}, {F1, Plain}});
        for (int i = 0; i < 63; ++i) w.add(1, Glass, 1, 1);  // stacked off the factories
        w.player(1).funds = 1000000;
        const size_t bought = plan(w).size();
        EXPECT_EQ(bought, 1u) << (sameRow ? "same row" : "two rows");
        EXPECT_EQ(w.units[1].size(), 64u);
    }
}

TEST(ProductionPlanningTest, OccupiedFactoryConsumesNothing) {
    // Queue: one infantry. The first factory holds a unit (of either side): the infantry goes to
    // the second, the strongest type to the third.
    for (int occupier : {0, 1}) {
        ComputerWorld w(Grid{{F1, F1, F1, Plain, Plain, Plain}, field(6, 1)[0]});
        own(w, {Infantry, Infantry, Infantry, Infantry, Infantry}, 1);
        w.add(occupier, Tank, 0, 0);
        w.player(1).funds = 1000000;
        const std::vector<Bought> bought = plan(w);
        ASSERT_EQ(bought.size(), 2u) << "occupier side " << occupier;
        EXPECT_EQ(bought[0].type, Infantry);
        EXPECT_EQ(bought[0].at, (Cell{1, 0}));
        EXPECT_EQ(bought[1].type, Glass);
    }
}

TEST(ProductionPlanningTest, OnlyItsOwnFactories) {
    ComputerWorld w(Grid{{Factory, Factory + 1, owned(City, 1)}, {Plain, Plain, Plain}});
    w.player(1).funds = 1000000;
    EXPECT_TRUE(plan(w).empty());
    EXPECT_EQ(w.player(1).funds, 1000000);
}

TEST(ProductionPlanningTest, MissingKindsSkipTheirPartOfThePlan) {
    // No capture type: the builders are still planned, then the strongest type.
    {
        ComputerWorld w(kFourFactoriesAndRuins);
        w.unitTypes[Infantry].role = 0;
        w.unitTypes[Odd].role = 2;
        w.player(1).funds = 1000000;
        EXPECT_EQ(typesOf(plan(w)), (std::vector<int>{Engineer, Engineer, Engineer, Glass}));
    }
    // No combat type: once the queue is empty the factories buy nothing, and nothing breaks.
    {
        ComputerWorld w(kFourFactoriesAndRuins);
        for (UnitType& t : w.unitTypes)
            if (t.role == 0) t.role = 1;
        own(w, {Infantry, Infantry, Infantry, Infantry, Infantry, Infantry, Engineer, Engineer}, 1);
        w.player(1).funds = 1000000;
        EXPECT_EQ(typesOf(plan(w)), (std::vector<int>{Engineer}));
        EXPECT_EQ(w.player(1).funds, 1000000 - 1500);
        EXPECT_EQ(w.player(1).cursorX, 3) << "the remaining factories are still examined";
    }
}

}  // namespace
