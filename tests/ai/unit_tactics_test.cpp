// The computer's plans (where a unit goes) and actions (what it does there), each on small
// positions with the expected cell or effect worked out by hand.
#include "ai/unit_tactics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_world.h"

using namespace world;

namespace {

struct Placed {
    int side;
    int type;
    int x;
    int y;
};

struct PlanCase {
    std::string name;
    Grid rows;
    std::vector<Placed> units;  // the first unit of side 0 is the one that plans
    Cell expected;
    std::vector<Cell> damaged = {};  // cells whose durability is cut to 10 first
};

std::string nameOf(const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; }

// Puts the units on the map and plans the first one of side 0.
Cell planFirst(ComputerWorld& w, const std::vector<Placed>& units) {
    for (const Placed& p : units) w.add(p.side, p.type, p.x, p.y);
    w.plan(0, 0);
    EXPECT_EQ(w.player(0).mode, Walk);
    EXPECT_EQ(w.scratch.pathRemaining, static_cast<int>(w.scratch.path.size()));
    const Unit& u = w.unit(0, 0);
    EXPECT_EQ(w.scratch.path.back(), (Cell{u.x, u.y})) << "a route ends on the unit's own cell";
    return w.destination();
}

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, ChoosesTheExpectedDestination) {
    const PlanCase& c = GetParam();
    ComputerWorld w(c.rows);
    for (const Cell& d : c.damaged) w.cell(d[0], d[1]).durability = 10;
    EXPECT_EQ(planFirst(w, c.units), c.expected);
}

// Combat units (tank: move 6 on wheels, plain costs 1). The enemy stands at (4, 4) unless said
// otherwise; the cells next to it are tried above, left, right, below.
INSTANTIATE_TEST_SUITE_P(
    Combat, PlanTest,
    ::testing::Values(
        PlanCase{"AboveTheEnemyFirst", field(9, 9), {{0, Tank, 4, 0}, {1, Infantry, 4, 4}}, {4, 3}},
        // From below, going round the enemy to the cell above costs 7.
        PlanCase{"LeftWhenAboveIsOutOfReach", field(9, 9), {{0, Tank, 4, 8}, {1, Infantry, 4, 4}}, {3, 4}},
        PlanCase{"RightWhenLeftHoldsAnOwnUnit", field(9, 9),
                 {{0, Tank, 4, 8}, {1, Infantry, 4, 4}, {0, Infantry, 3, 4}}, {5, 4}},
        PlanCase{"BelowLast", field(9, 9),
                 {{0, Tank, 4, 8}, {1, Infantry, 4, 4}, {0, Infantry, 3, 4}, {0, Infantry, 5, 4}}, {4, 5}},
        PlanCase{"NoCellAboveTheTopRow", field(9, 9), {{0, Tank, 4, 6}, {1, Infantry, 4, 0}}, {4, 1}},
        // Standing below the enemy already: its own cell is taken (by itself), so it goes round.
        PlanCase{"NeverItsOwnCell", field(9, 9), {{0, Tank, 4, 5}, {1, Infantry, 4, 4}}, {4, 3}},
        // The first enemy in list order that offers a cell wins, not the nearest.
        PlanCase{"FirstEnemyInListOrder", field(9, 9),
                 {{0, Tank, 5, 8}, {1, Infantry, 2, 4}, {1, Infantry, 5, 6}}, {3, 4}},
        // Nobody within reach: toward the nearest enemy, as far as the move allows. (An enemy's
        // own cell only has a cost when units are ignored.)
        PlanCase{"AdvanceAlongTheRoute", field(16, 1), {{0, Tank, 0, 0}, {1, Infantry, 15, 0}}, {6, 0}},
        PlanCase{"StopShortOfAnOwnUnit", field(16, 1),
                 {{0, Tank, 0, 0}, {1, Infantry, 15, 0}, {0, Infantry, 6, 0}}, {5, 0}},
        PlanCase{"EqualCostFirstEnemyWins", field(21, 3),
                 {{0, Tank, 10, 1}, {1, Infantry, 0, 1}, {1, Infantry, 20, 1}}, {4, 1}},
        PlanCase{"EqualCostFirstEnemyWinsOtherOrder", field(21, 3),
                 {{0, Tank, 10, 1}, {1, Infantry, 20, 1}, {1, Infantry, 0, 1}}, {16, 1}},
        PlanCase{"StrictlyCheaperEnemyReplaces", field(21, 3),
                 {{0, Tank, 10, 1}, {1, Infantry, 0, 1}, {1, Infantry, 19, 1}}, {16, 1}}),
    nameOf);

