// Movement range: the cost grid against the literal recursive fill on generated maps (a range
// built new, and one filled again for each case), and the rules around fuel, movement points,
// units and walls on small hand-drawn maps.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ai/random_world.h"
#include "ai/reference_move_range.h"
#include "rules/move_range.h"

namespace {

Grid withinLimit(const Grid& cost, int limit) {
    Grid g = cost;
    for (auto& row : g)
        for (int& c : row) c = (c < 99 && c <= limit) ? 1 : 0;
    return g;
}

int compareOnWorlds(unsigned seed, int worlds, const WorldShape& base, bool anySize) {
    std::mt19937 rng(seed);
    int reachedCells = 0;
    // One range filled again and again, over maps of every size, must answer like a new one.
    MoveRange refilled;
    for (int world = 0; world < worlds; ++world) {
        WorldShape shape = base;
        if (anySize) pickSize(rng, shape);
        RandomWorld w = makeRandomWorld(rng, shape);
        for (int s = 0; s < 4; ++s) {
            const int side = pick(rng, 0, 1);
            const int moveType = pick(rng, 0, 2);
            const int blocking = pick(rng, 1, 10) <= 6 ? -1 : pick(rng, 0, 1);
            const int roll = pick(rng, 1, 20);
            const int budget = roll == 1 ? pick(rng, -5, -1) : roll == 2 ? pick(rng, 99, 300) : pick(rng, 0, 98);
            const int sx = pick(rng, 0, shape.width - 1);
            const int sy = pick(rng, 0, shape.height - 1);
            const MoveRange fast(side, moveType, w.units, w.map, w.terrainTypes, budget, blocking, sx, sy);
            const ReferenceMoveRange ref(side, moveType, w.units, w.map, w.terrainTypes, budget, blocking, sx, sy);
            const std::string where = "world " + std::to_string(world) + " start (" + std::to_string(sx) + "," +
                                      std::to_string(sy) + ") budget " + std::to_string(budget) + " blocking " +
                                      std::to_string(blocking) + " side " + std::to_string(side);
            EXPECT_EQ(fast.costGrid(), ref.cost) << where;
            refilled.fill(side, moveType, w.units, w.map, w.terrainTypes, budget, blocking, sx, sy);
            EXPECT_EQ(refilled.costGrid(), ref.cost) << where << " refilled";
            const int limit = pick(rng, 0, 25);
            EXPECT_EQ(fast.reachableWithin(limit), withinLimit(ref.cost, limit)) << where << " limit " << limit;
            if (testing::Test::HasFailure()) return reachedCells;
            for (const auto& row : ref.cost)
                for (int c : row) reachedCells += c < 99 ? 1 : 0;
        }
    }
    return reachedCells;
}

TEST(MoveRangeDifferential, SameCostGridAsTheRecursiveFillOnGeneratedMaps) {
    const int reached = compareOnWorlds(424242u, 1200, WorldShape{}, true);
    EXPECT_GT(reached, 100000);  // the comparison must cover real ranges, not only lone start cells
}

TEST(MoveRangeDifferential, SameCostGridWithZeroCostTerrain) {
    WorldShape shape;
    shape.minCost = 0;
    shape.maxCost = 3;
    const int reached = compareOnWorlds(99u, 300, shape, true);
    EXPECT_GT(reached, 10000);
}

// Map characters: '.' costs 1, '2' costs 2, '5' costs 50, '4' costs 49, '#' costs 99, '0' costs 0.
struct Field {
    TerrainTable terrainTypes;
    GameMap map;
    UnitLists units;

    explicit Field(const std::vector<std::string>& rows) {
        for (int cost : {1, 2, 50, 49, kImpassable, 0}) {
            TerrainType t;
            t.moveCost = {cost, cost, cost};
            terrainTypes.push_back(t);
        }
        const std::string codes = ".254#0";
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            map.emplace_back();
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
                map[y].push_back(MapCell{x, y, static_cast<int>(codes.find(rows[y][x])), -1, -1});
        }
    }
    void put(int side, int x, int y) { units[side].push_back(Unit{x, y, false, 0, 10, 10, 0, -1}); }
    MoveRange range(int budget, int blocking, int x, int y) const {
        return MoveRange(0, 0, units, map, terrainTypes, budget, blocking, x, y);
    }
};

constexpr int U = 99;

