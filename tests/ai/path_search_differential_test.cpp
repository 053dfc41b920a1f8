// The fast search against the literal one on generated maps: same answers, same routes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "rules/path_search.h"
#include "ai/random_world.h"
#include "ai/reference_path_search.h"

namespace {

std::string describe(int world, int sx, int sy, int tx, int ty, int kind, int side, int type) {
    return "world " + std::to_string(world) + " start (" + std::to_string(sx) + "," + std::to_string(sy) +
           ") target (" + std::to_string(tx) + "," + std::to_string(ty) + ") kind " + std::to_string(kind) +
           " side " + std::to_string(side) + " type " + std::to_string(type);
}

// A route from the target back to the start, one orthogonal step at a time.
bool connects(const Route& route, int sx, int sy, int tx, int ty) {
    if (route.empty() || route.front() != Cell{tx, ty} || route.back() != Cell{sx, sy}) return false;
    for (size_t i = 1; i < route.size(); ++i)
        if (std::abs(route[i][0] - route[i - 1][0]) + std::abs(route[i][1] - route[i - 1][1]) != 1) return false;
    return true;
}

struct Tally {
    int routesFound = 0;
    int failures = 0;
    int referenceWouldHang = 0;
    int reopened = 0;
};

// Runs every goal kind and every pathTo mode from several starts towards several targets on one
// world, with one search object per start reused across all its searches.
void compareOnWorld(int worldIndex, RandomWorld& w, std::mt19937& rng, int starts, int targets, Tally& tally) {
    const int width = static_cast<int>(w.map[0].size());
    const int height = static_cast<int>(w.map.size());
    for (int s = 0; s < starts; ++s) {
        const int side = pick(rng, 0, 1);
        const int type = pick(rng, 0, 2);
        const int sx = pick(rng, 0, width - 1);
        const int sy = pick(rng, 0, height - 1);
        // Usually the moving unit stands on its start cell, as in play.
        const bool placed = pick(rng, 1, 4) != 1;
        if (placed) w.units[side].push_back(Unit{sx, sy, false, type, 10, pick(rng, 0, 40), 0, -1});

        PathSearch fast(sx, sy, w.unitTypes, w.terrainTypes, w.map, w.units, type, side);
        ReferencePathSearch ref(sx, sy, w.unitTypes, w.terrainTypes, w.map, w.units, type, side);
        for (int t = 0; t < targets; ++t) {
            int tx = pick(rng, 0, width - 1);
            int ty = pick(rng, 0, height - 1);
            const int special = pick(rng, 1, 8);
            if (special == 1) {
                tx = sx;
                ty = sy;
            } else if (special == 2) {
                const auto& list = w.units[pick(rng, 0, 1)];
                if (!list.empty()) {
                    const Unit& u = list[pick(rng, 0, static_cast<int>(list.size()) - 1)];
                    tx = u.x;
                    ty = u.y;
                }
            }
            // What pathTo must give for modes -1, 0 and 1, from the literal search of kinds 2, 4, 6.
            Route expectedByMode[3];
            bool modeKnown[3] = {false, false, false};
            for (int kind = 0; kind <= 6; ++kind) {
                Route fastRoute{{-7, -7}};
                Route refRoute{{-7, -7}};
                const int fastResult = fast.search(kind, fastRoute, tx, ty);
                const int refResult = ref.search(kind, refRoute, tx, ty);
                tally.reopened += ref.reopened;
                const std::string where = describe(worldIndex, sx, sy, tx, ty, kind, side, type);
                if (ref.routeWouldHang) {
                    // The literal route building would never end here; the game's must still give
                    // a connected route.
                    ++tally.referenceWouldHang;
                    ASSERT_EQ(fastResult, 0) << where;
                    ASSERT_EQ(fastRoute.front(), (Cell{-7, -7})) << where;
                    ASSERT_TRUE(connects(Route(fastRoute.begin() + 1, fastRoute.end()), sx, sy, tx, ty)) << where;
                    continue;
                }
                ASSERT_EQ(fastResult, refResult) << where;
                ASSERT_EQ(fastRoute, refRoute) << where;
                if (kind == 2 || kind == 4 || kind == 6) {
                    (fastResult == 0 ? tally.routesFound : tally.failures)++;
                    const int mode = kind == 2 ? 0 : kind == 4 ? 1 : 2;
                    modeKnown[mode] = true;
                    expectedByMode[mode] = refResult == 0 ? Route(refRoute.begin() + 1, refRoute.end())
                                                          : Route{{sx, sy}};
                }
            }
            for (int mode = -1; mode <= 1; ++mode) {
                if (!modeKnown[mode + 1]) continue;
                ASSERT_EQ(fast.pathTo(mode, tx, ty), expectedByMode[mode + 1])
                    << describe(worldIndex, sx, sy, tx, ty, mode, side, type) << " (pathTo mode)";
            }
        }
        if (placed) w.units[side].pop_back();
    }
}

TEST(PathSearchDifferential, SameAnswersAndRoutesAsTheLiteralSearchOnGeneratedMaps) {
    std::mt19937 rng(20240611u);
    Tally tally;
    for (int world = 0; world < 1200; ++world) {
        WorldShape shape;
        pickSize(rng, shape);
        RandomWorld w = makeRandomWorld(rng, shape);
        const bool large = shape.width * shape.height > 256;
        compareOnWorld(world, w, rng, large ? 2 : 4, large ? 3 : 6, tally);
        if (HasFatalFailure()) return;
    }
    // Both outcomes must actually occur for the comparison to mean anything.
    EXPECT_GT(tally.routesFound, 1000);
    EXPECT_GT(tally.failures, 1000);
    EXPECT_EQ(tally.referenceWouldHang, 0);
}

// Costs far above 99 are not walls, only expensive; they spread the estimates in the open list
// much wider than usual.
TEST(PathSearchDifferential, VeryExpensiveTerrainGivesTheSameAnswersAndRoutes) {
    std::mt19937 rng(31337u);
    Tally tally;
    for (int world = 0; world < 300; ++world) {
        WorldShape shape;
        shape.width = pick(rng, 1, 24);
        shape.height = pick(rng, 1, 24);
        shape.steepPercent = 30;
        shape.steepMin = 100;
        shape.steepMax = 3000;
        RandomWorld w = makeRandomWorld(rng, shape);
        compareOnWorld(world, w, rng, 3, 5, tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.routesFound, 1000);
}

// Zero step costs let a closed node be re-opened, which can take a parent out of closed and so
// break what the literal route building rests on. The choices must still match, and wherever the
// literal version would loop for ever (no generated case has done so yet) the game's route must
// still lead from the target back to the start.
TEST(PathSearchDifferential, ZeroStepCostsGiveTheSameAnswersAndAlwaysAConnectedRoute) {
    std::mt19937 rng(777u);
    Tally tally;
    for (int world = 0; world < 400; ++world) {
        WorldShape shape;
        shape.width = pick(rng, 1, 14);
        shape.height = pick(rng, 1, 14);
        shape.minCost = 0;
        shape.maxCost = 2;
        shape.steepPercent = 0;
        RandomWorld w = makeRandomWorld(rng, shape);
        compareOnWorld(world, w, rng, 4, 6, tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.reopened, 100);
}

}  // namespace
