// A long computer-against-computer match through the scene loop on a large map whose cities pay
// the most the tables allow: income far beyond int over the rounds, every purchase, repair and
// battle on the way, and the funds never leave 0..kMaxFunds.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/computer_world.h"
#include "app/scene_loop.h"
#include "data/match_setup.h"
#include "data/value_ranges.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

constexpr int kSide = 64;
constexpr int kRounds = 30;

// Headquarters and four factories in opposite corners, eight rows of cities along each side's edge.
Grid largeMap() {
    Grid rows = world::field(kSide, kSide);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kSide; ++x) {
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = world::owned(world::City, 0);
            rows[static_cast<size_t>(kSide - 1 - y)][static_cast<size_t>(x)] = world::owned(world::City, 1);
        }
    rows[1][1] = world::owned(world::Hq, 0);
    rows[kSide - 2][kSide - 2] = world::owned(world::Hq, 1);
    for (int i = 0; i < 4; ++i) {
        rows[8][static_cast<size_t>(2 + 2 * i)] = world::owned(world::Factory, 0);
        rows[kSide - 9][static_cast<size_t>(kSide - 3 - 2 * i)] = world::owned(world::Factory, 1);
    }
    return rows;
}

TEST(LongMatch, FundsStayWithinTheLimitWhileIncomeWouldPassIt) {
    headless::use();
    headless::setDrawing(false);
    headless::setAutoAdvance(16);
    ASSERT_EQ(sys::init(), 0);
    Game game;
    game.terrainTypes = world::terrain();
    for (int owner = 0; owner < 3; ++owner)
        game.terrainTypes[static_cast<size_t>(world::City + owner)].durability = kDurabilityRange.high;
    game.unitTypes = world::unitTypes();
    setDefaultBindings(game.inputs, game.bindings);
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    buildMapFromGrid(game.terrainTypes, largeMap(), game.map);
    for (Player& p : game.players) p.type = Computer;
    game.currentSide = 0;
    game.scene = Scene::Match;

    int round = 1;
    int highest = 0;
    bool won = false;
    // A turn takes a few thousand frames at most; the bound turns a stuck match into a failure.
    for (long frame = 0; round <= kRounds && !won && frame < 2000000; ++frame) {
        const int side = game.currentSide;
        ASSERT_TRUE(runFrame(game));
        won = game.players[static_cast<size_t>(game.currentSide)].mode == Victory;
        for (const Player& p : game.players) {
            ASSERT_GE(p.funds, 0) << "round " << round;
            ASSERT_LE(p.funds, kMaxFunds) << "round " << round;
            highest = std::max(highest, p.funds);
        }
        if (side == 1 && game.currentSide == 0) ++round;
    }
    EXPECT_TRUE(round > kRounds || won) << "stuck in round " << round;
    // 512 cities of 100,000 pay each side 512 million a round: the limit is reached and held.
    EXPECT_EQ(highest, kMaxFunds);
    sys::end();
}

}  // namespace
