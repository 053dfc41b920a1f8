// Two machines of a match over the network in this process, on the loopback: the host goes
// through the title's ネット対戦, the map list and the setup, and waits with a code; the joiner is a
// second Game with the same tables. Every loop is bounded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "session/net_match.h"
#include "app/screens/net_screen.h"
#include "data/match_setup.h"
#include "rules/state_hash.h"
#include "scenario/human_match_fixture.h"

class NetMatchScenario : public HumanMatchScenario {
public:
    void TearDown() override {
        endNetworkMatch(joiner);
        HumanMatchScenario::TearDown();
    }
    // The second machine: the same tables and pictures, nothing else.
    void prepareJoiner() {
        joiner.unitTypes = game.unitTypes;
        joiner.terrainTypes = game.terrainTypes;
        joiner.images = game.images;
        joiner.bindings = game.bindings;
        newMatch(joiner.units, joiner.map, joiner.players, joiner.images, joiner.inputs);
    }
    // The frame work of the process is the host's; the joiner's machine would keep its own link
    // alive on every pump the same way, its screen of joining included.
    void both(int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            headless::clearKeys();
            if (joiner.net) netService(joiner, *joiner.net);
            ASSERT_TRUE(runFrame(joiner));
        }
    }
    static uint64_t hashOf(const Game& g) { return matchHash(g.map, g.units, g.players, g.currentSide); }

    // From the title through ネット対戦 to the given line of its list, decided.
    void networkLine(int line) {
        for (int i = 0; i < titleLineOf(TitleChoice::Network); ++i) tap(kKeyDown);
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::Network);
        idle(1);
        for (int i = 0; i < line; ++i) tap(kKeyDown);
        tap(kKeyReturn);
    }
    // The joiner's computer comes in with the code the host shows, and both reach the match.
    void joinWithTheStrongComputer() {
        prepareJoiner();
        joiner.players[1].type = StrongComputer;
        joiner.net = std::make_shared<NetMatch>();
        joiner.net->heartbeatSeconds = joinerHeartbeatSeconds;
        joiner.net->silentSeconds = joinerSilentSeconds;
        std::string error;
        ASSERT_TRUE(netJoinConnect(*joiner.net, joiner, "127.0.0.1", netPort(game.net->listener),
                                   game.netScreen.code, StrongComputer, error))
            << error;
        joiner.feed = nullptr;
        joiner.scene = Scene::Network;
        joiner.netScreen.mode = NetScreenMode::Joining;
        for (int i = 0; i < 2000 && (game.scene != Scene::Match || joiner.scene != Scene::Match); ++i) both(1);
        ASSERT_EQ(game.scene, Scene::Match);
        ASSERT_EQ(joiner.scene, Scene::Match);
    }
    // ホスト（新しい対戦）, the map list's 02_outpost, its setup.
    void toHostSetupOnTheOutpost() {
        game.netScreen.listenAddress = "127.0.0.1";
        game.netScreen.listenPort = 0;
        idle(2);
        networkLine(0);
        ASSERT_EQ(game.scene, Scene::MapSelect);
        idle(1);
        tap(kKeyDown);
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::PlayerSetup);
        idle(1);
    }
    // A new match on 02_outpost hosted as it is set up, waiting with its code.
    void hostOnTheOutpost() {
        toHostSetupOnTheOutpost();
        tap(kKeyDown);
        tap(kKeyDown);  // the start line
        tap(kKeyReturn);
        ASSERT_EQ(game.netScreen.mode, NetScreenMode::HostWaiting);
    }
    // Red, the person at the host, buys the first type at its factory on 02_outpost.
    void buyAnInfantryAtTheFactory() {
        cursorTo(5, 1);
        decideInBrowse();
        ASSERT_EQ(current().mode, Production);
        tap(kKeyReturn);
    }
    // A few frames more, then both machines hold the same position and agree on the given
    // number of turns recorded since the match (or its hosting again) began.
    void expectTheSameOnBoth(size_t turns) {
        both(5);
        EXPECT_EQ(hashOf(game), hashOf(joiner));
        EXPECT_EQ(game.turnHashes, joiner.turnHashes);
        EXPECT_EQ(game.turnHashes.size(), turns);
    }
    // Both machines until Red's turn of the given day has begun on each.
    void untilRedsTurn(int day) {
        for (int i = 0; i < 4000 && (game.currentSide != 0 || joiner.currentSide != 0 || game.tally.day != day ||
                                     joiner.tally.day != day);
             ++i)
            both(1);
        ASSERT_EQ(game.currentSide, 0);
        ASSERT_EQ(joiner.currentSide, 0);
        ASSERT_EQ(game.tally.day, day);
        ASSERT_EQ(joiner.tally.day, day);
    }

    Game joiner;
    double joinerHeartbeatSeconds = kNetHeartbeatSeconds;
    double joinerSilentSeconds = kNetSilentSeconds;
};