// Capture units (infantry: move 3 on foot).
INSTANTIATE_TEST_SUITE_P(
    Capture, PlanTest,
    ::testing::Values(
        // A building within reach comes before the enemy standing next to the unit.
        PlanCase{"BuildingBeforeEnemies",
                 {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, City}},
                 {{0, Infantry, 2, 2}, {1, Tank, 2, 1}},
                 {4, 3}},
        // Map order, not distance: the city in the upper row is taken though the other is closer.
        PlanCase{"FirstBuildingInMapOrder",
                 {{0, 0, 0, 0, 0}, {0, 0, 0, 0, City}, {0, 0, 0, City, 0}},
                 {{0, Infantry, 2, 2}},
                 {4, 1}},
        PlanCase{"EnemyBuildingToo",
                 {{0, 0, 0, 0, 0}, {0, 0, owned(City, 0), 0, owned(Factory, 1)}},
                 {{0, Infantry, 1, 1}},
                 {4, 1}},
        // The building is the aim even when an own unit stands on it: the unit then stays.
        PlanCase{"OwnUnitOnTheBuilding",
                 {{0, 0, 0, 0, 0}, {0, 0, 0, City, 0}},
                 {{0, Infantry, 1, 1}, {0, Tank, 3, 1}, {1, Tank, 1, 0}},
                 {1, 1}},
        // Unlike a combat unit, the capture unit does not pass over an own-occupied cell next to an
        // enemy: it aims at the cell above the enemy and, finding it taken, stays, though the cell
        // left of the enemy was free and within reach.
        PlanCase{"AttackPositionMayBeTaken", field(9, 9),
                 {{0, Infantry, 3, 2}, {1, Tank, 4, 4}, {0, Tank, 4, 3}},
                 {3, 2}},
        PlanCase{"AdvanceTowardTheNearestBuilding",
                 {{0, 0, 0, 0, 0, 0, 0, 0, City, 0, 0, 0, 0, owned(City, 1)}},
                 {{0, Infantry, 0, 0}},
                 {3, 0}},
        // The approach to buildings counts other sides' units as walls: with the enemy in the upper
        // lane (too far to fight) the upper city costs 12, the lower one 10.
        PlanCase{"BuildingCostCountsEnemiesAsWalls",
                 {{0, 0, 0, 0, 0, 0, 0, 0, City},
                  {0, Sea, Sea, Sea, Sea, Sea, Sea, Sea, 0},
                  {0, 0, 0, 0, 0, 0, 0, 0, City}},
                 {{0, Infantry, 0, 0}, {1, Tank, 5, 0}},
                 {1, 2}},
        PlanCase{"OwnBuildingsAreNoTarget",
                 {{0, 0, owned(City, 0), 0, 0, 0, 0, 0, City}},
                 {{0, Infantry, 0, 0}},
                 {3, 0}}),
    nameOf);

// Build-and-repair units (engineer: move 3 on foot; marsh costs 4).
INSTANTIATE_TEST_SUITE_P(
    BuildRepair, PlanTest,
    ::testing::Values(
        PlanCase{"TowardTheDamagedOwnBuilding",
                 {{0, 0, 0, 0, 0, 0, 0, 0, owned(City, 0)}},
                 {{0, Engineer, 0, 0}},
                 {3, 0},
                 {{8, 0}}},
        // Nothing damaged to mend (the damaged enemy city is not ours): the route is its own cell.
        PlanCase{"NothingToMend",
                 {{0, 0, 0, 0, owned(City, 1), 0, owned(City, 0)}},
                 {{0, Engineer, 0, 0}},
                 {0, 0},
                 {{4, 0}}},
        // When no cell of the route is within reach the unit is sent to the goal itself and will
        // walk the whole route this turn.
        PlanCase{"GoalSentWhole",
                 {{0, Marsh, Marsh, owned(City, 0)}},
                 {{0, Engineer, 0, 0}},
                 {3, 0},
                 {{3, 0}}}),
    nameOf);

TEST(PlanTest, FuelLimitsTheGoals) {
    // The damaged city costs 9 to reach: beyond 8 fuel it is no goal, and the unit stays.
    for (int fuel : {8, 9}) {
        ComputerWorld w(Grid{{0, Marsh, Marsh, owned(City, 0)}});
        w.cell(3, 0).durability = 10;
        w.add(0, Engineer, 0, 0);
        w.unit(0, 0).fuel = fuel;
        w.plan(0, 0);
        EXPECT_EQ(w.destination(), (fuel == 9 ? Cell{3, 0} : Cell{0, 0})) << "fuel " << fuel;
    }
    // A combat unit that cannot reach any enemy on its fuel stays where it is.
    ComputerWorld w(field(16, 1));
    w.add(0, Tank, 0, 0);
    w.add(1, Infantry, 15, 0);
    w.unit(0, 0).fuel = 13;
    w.plan(0, 0);
    EXPECT_EQ(w.scratch.path, (Route{{0, 0}}));
}