TEST(MoveRange, NoFuelReachesOnlyTheOwnCell) {
    Field f({"...", "..."});
    const MoveRange r = f.range(0, -1, 1, 0);
    EXPECT_EQ(r.costGrid(), (Grid{{U, 0, U}, {U, U, U}}));
    EXPECT_EQ(r.reachableWithin(9), (Grid{{0, 1, 0}, {0, 0, 0}}));
}

struct LimitCase {
    const char* name;
    int fuel;
    int move;
    std::vector<int> reachable;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// The fuel bounds the fill and the movement points bound the selection; the lower one wins.
class FuelAndMove : public testing::TestWithParam<LimitCase> {};

TEST_P(FuelAndMove, ReachableCells) {
    const LimitCase& c = GetParam();
    Field f({"......"});
    EXPECT_EQ(f.range(c.fuel, -1, 0, 0).reachableWithin(c.move), Grid{c.reachable});
}

INSTANTIATE_TEST_SUITE_P(Cases, FuelAndMove,
                         testing::Values(LimitCase{"FuelBelowMove", 2, 4, {1, 1, 1, 0, 0, 0}},
                                         LimitCase{"MoveBelowFuel", 9, 3, {1, 1, 1, 1, 0, 0}},
                                         LimitCase{"Equal", 4, 4, {1, 1, 1, 1, 1, 0}}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(MoveRange, EnemiesAreNeitherEnteredNorPassedOwnUnitsAre) {
    Field f({".....", ".....", "....."});
    f.put(1, 1, 0);  // enemy right of the start
    f.put(1, 1, 1);  // enemy below it
    f.put(0, 0, 1);  // own unit below the start
    // The way right goes down the own unit's column and round the enemies.
    EXPECT_EQ(f.range(20, -1, 0, 0).costGrid(), (Grid{{0, U, 6, 7, 8}, {1, U, 5, 6, 7}, {2, 3, 4, 5, 6}}));
    EXPECT_EQ(f.range(20, 0, 0, 0).costGrid(), (Grid{{0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}));
    // Behind the wall of enemies, within a budget of 4.
    EXPECT_EQ(f.range(4, -1, 0, 0).costGrid(), (Grid{{0, U, U, U, U}, {1, U, U, U, U}, {2, 3, 4, U, U}}));
}

TEST(MoveRange, WallsAndTotalsOf99AreNeverReached) {
    // The wall below the start is never entered, not even to reach the cells beyond it, which the
    // long way round reaches more cheaply than through the 50 in the corner.
    Field f({"54..", ".#..", "...."});
    EXPECT_EQ(f.range(200, -1, 1, 0).costGrid(), (Grid{{50, 0, 1, 2}, {6, U, 2, 3}, {5, 4, 3, 4}}));
    // 50 + 49 = 99 counts as unreachable, and so does all that lies behind it.
    Field g({".54#."});
    EXPECT_EQ(g.range(200, -1, 0, 0).costGrid(), (Grid{{0, 50, U, U, U}}));
}

TEST(MoveRange, ReachableWithinNeverOffersUnreachableCells) {
    Field f({".#.."});
    const MoveRange r = f.range(98, -1, 0, 0);
    EXPECT_EQ(r.reachableWithin(98), (Grid{{1, 0, 0, 0}}));
    EXPECT_EQ(r.reachableWithin(150), (Grid{{1, 0, 0, 0}}));
}

TEST(MoveRange, AStartOffTheMapReachesNothing) {
    Field f({"..", ".."});
    EXPECT_EQ(f.range(9, -1, 2, 0).costGrid(), (Grid{{U, U}, {U, U}}));
    EXPECT_EQ(f.range(9, -1, 0, -1).reachableWithin(9), (Grid{{0, 0}, {0, 0}}));
    Field empty({});
    EXPECT_TRUE(empty.range(9, -1, 0, 0).costGrid().empty());
}

TEST(MoveRange, FreeTerrainOnAHugeMapNeedsNoDeepRecursion) {
    // A fill that recursed once per cell entered would need hundreds of thousands of frames here.
    const int side = 700;
    Field f(std::vector<std::string>(side, std::string(side, '0')));
    const Grid cost = f.range(5, -1, 0, 0).costGrid();
    ASSERT_EQ(cost.size(), static_cast<size_t>(side));
    EXPECT_EQ(cost, Grid(side, std::vector<int>(side, 0)));
}

}  // namespace
