// The lobby of the game against a real vortmark-server on the loopback: the game through the real
// frame loop on the headless kit, driven by its keys; the opponent a vortmark-sim client. Every
// loop is bounded; the server and the sims are stopped by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/screens/lobby_screen.h"
#include "config/settings.h"
#include "platform/net_link.h"
#include "rules/state_hash.h"
#include "scenario/human_match_fixture.h"
#include "server/server_process_fixture.h"

namespace {

class LobbyScenario : public HumanMatchScenario {
public:
    void SetUp() override {
        HumanMatchScenario::SetUp();
        ASSERT_TRUE(server.start({"--messages-per-second", "100000"}));
        address = "127.0.0.1:" + std::to_string(server.port);
    }
    // Frames (each a few milliseconds apart, for the loopback) until done() or about 20 seconds.
    template <typename Done>
    bool framesUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    // From the title through ネット対戦's サーバー to the lobby's lists; the address and the name
    // are asked only when the settings do not hold them yet.
    void toLobby(bool firstTime) {
        idle(2);
        for (int i = 0; i < titleLineOf(TitleChoice::Network); ++i) tap(kKeyDown);
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::Network);
        idle(1);
        for (int i = 0; i < 3; ++i) tap(kKeyDown);
        if (firstTime) {
            headless::queueLineString(1, address);
            headless::queueLineString(1, "alice");
        }
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::Lobby);
        ASSERT_TRUE(framesUntil([&] { return game.lobby.mode == LobbyMode::Lists; })) << server.log();
    }
    // A vortmark-sim client of the server with its own key pair.
    bool startSim(Process& sim, const std::string& name, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {VORTMARK_SIM_PROGRAM, "--data", VORTMARK_GAME_DIR, "--server", address,
                                         "--name", name, "--identity", server.folder.file(name + ".id"), "--wait", "120"};
        args.insert(args.end(), extra.begin(), extra.end());
        return sim.start(args, server.folder.file(name + ".err"));
    }
    bool logSays(const std::string& words) {
        for (int i = 0; i < 500 && server.log().find(words) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return server.log().find(words) != std::string::npos;
    }
    uint64_t hash() const { return matchHash(game.map, game.units, game.players, game.currentSide); }

    ServerProcess server;
    std::string address;
};