TEST(PlanTest, GoalSentWholeIsWalkedInOneTurn) {
    ComputerWorld w(Grid{{0, Marsh, Marsh, owned(City, 0)}});
    w.cell(3, 0).durability = 10;
    w.add(0, Engineer, 0, 0);
    w.plan(0, 0);
    ASSERT_EQ(w.scratch.path, (Route{{3, 0}, {2, 0}, {1, 0}, {0, 0}}));
    for (int i = 0; i < 4; ++i) w.step(0);
    EXPECT_EQ(w.player(0).mode, Act);
    EXPECT_EQ(w.unit(0, 0).x, 3);
    EXPECT_EQ(w.unit(0, 0).fuel, 99 - 9);
}

TEST(PlanTest, BuilderIgnoresUndamagedBuildingsAndSitesToBuild) {
    // Ruins and an empty lot can be built on, but only damaged cells draw a builder: the lot and
    // the whole own city are passed over for the damaged one.
    ComputerWorld w(Grid{{0, Ruins, Lot, owned(City, 0), 0, 0, 0, 0, owned(Factory, 0)}});
    w.cell(8, 0).durability = 29;
    w.add(0, Engineer, 0, 0);
    w.plan(0, 0);
    EXPECT_EQ(w.destination(), (Cell{3, 0}));
}

TEST(PlanTest, UnknownRoleWaitsWhereItStands) {
    ComputerWorld w(field(5, 5));
    w.add(0, Odd, 2, 2);
    w.add(1, Infantry, 2, 3);
    w.plan(0, 0);
    EXPECT_EQ(w.scratch.path, (Route{{2, 2}}));
    w.step(0);  // the one walk frame on the spot
    EXPECT_EQ(w.player(0).mode, Act);
    w.step(0);
    EXPECT_TRUE(w.unit(0, 0).acted);
    EXPECT_EQ(w.player(0).mode, SelectNext);
    EXPECT_EQ(w.unit(0, 0).fuel, 99);
}

// ---- Actions -------------------------------------------------------------------------------

struct StrikeCase {
    std::string name;
    int attack;   // the scout's attack value
    int hp;       // the scout's hit points
    int ammo;
    int enemyHp;  // an infantry, defence 30
    int ground;   // terrain row under the enemy
    bool strikes;
};

