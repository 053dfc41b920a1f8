// A match over the network in the game's own frame loop, both machines in this process on the
// loopback: the host goes through the title's ネット対戦, the map list and the setup, and waits
// with a code; the joiner's strong computer comes in with it, and the person's turns and the computer's
// land the same on both. Every loop is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "session/replay_recorder.h"
#include "config/save_file.h"
#include "session/net_message.h"
#include "scenario/net_match_fixture.h"

namespace {

TEST_F(NetMatchScenario, AHostedMatchPlaysTheSameOnBothMachines) {
    // The machine's addresses as the system would tell them, shown while the host waits.
    game.netScreen.localAddresses = [] { return std::vector<std::string>{"192.0.2.7", "2001:db8::7"}; };
    toHostSetupOnTheOutpost();
    // Blue is played on the joiner's machine, which chooses its type: Decide on it changes nothing.
    EXPECT_TRUE(headless::shown("ネットワーク"));
    tap(kKeyRight);
    tap(kKeyRight);
    tap(kKeyDown);  // Blue's type
    const int blueType = game.players[1].type;
    tap(kKeyReturn);
    EXPECT_EQ(game.players[1].type, blueType);
    tap(kKeyLeft);
    tap(kKeyLeft);
    tap(kKeyUp);
    tap(kKeyDown);
    tap(kKeyDown);  // the start line
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Network);
    ASSERT_EQ(game.netScreen.mode, NetScreenMode::HostWaiting);
    ASSERT_TRUE(game.net);
    idle(1);
    EXPECT_TRUE(headless::shown("参加コード " + groupedJoinCode(game.netScreen.code)));
    EXPECT_TRUE(headless::shown("この機械のアドレス 192.0.2.7  2001:db8::7"));
    const int port = netPort(game.net->listener);
    ASSERT_GT(port, 0);

    // A joiner with the wrong code is told so, and the host waits on.
    prepareJoiner();
    joiner.net = std::make_shared<NetMatch>();
    std::string error;
    const std::string wrong = game.netScreen.code == "000000" ? "111111" : "000000";
    ASSERT_TRUE(netJoinConnect(*joiner.net, joiner, "127.0.0.1", port, wrong, StrongComputer, error)) << error;
    NetJoin answer = NetJoin::Waiting;
    for (int i = 0; i < 2000 && answer == NetJoin::Waiting; ++i) {
        frame();
        answer = netJoinPoll(joiner, *joiner.net, error);
    }
    EXPECT_EQ(answer, NetJoin::Refused);
    EXPECT_EQ(error, "参加コードが違います");
    endNetworkMatch(joiner);
    EXPECT_EQ(game.scene, Scene::Network);
    // A wrong code keeps its address out for a moment (this one is the right joiner's too).
    std::this_thread::sleep_for(std::chrono::duration<double>(kNetPenaltyFirstSeconds + 0.1));

    // The right code: the joiner's computer plays Blue.
    joinWithTheStrongComputer();
    EXPECT_EQ(game.players[1].type, StrongComputer);

    // Red (the person at the host) buys and ends its turns; Blue's turns come from the joiner.
    for (int day = 1; day <= 3; ++day) {
        for (int i = 0; i < 4000 && game.currentSide != 0; ++i) both(1);
        ASSERT_EQ(game.currentSide, 0) << "day " << day;
        both(80);  // the banner
        if (day == 1) {
            cursorTo(5, 1);
            decideInBrowse();
            ASSERT_EQ(current().mode, Production);
            tap(kKeyReturn);
        }
        idle(6);
        tap(kKeyEsc);
        ASSERT_EQ(current().mode, SystemMenu);
        if (day > 1) headless::queueMessageAnswer(sys::kIdYes);  // yes, the infantry may wait
        tap(kKeyReturn);
        ASSERT_EQ(game.currentSide, 1) << "day " << day;
    }
    untilRedsTurn(4);
    EXPECT_FALSE(game.units[1].empty());  // the joiner's computer bought
    expectTheSameOnBoth(6);
    // Both machines' replays say by their names that the match was played over the network.
    std::vector<std::string> replays;
    ASSERT_TRUE(sys::listFiles(replayFolder(), kReplayExtension, replays));
    ASSERT_FALSE(replays.empty());
    for (const std::string& name : replays) EXPECT_TRUE(replayFromNetwork(name)) << name;
}

