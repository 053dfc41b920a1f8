// Path search on small hand-drawn maps: the rules around units, targets and movement limits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "rules/path_search.h"

namespace {

// Map characters: '.' costs 1, '2' costs 2, '0' costs nothing, '#' is impassable (99), for every
// movement type.
struct World {
    TerrainTable terrainTypes;
    UnitTypeTable unitTypes;
    GameMap map;
    UnitLists units;

    explicit World(const std::vector<std::string>& rows, int move = 9) {
        for (int cost : {1, 2, 0, kImpassable}) {
            TerrainType t;
            t.moveCost = {cost, cost, cost};
            terrainTypes.push_back(t);
        }
        UnitType type;
        type.move = move;
        unitTypes.push_back(type);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            map.emplace_back();
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                const char c = rows[y][x];
                const int row = c == '.' ? 0 : c == '2' ? 1 : c == '0' ? 2 : 3;
                map[y].push_back(MapCell{x, y, row, -1, -1});
            }
        }
    }
    void put(int side, int x, int y, int fuel = 50) { units[side].push_back(Unit{x, y, false, 0, 10, fuel, 0, -1}); }
    PathSearch searchFrom(int x, int y, int side = 0) {
        return PathSearch(x, y, unitTypes, terrainTypes, map, units, 0, side);
    }
};