class StrikeTest : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(StrikeTest, StrikesWhenTheBlowTakesAHitPoint) {
    const StrikeCase& c = GetParam();
    ComputerWorld w(Grid{{0, c.ground}});
    w.unitTypes[Scout].attack = c.attack;
    w.add(0, Scout, 0, 0);
    w.unit(0, 0).hp = c.hp;
    w.unit(0, 0).ammo = c.ammo;
    w.add(1, Infantry, 1, 0);
    w.unit(1, 0).hp = c.enemyHp;
    w.act(0, 0);
    EXPECT_TRUE(w.unit(0, 0).acted);
    if (c.strikes) {
        EXPECT_EQ(w.player(0).mode, Battle);
        EXPECT_EQ(w.scratch.battleFrom, (Cell{0, 0}));
        EXPECT_EQ(w.scratch.battleTo, (Cell{1, 0}));
    } else {
        EXPECT_EQ(w.player(0).mode, SelectNext);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Score, StrikeTest,
    ::testing::Values(
        // 5 x 8 - 3 x 10 = 10
        StrikeCase{"ScoreTenStrikes", 50, 8, 9, 10, Plain, true},
        // 5 x 6 - 3 x 7 = 9
        StrikeCase{"ScoreNineDoesNot", 50, 6, 9, 7, Plain, false},
        // 5 x 10 - 3 x 1 - 30 = 17
        StrikeCase{"CoverCounted", 50, 10, 9, 1, Mountain, true},
        // 5 x 10 - 3 x 4 - 30 = 8
        StrikeCase{"CoverSavesTheDefender", 50, 10, 9, 4, Mountain, false},
        // 49 / 10 = 4 before the hit points: 40 - 33 = 7, not 49 - 33 = 16
        StrikeCase{"DivisionBeforeMultiplication", 49, 10, 9, 11, Plain, false},
        StrikeCase{"NoAmmunitionNoStrike", 50, 10, 0, 1, Plain, false}),
    [](const ::testing::TestParamInfo<StrikeCase>& info) { return info.param.name; });

TEST(AttackActionTest, FirstEnemyWorthStrikingInListOrder) {
    ComputerWorld w(field(3, 3));
    w.add(0, Scout, 1, 1);
    w.add(1, Tank, 1, 0);      // 50 - 60: not worth it
    w.add(1, Infantry, 1, 2);  // 50 - 30 = 20
    w.add(1, Infantry, 0, 1);  // also 20, but later in the list
    w.add(1, Infantry, 2, 2);  // diagonal: not next to it
    w.act(0, 0);
    EXPECT_EQ(w.player(0).mode, Battle);
    EXPECT_EQ(w.scratch.battleTo, (Cell{1, 2}));
}

struct CaptureCase {
    std::string name;
    int side;
    int before;  // terrain row of the cell
    int after;
    int mode;    // next mode of the capturing side
};

class CaptureActionTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureActionTest, TakesTheBuildingIntoItsOwnRow) {
    const CaptureCase& c = GetParam();
    // Both headquarters stand unless the case takes one.
    ComputerWorld w(Grid{{c.before, owned(Hq, 0), owned(Hq, 1)}});
    w.cell(0, 0).durability = 17;
    w.add(c.side, Infantry, 0, 0);
    w.act(c.side, 0);
    EXPECT_EQ(w.cell(0, 0).terrain, c.after);
    EXPECT_EQ(w.cell(0, 0).durability, 17) << "capture keeps the durability";
    EXPECT_TRUE(w.unit(c.side, 0).acted);
    EXPECT_EQ(w.player(c.side).mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaptureActionTest,
    ::testing::Values(CaptureCase{"NeutralBySide1TwoRowsOn", 1, City, City + 2, SelectNext},
                      CaptureCase{"Side0sBySide1OneRowOn", 1, City + 1, City + 2, SelectNext},
                      CaptureCase{"NeutralBySide0", 0, Factory, Factory + 1, SelectNext},
                      CaptureCase{"Side1sBySide0OneRowBack", 0, Factory + 2, Factory + 1, SelectNext}),
    [](const ::testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

TEST(CaptureActionTest, TakingTheLastHeadquartersWins) {
    ComputerWorld w(Grid{{owned(Hq, 0), Plain, owned(Hq, 1)}});
    w.add(1, Infantry, 0, 0);
    w.act(1, 0);
    EXPECT_EQ(w.cell(0, 0).terrain, owned(Hq, 1));
    EXPECT_EQ(w.player(1).mode, Victory);
}

TEST(CaptureActionTest, OnItsOwnBuildingItAttacksInstead) {
    ComputerWorld w(Grid{{owned(City, 0), Plain}});
    w.add(0, Infantry, 0, 0);
    w.add(1, Infantry, 1, 0);
    w.unit(1, 0).hp = 3;  // 40 - 9 = 31
    w.act(0, 0);
    EXPECT_EQ(w.cell(0, 0).terrain, owned(City, 0));
    EXPECT_EQ(w.player(0).mode, Battle);
    EXPECT_EQ(w.scratch.battleTo, (Cell{1, 0}));
}

struct WorkCase {
    std::string name;
    int row;
    int durability;  // of the cell before the work
    int funds;
    int rowAfter;
    int durabilityAfter;
    int fundsAfter;
};

class BuildRepairActionTest : public ::testing::TestWithParam<WorkCase> {};

TEST_P(BuildRepairActionTest, WorksAsFarAsFundsGo) {
    const WorkCase& c = GetParam();
    ComputerWorld w(Grid{{c.row}});
    w.cell(0, 0).durability = c.durability;
    w.add(1, Engineer, 0, 0);
    w.player(1).funds = c.funds;
    w.act(1, 0);
    EXPECT_EQ(w.cell(0, 0).terrain, c.rowAfter);
    EXPECT_EQ(w.cell(0, 0).durability, c.durabilityAfter);
    EXPECT_EQ(w.player(1).funds, c.fundsAfter);
    EXPECT_TRUE(w.unit(1, 0).acted);
    EXPECT_EQ(w.player(1).mode, SelectNext);
}

INSTANTIATE_TEST_SUITE_P(
    Side1, BuildRepairActionTest,
    ::testing::Values(
        // A city costs 20 x 30.
        WorkCase{"BuildsACityOnRuins", Ruins, -1, 600, City + 2, 30, 0},
        WorkCase{"TooPoorToBuild", Ruins, -1, 599, Ruins, -1, 599},
        WorkCase{"BuildsAFactoryOnALot", Lot, -1, 1000, Factory + 2, 30, 400},
        WorkCase{"RepairsInFull", City + 2, 25, 1000, City + 2, 30, 900},
        WorkCase{"RepairsExactlyAffordable", City + 2, 25, 100, City + 2, 30, 0},
        // 5 points missing would cost 100: 45 buys 2 of them, 5 is left.
        WorkCase{"RepairsWhatFundsBuy", City + 2, 25, 45, City + 2, 27, 5},
        WorkCase{"NoRepairOfTheEnemysBuilding", City + 1, 25, 1000, City + 1, 25, 1000},
        WorkCase{"NoRepairOfANeutralBuilding", City, 25, 1000, City, 25, 1000},
        WorkCase{"NothingOnPlainGround", Plain, -1, 1000, Plain, -1, 1000}),
    [](const ::testing::TestParamInfo<WorkCase>& info) { return info.param.name; });

}  // namespace