// The host's machine stops on Red's second turn: the joiner is told and goes back to its title;
// the host, started again, hosts from the autosave of that turn with a new code, the joiner comes
// in with it, and the match goes on the same on both from where it stood.
TEST_F(NetMatchScenario, AHostThatStoppedHostsAgainFromItsAutosaveAndTheJoinerComesBack) {
    hostOnTheOutpost();
    const std::string firstCode = game.netScreen.code;
    joinWithTheStrongComputer();
    untilRedsTurn(1);
    buyAnInfantryAtTheFactory();
    endTurn();
    untilRedsTurn(2);
    const uint64_t whereItStood = hashOf(game);
    ASSERT_EQ(game.units[0].size(), 1u);

    // No goodbye: the connection just ends, and the replay is left as it was.
    game.net.reset();
    game.feed = nullptr;
    stopRecording(game.recorder);
    // The joiner asks whether to connect again; nobody is there, and that is told too.
    headless::queueMessageAnswer(sys::kIdYes);
    for (int i = 0; i < 500 && joiner.scene != Scene::Title; ++i) ASSERT_TRUE(runFrame(joiner));
    EXPECT_EQ(joiner.scene, Scene::Title);
    const std::vector<headless::MessageShown> told = headless::messages();
    ASSERT_GE(told.size(), 2u);
    EXPECT_NE(told[told.size() - 2].text.find("ホストとの接続が切れました"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(savePath()));

    // Started again: ホスト（セーブデータから） offers the autosave, the newer, beside the save.
    game.scene = Scene::Title;
    idle(2);
    networkLine(1);
    ASSERT_EQ(game.scene, Scene::LoadSave);
    idle(2);
    EXPECT_TRUE(headless::shown("自動セーブ"));
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Network);
    ASSERT_EQ(game.netScreen.mode, NetScreenMode::HostWaiting);
    EXPECT_EQ(hashOf(game), whereItStood);
    EXPECT_EQ(game.tally.day, 2);
    EXPECT_NE(game.netScreen.code, firstCode);  // one in a million draws the same; this is not it

    joinWithTheStrongComputer();
    EXPECT_EQ(hashOf(joiner), whereItStood);
    untilRedsTurn(2);
    endTurn();
    untilRedsTurn(3);
    expectTheSameOnBoth(2);
}

// The connection is lost while the host plays on: the joiner, asked, connects again with the same
// address and code, catches up on what the host did meanwhile, and the match goes on the same.
TEST_F(NetMatchScenario, AJoinerWhoseConnectionDroppedConnectsAgainAndCatchesUp) {
    hostOnTheOutpost();
    joinWithTheStrongComputer();
    joiner.netScreen.address = "127.0.0.1:" + std::to_string(netPort(game.net->listener));
    joiner.netScreen.code = game.netScreen.code;
    untilRedsTurn(1);

    // The host's end of the connection goes; the joiner notices on Red's turn and is asked.
    netClose(game.net->link);
    game.net->connected = false;
    headless::queueMessageAnswer(sys::kIdYes);
    for (int i = 0; i < 500 && joiner.scene == Scene::Match; ++i) ASSERT_TRUE(runFrame(joiner));
    ASSERT_EQ(joiner.scene, Scene::Network);
    const std::vector<headless::MessageShown> told = headless::messages();
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.back().text.find("ホストとの接続が切れました"), std::string::npos) << told.back().text;

    // Meanwhile Red buys; the joiner comes in and catches up, Red ends its turn and Blue's
    // computer answers.
    buyAnInfantryAtTheFactory();
    ASSERT_EQ(game.units[0].size(), 1u);
    for (int i = 0; i < 2000 && joiner.scene != Scene::Match; ++i) both(1);
    ASSERT_EQ(joiner.scene, Scene::Match);
    endTurn();
    untilRedsTurn(2);
    expectTheSameOnBoth(2);
    EXPECT_EQ(joiner.units[0].size(), 1u);
}

TEST_F(NetMatchScenario, AHostWaitingForItsJoinerToComeBackSaysSoOverTheMatch) {
    game.netScreen.localAddresses = [] { return std::vector<std::string>{}; };
    hostOnTheOutpost();
    idle(1);
    EXPECT_TRUE(headless::shown("この機械のアドレスが見つかりません（ネットワークにつながっていますか）"));
    joinWithTheStrongComputer();
    untilRedsTurn(1);
    endTurn();
    // Blue's turn, and the joiner's machine goes away; the host is asked and waits.
    endNetworkMatch(joiner);
    headless::queueMessageAnswer(sys::kIdYes);
    for (int i = 0; i < 500 && headless::messages().empty(); ++i) idle(1);
    ASSERT_FALSE(headless::messages().empty());
    EXPECT_NE(headless::messages().back().text.find("相手との接続が切れました"), std::string::npos);
    idle(2);
    ASSERT_EQ(game.scene, Scene::Match);
    EXPECT_TRUE(headless::shown("参加者が戻るのを待っています（参加コード " + groupedJoinCode(game.netScreen.code) + "）"));
}

}  // namespace