struct KindCase {
    const char* name;
    int kind;
    Cell target;
    int result;
    Route route;  // appended on success; empty when nothing may be appended
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// A 5 x 5 open field. The moving unit (side 0) stands on (0,0), a unit of its own side on (2,0)
// and an enemy on (0,2).
class TargetsOnAField : public testing::TestWithParam<KindCase> {};

TEST_P(TargetsOnAField, AnswerAndRouteByGoalKind) {
    const KindCase& c = GetParam();
    World w({".....", ".....", ".....", ".....", "....."});
    w.put(0, 0, 0);
    w.put(0, 2, 0);
    w.put(1, 0, 2);
    PathSearch search = w.searchFrom(0, 0);
    Route route{{9, 9}};
    EXPECT_EQ(search.search(c.kind, route, c.target[0], c.target[1]), c.result);
    Route expected{{9, 9}};
    expected.insert(expected.end(), c.route.begin(), c.route.end());
    EXPECT_EQ(route, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetsOnAField,
    testing::Values(
        // The own cell: kind 2 refuses it because the moving unit stands there; the others succeed.
        KindCase{"OwnCellKind0", 0, {0, 0}, 99, {}},
        KindCase{"OwnCellKind1", 1, {0, 0}, 1, {}},
        KindCase{"OwnCellKind2", 2, {0, 0}, -1, {}},
        KindCase{"OwnCellKind3", 3, {0, 0}, 0, {}},
        KindCase{"OwnCellKind4", 4, {0, 0}, 0, {{0, 0}}},
        KindCase{"OwnCellKind5", 5, {0, 0}, 0, {}},
        KindCase{"OwnCellKind6", 6, {0, 0}, 0, {{0, 0}}},
        // A cell held by a unit of the same side.
        KindCase{"OwnUnitKind0", 0, {2, 0}, 99, {}},
        KindCase{"OwnUnitKind1", 1, {2, 0}, 0, {}},
        KindCase{"OwnUnitKind2", 2, {2, 0}, -1, {}},
        KindCase{"OwnUnitKind3", 3, {2, 0}, 2, {}},
        KindCase{"OwnUnitKind4", 4, {2, 0}, 0, {{2, 0}, {1, 0}, {0, 0}}},
        KindCase{"OwnUnitKind6", 6, {2, 0}, 0, {{2, 0}, {1, 0}, {0, 0}}},
        // A cell held by an enemy: it blocks itself for kinds 0 to 4.
        KindCase{"EnemyKind3", 3, {0, 2}, 99, {}},
        KindCase{"EnemyKind4", 4, {0, 2}, -1, {}},
        KindCase{"EnemyKind5", 5, {0, 2}, 2, {}},
        KindCase{"EnemyKind6", 6, {0, 2}, 0, {{0, 2}, {0, 1}, {0, 0}}},
        // Equal routes: from (0,0) to (1,1) down-then-right and right-then-down cost the same; the
        // cell below entered the open list first, so it is expanded first and becomes the parent.
        KindCase{"TieGoesDownFirst", 2, {1, 1}, 0, {{1, 1}, {0, 1}, {0, 0}}},
        KindCase{"TieCost", 3, {1, 1}, 2, {}}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(PathSearch, EqualRoutesFollowTheLeftUpDownRightOrder) {
    // From (2,2) to (1,1) the left neighbour enters the open list before the upper one.
    World w({"...", "...", "..."});
    Route route;
    ASSERT_EQ(w.searchFrom(2, 2).search(2, route, 1, 1), 0);
    EXPECT_EQ(route, (Route{{1, 1}, {1, 2}, {2, 2}}));
}

struct CorridorCase {
    const char* name;
    int blockerSide;  // side of the unit in the middle of the corridor
    int mode;
    Route route;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const CorridorCase& c, std::ostream* out) { *out << c.name; }

// A one-row corridor with a unit on its middle cell: own units let the route through, enemies
// only when units are ignored. The target at the far end can be reached only through that cell.
class Corridor : public testing::TestWithParam<CorridorCase> {};

TEST_P(Corridor, RouteThroughTheMiddleCell) {
    const CorridorCase& c = GetParam();
    World w({"....."});
    w.put(0, 0, 0);
    w.put(c.blockerSide, 2, 0);
    EXPECT_EQ(w.searchFrom(0, 0).pathTo(c.mode, 4, 0), c.route);
}

const Route kThrough{{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
const Route kStartOnly{{0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Corridor,
    testing::Values(CorridorCase{"OwnUnitMode0", 0, 0, kThrough}, CorridorCase{"OwnUnitModeMinus1", 0, -1, kThrough},
                    CorridorCase{"EnemyModeMinus1", 1, -1, kStartOnly}, CorridorCase{"EnemyMode0", 1, 0, kStartOnly},
                    CorridorCase{"EnemyMode1", 1, 1, kThrough}),
    [](const testing::TestParamInfo<CorridorCase>& info) { return std::string(info.param.name); });

TEST(PathSearch, EnemyBlockingTheOnlyWayLeavesTheCostKindsAt99) {
    World w({"....."});
    w.put(1, 2, 0);
    PathSearch search = w.searchFrom(0, 0);
    Route route;
    EXPECT_EQ(search.search(0, route, 4, 0), 99);
    EXPECT_EQ(search.search(3, route, 4, 0), 99);
    EXPECT_EQ(search.search(5, route, 4, 0), 4);
    EXPECT_TRUE(route.empty());
}

TEST(PathSearch, ImpassableTargetFailsForEveryKindAndAppendsNothing) {
    World w({"..#"});
    PathSearch search = w.searchFrom(0, 0);
    const int failure[7] = {99, 0, -1, 99, -1, 99, -1};
    for (int kind = 0; kind <= 6; ++kind) {
        Route route{{5, 5}};
        EXPECT_EQ(search.search(kind, route, 2, 0), failure[kind]) << "kind " << kind;
        EXPECT_EQ(route, (Route{{5, 5}})) << "kind " << kind;
    }
    EXPECT_EQ(search.pathTo(1, 2, 0), kStartOnly);
}

TEST(PathSearch, ImpassableCellsOnTheWayAreEnteredAt99) {
    // The only way crosses the wall: it is taken, at 99.
    World through({".#."});
    Route route;
    EXPECT_EQ(through.searchFrom(0, 0).search(5, route, 2, 0), 100);
    EXPECT_EQ(through.searchFrom(0, 0).search(6, route, 2, 0), 0);
    EXPECT_EQ(route, (Route{{2, 0}, {1, 0}, {0, 0}}));
    // With a way round, the wall is avoided only because the way round is cheaper.
    World around({".#.", "..."});
    route.clear();
    EXPECT_EQ(around.searchFrom(0, 0).search(5, route, 2, 0), 4);
    EXPECT_EQ(around.searchFrom(0, 0).search(6, route, 2, 0), 0);
    EXPECT_EQ(route, (Route{{2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}));
}

struct ReachCase {
    const char* name;
    const char* row;
    int move;
    int fuel;
    int targetX;
    bool ownUnitOnTarget;
    int result;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

// Kind 1: within the movement points by cost, and within both the movement points and the fuel
// by distance.
class ReachableThisTurn : public testing::TestWithParam<ReachCase> {};

TEST_P(ReachableThisTurn, Answer) {
    const ReachCase& c = GetParam();
    World w({c.row}, c.move);
    w.put(0, 0, 0, c.fuel);
    if (c.ownUnitOnTarget) w.put(0, c.targetX, 0);
    Route route;
    EXPECT_EQ(w.searchFrom(0, 0).search(1, route, c.targetX, 0), c.result);
    EXPECT_TRUE(route.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReachableThisTurn,
    testing::Values(ReachCase{"CostEqualsMove", "......", 3, 9, 3, false, 1},
                    ReachCase{"DistanceBeyondMove", "......", 3, 9, 4, false, 0},
                    ReachCase{"DistanceBeyondFuel", "......", 3, 2, 3, false, 0},
                    ReachCase{"WithinFuel", "......", 3, 2, 2, false, 1},
                    ReachCase{"CostBeyondMoveAtShortDistance", ".22...", 3, 9, 2, false, 0},
                    ReachCase{"CostBeyondMoveThroughAWall", ".#....", 5, 9, 2, false, 0},
                    ReachCase{"ZeroFuelOwnCell", "......", 3, 0, 0, false, 1},
                    ReachCase{"ZeroFuelNextCell", "......", 3, 0, 1, false, 0},
                    ReachCase{"OwnUnitOnTarget", "......", 3, 9, 2, true, 0}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST(PathSearch, ZeroStepCostsStillGiveAConnectedRoute) {
    World w({"000", "0.0", "000"});
    PathSearch search = w.searchFrom(0, 0);
    Route route;
    EXPECT_EQ(search.search(5, route, 2, 2), 0);
    ASSERT_EQ(search.search(6, route, 2, 2), 0);
    EXPECT_EQ(route, (Route{{2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}));
}

TEST(PathSearch, TargetsAndStartsOffTheMapAndUnknownKindsFail) {
    World w({"...", "..."});
    Route route;
    PathSearch onMap = w.searchFrom(0, 0);
    EXPECT_EQ(onMap.search(5, route, 3, 0), 99);
    EXPECT_EQ(onMap.search(1, route, 0, -1), 0);
    EXPECT_EQ(onMap.search(6, route, 0, 2), -1);
    EXPECT_EQ(onMap.search(7, route, 1, 1), -1);
    EXPECT_EQ(onMap.search(-1, route, 1, 1), -1);
    PathSearch offMap = w.searchFrom(-1, 0);
    EXPECT_EQ(offMap.search(6, route, 1, 1), -1);
    EXPECT_TRUE(route.empty());
}

TEST(PathSearch, PathToWithAnUnknownModeGivesNoRoute) {
    World w({"..."});
    EXPECT_TRUE(w.searchFrom(0, 0).pathTo(2, 2, 0).empty());
    EXPECT_TRUE(w.searchFrom(0, 0).pathTo(-2, 2, 0).empty());
}

TEST(PathSearch, ASearchSeesTheMapAsItIsNow) {
    World w({"...", "..."});
    PathSearch search = w.searchFrom(0, 0);
    Route route;
    EXPECT_EQ(search.search(5, route, 2, 0), 2);
    w.map[0][1].terrain = 1;  // now costs 2
    EXPECT_EQ(search.search(5, route, 2, 0), 3);
    w.put(1, 0, 1);
    EXPECT_EQ(search.search(3, route, 2, 0), 3);
    w.map[0][1].terrain = 3;  // now a wall: the way round is blocked by the enemy
    EXPECT_EQ(search.search(3, route, 2, 0), 100);
}

TEST(PathForSelectedUnit, SearchesFromTheSelectedUnitForItsSide) {
    World w({".....", "....."});
    w.put(0, 4, 1);
    w.put(1, 2, 1);
    w.put(1, 0, 0);
    Player p;
    p.selSide = 1;
    p.selIndex = 1;
    // The selected unit is side 1's second unit at (0,0); side 0's unit on (4,1) blocks it, its
    // own side's unit on (2,1) does not.
    EXPECT_EQ(routeForUnit(w.units, p.selSide, p.selIndex, -1, 4, 1, w.map, w.unitTypes, w.terrainTypes), (Route{{0, 0}}));
    EXPECT_EQ(routeForUnit(w.units, p.selSide, p.selIndex, 0, 3, 1, w.map, w.unitTypes, w.terrainTypes),
              (Route{{3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(routeForUnit(w.units, p.selSide, p.selIndex, 5, 3, 1, w.map, w.unitTypes, w.terrainTypes), Route{});
}

TEST(PathForSelectedUnit, ASelectionThatNamesNoUnitGivesNoRoute) {
    World w({"..."});
    w.put(0, 0, 0);
    Player p;
    for (auto [side, index] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 0}, std::pair{0, -1}}) {
        p.selSide = side;
        p.selIndex = index;
        EXPECT_TRUE(routeForUnit(w.units, p.selSide, p.selIndex, -1, 2, 0, w.map, w.unitTypes, w.terrainTypes).empty())
            << side << " " << index;
    }
}

}  // namespace