TEST_F(LobbyScenario, AListedMatchIsJoinedFromTheLobbyLeftAndTakenUpAgainFromMyMatches) {
    Process bob;
    ASSERT_TRUE(startSim(bob, "bob", {"--players", "strong,remote", "--map", "02_outpost", "--open", "public", "--code",
                                      "LOBBYGAME", "--correspondence", "3"}));
    ASSERT_TRUE(logSays("match LOBBYGAME opened")) << server.log();
    toLobby(true);
    ASSERT_TRUE(framesUntil([&] { return !game.lobby.open.empty(); }));
    // The address and the name were typed once and are kept.
    const std::string settings = readWholeFile(settingsPath());
    EXPECT_NE(settings.find("server " + address + "\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("server_name alice\r\n"), std::string::npos) << settings;
    ASSERT_EQ(game.lobby.open.size(), 1u);
    EXPECT_EQ(game.lobby.open[0].opener, "bob");
    EXPECT_EQ(game.lobby.open[0].days, 3);
    idle(1);
    EXPECT_TRUE(headless::shown("02_outpost  bob（1500）  1手3日  練習"));

    // The match is the row after the lobby's three actions.
    for (int i = 0; i < 3; ++i) tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_TRUE(framesUntil([&] { return game.scene == Scene::Match; })) << game.lobby.status;
    ASSERT_EQ(game.net->localSide, 1);
    EXPECT_EQ(game.players[0].name, "bob");
    // Bob's computer plays day 1; then Alice's turn, the banner telling who she plays and her clock.
    ASSERT_TRUE(framesUntil([&] { return game.currentSide == 1 && current().mode == Browse; }));
    ASSERT_TRUE(framesUntil([&] { return game.lobby.facts.rating >= 0; }));
    EXPECT_EQ(game.lobby.facts.opponent, "bob");
    EXPECT_EQ(game.lobby.facts.rating, 1500);
    EXPECT_EQ(game.lobby.facts.days, 3);
    idle(1);
    EXPECT_NE(serverMatchLine(game).find("相手 bob（レート 1500）  残り2日23時間"), std::string::npos) << serverMatchLine(game);
    const uint64_t before = hash();
    const int day = game.tally.day;

    // Alice leaves in her turn: the match stays on the server, and the title, asking the server
    // again, says it waits for her.
    idle(6);
    tap(kKeyEsc);
    ASSERT_EQ(current().mode, SystemMenu);
    frame();  // the menu's first frame builds its items
    headless::queueMessageAnswer(sys::kIdYes);
    chooseItem(ReturnToTitleItem);
    ASSERT_EQ(game.scene, Scene::Title);
    ASSERT_TRUE(framesUntil([&] { return game.title.serverMovesWaiting == 1; }));
    idle(1);
    EXPECT_TRUE(headless::shown("サーバーであなたの番: 1"));

    // 自分の対戦: the match marked as hers to move; chosen, it stands where she left it.
    toLobby(false);
    ASSERT_TRUE(framesUntil([&] { return !game.lobby.mine.empty(); }));
    tap(kKeyRight);
    ASSERT_EQ(game.lobby.page, LobbyPage::Mine);
    ASSERT_EQ(game.lobby.mine.size(), 1u);
    EXPECT_TRUE(myMove(game.lobby.mine[0]));
    tap(kKeyReturn);
    ASSERT_TRUE(framesUntil([&] { return game.scene == Scene::Match && !game.net->catchingUp; }));
    ASSERT_TRUE(framesUntil([&] { return game.currentSide == 1 && current().mode == Browse; }));
    EXPECT_EQ(game.tally.day, day);
    EXPECT_EQ(hash(), before);
}

TEST_F(LobbyScenario, AMatchOpenedInTheLobbyWaitsWithItsCodeAndBeginsWhenJoined) {
    toLobby(true);
    tap(kKeyReturn);  // 対戦を開く
    ASSERT_EQ(game.lobby.mode, LobbyMode::Terms);
    tap(kKeyDown);
    tap(kKeyRight);  // one day to move
    EXPECT_EQ(game.lobby.terms.days, 1);
    tap(kKeyLeft);   // live again
    tap(kKeyDown);
    tap(kKeyDown);
    tap(kKeyReturn);  // マップを選ぶ
    ASSERT_EQ(game.scene, Scene::MapSelect);
    idle(1);
    tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    idle(1);
    tap(kKeyDown);
    tap(kKeyDown);  // the start line
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Lobby);
    ASSERT_TRUE(framesUntil([&] { return game.lobby.mode == LobbyMode::Waiting; })) << game.lobby.status;
    const std::string code = game.lobby.visit.code;
    ASSERT_EQ(code.size(), 8u);
    idle(1);
    EXPECT_TRUE(headless::shown("非公開の対戦: 相手にこのコードを伝えてください"));
    // Back in the lobby the match waits on the server; from 自分の対戦 its opener waits again.
    tap(kKeyEsc);
    ASSERT_TRUE(framesUntil([&] { return game.lobby.mode == LobbyMode::Lists && !game.lobby.mine.empty(); }));
    tap(kKeyRight);
    ASSERT_EQ(game.lobby.mine.size(), 1u);
    EXPECT_EQ(game.lobby.mine[0].state, MyMatchState::Waiting);
    tap(kKeyReturn);
    EXPECT_EQ(game.lobby.mode, LobbyMode::Waiting);
    EXPECT_TRUE(logSays("alice is back in match " + code)) << server.log();
    Process carl;
    ASSERT_TRUE(startSim(carl, "carl", {"--players", "remote,strong", "--join", code}));
    ASSERT_TRUE(framesUntil([&] { return game.scene == Scene::Match; })) << server.log();
    EXPECT_EQ(game.net->localSide, 0);
    EXPECT_EQ(game.players[1].name, "carl");
    EXPECT_EQ(game.players[0].type, Human);
    EXPECT_TRUE(logSays("match " + code + " begun: alice against carl")) << server.log();
}

TEST_F(LobbyScenario, AMatchIsWatchedByCodeFromBeforeItBeginsBothSidesComingFromTheServer) {
    Process dan, eve;
    ASSERT_TRUE(startSim(dan, "dan", {"--players", "strong,remote", "--map", "02_outpost", "--open", "private", "--code",
                                      "WATCHME1"}));
    ASSERT_TRUE(logSays("match WATCHME1 opened")) << server.log();
    // Watched before its second player comes: the server sends it again, whole, when it begins.
    toLobby(true);
    tap(kKeyDown);
    tap(kKeyDown);  // 参加コードで観戦
    headless::queueLineString(1, "watch-me1");
    tap(kKeyReturn);
    ASSERT_TRUE(framesUntil([&] { return game.scene == Scene::Match; })) << game.lobby.status;
    EXPECT_TRUE(game.lobby.facts.watching);
    EXPECT_EQ(game.players[0].name, "dan");
    idle(10);
    EXPECT_EQ(game.tally.day, 1);
    ASSERT_TRUE(startSim(eve, "eve", {"--players", "remote,strong", "--join", "WATCHME1"}));
    ASSERT_TRUE(logSays("match WATCHME1 begun")) << server.log();
    ASSERT_TRUE(framesUntil([&] { return game.players[1].name == "eve"; }));
    // Both computers' turns are shown as the server sends them, the rules here agreeing.
    ASSERT_TRUE(framesUntil([&] { return game.tally.day >= 3 || game.scene != Scene::Match; }));
    ASSERT_EQ(game.scene, Scene::Match) << "the watch ended early";
    ASSERT_TRUE(game.feed != nullptr);
    EXPECT_FALSE(game.feed->stopped()) << game.feed->refusal;
    // Cancel asks, and yes leaves the match to its players.
    headless::queueMessageAnswer(sys::kIdYes);
    tap(kKeyEsc);
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_TRUE(logSays("alice watches match WATCHME1")) << server.log();
}

// The lobby's connection moves on between frames: against a server that takes the connection and
// never says a word, the frames go on and the lobby says it is connecting.
TEST_F(LobbyScenario, NoFrameOfTheLobbyWaitsForTheServer) {
    NetListener silent;
    std::string error;
    ASSERT_TRUE(netListen(silent, "127.0.0.1", 0, error)) << error;
    game.settings.server = "127.0.0.1:" + std::to_string(netPort(silent));
    game.settings.serverName = "alice";
    idle(2);
    for (int i = 0; i < titleLineOf(TitleChoice::Network); ++i) tap(kKeyDown);
    tap(kKeyReturn);
    idle(1);
    for (int i = 0; i < 3; ++i) tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Lobby);
    for (int i = 0; i < 200; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(game.scene, Scene::Lobby);
    EXPECT_EQ(game.lobby.mode, LobbyMode::Connecting);
    EXPECT_TRUE(headless::shown("サーバーに接続しています…"));
    tap(kKeyEsc);
    EXPECT_EQ(game.scene, Scene::Network);
    netStopListening(silent);
}

}  // namespace
