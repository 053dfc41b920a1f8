// A host (and once a joiner) of a match over the network against a stranger or a dishonest peer,
// one row a case, on the loopback alone. The adversary speaks our protocol by hand through the
// link layer, and knows what an honest peer would (the host's own marks, read off its match), so
// every row tests the rule it names and not an accident before it. Every loop is bounded by a
// count of frames or a few seconds of real time.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "session/net_message.h"
#include "scenario/net_match_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void nap(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The stranger's end: bytes of our protocol written by hand.
struct Peer {
    NetLink link;
    std::string inbox;
    std::string error;
    bool heartbeats = true;  // an honest peer's; a silent one sends none
    Clock::time_point lastBeat = Clock::now();

    void connect(int port) { ASSERT_TRUE(netConnect(link, "127.0.0.1", port, error)) << error; }
    void say(NetKind kind, const std::string& body) { netSend(link, frameMessage(kind, body)); }
    void raw(const std::string& bytes) { netSend(link, bytes); }
    void hello(const Game& g, const std::string& code, int type) {
        say(NetKind::Hello, helloBody(NetHello{kNetProtocol, tablesHash(g.unitTypes, g.terrainTypes), code, type}));
    }
    NetStatus poll() {
        if (heartbeats && secondsSince(lastBeat) > 0.1) {
            say(NetKind::Heartbeat, "");
            lastBeat = Clock::now();
        }
        return netPoll(link, inbox, error);
    }
    // The next whole message, of whatever kind.
    bool take(NetMessage& m) {
        std::string why;
        return takeMessage(inbox, m, why) == NetTake::Taken;
    }
};

std::string markLine(int day, int side, uint64_t hash) {
    std::string line = hashLine(day, side, hash);
    line.pop_back();
    return line;
}

class HostileNetwork;

struct HostileCase {
    const char* what;
    std::function<void(HostileNetwork&)> attack;
    // What the host says as it stops the match ("" while it plays or waits on).
    const char* hostStopsWith;
    // Afterwards, the honest joiner comes in with the code and a day is played the same on both.
    bool honestJoinerAfter;
};

class HostileNetwork : public NetMatchScenario, public testing::WithParamInterface<HostileCase> {
public:
    int port() { return netPort(game.net->listener); }
    const std::string& code() { return game.netScreen.code; }

    // Host frames with the stranger's end polled between them.
    void hostFrames(Peer& peer, int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            peer.poll();
        }
    }
    // Host frames until the stranger hears something or its link closes.
    bool untilAnswered(Peer& peer, NetMessage& answer, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            frame();
            if (peer.poll() == NetStatus::Closed && peer.inbox.empty()) return false;
            if (peer.take(answer)) return true;
        }
        return false;
    }
    // A stranger with the right code and a person's side: welcomed into the match.
    void joinAsAPerson(Peer& peer) {
        peer.connect(port());
        peer.hello(game, code(), Human);
        NetMessage welcome;
        ASSERT_TRUE(untilAnswered(peer, welcome));
        ASSERT_EQ(welcome.kind, NetKind::Welcome) << welcome.body;
        ASSERT_EQ(game.scene, Scene::Match);
    }
    // Red (the person at the host) ends its turn; the stranger keeps listening.
    void redEndsItsTurn(Peer& peer) {
        for (int i = 0; i < 200 && !(game.currentSide == 0 && current().mode == Browse && !game.banner.showing); ++i) {
            frame();
            peer.poll();
        }
        endTurn();
        peer.poll();
    }
    // The host's last words before it went back to the title.
    std::string hostStopped() {
        for (int i = 0; i < 300 && game.scene == Scene::Match; ++i) frame();
        if (game.scene == Scene::Match) return "";
        const auto& told = headless::messages();
        return told.empty() ? "(nothing said)" : told.back().text;
    }
    bool every(const std::function<bool()>& holds, int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            if (!holds()) return false;
        }
        return true;
    }
};

// ---- the attacks ----

// Three hundred connections that never speak, with the machine's descriptors run out by them:
// the host accepts what it can, keeps at most a few waiting, and stays up.
void silentCrowd(HostileNetwork& t) {
    namespace fs = std::filesystem;
    size_t open = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) (void)entry, ++open;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = open + 300;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> crowd;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(t.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 300; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) break;
        crowd.push_back(fd);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) break;
        // Now and then the host looks at its door while the crowd gathers.
        if (i % 50 == 0) t.frame();
    }
    EXPECT_GE(crowd.size(), 250u);
    const bool fewWaiting = t.every([&] { return t.game.net->newcomers.size() <= kNetPendingMost; }, 120);
    EXPECT_TRUE(fewWaiting);
    for (int fd : crowd) ::close(fd);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    for (int i = 0; i < 400 && !t.game.net->newcomers.empty(); ++i) t.frame();
    EXPECT_TRUE(t.game.net->newcomers.empty());
}

// Headers that announce the largest messages: refused on their five bytes, never buffered.
void hugeLengths(HostileNetwork& t) {
    Peer welcome, endless;
    welcome.connect(t.port());
    endless.connect(t.port());
    welcome.raw(std::string("\x02\x00\x40\x00\x00", 5));
    endless.raw(std::string("\x01\xff\xff\xff\xff", 5));
    const std::string junk(64 << 10, 'x');
    size_t mostHeld = 0;
    for (int i = 0; i < 60; ++i) {
        welcome.raw(junk);
        endless.raw(junk);
        t.frame();
        welcome.poll();
        endless.poll();
        for (const NetMatch::Newcomer& n : t.game.net->newcomers) mostHeld = std::max(mostHeld, n.inbox.size());
    }
    EXPECT_LE(mostHeld, kNetHeaderBytes + netMessageLimit(static_cast<uint8_t>(NetKind::Hello)));
    EXPECT_TRUE(t.game.net->newcomers.empty());
    for (Peer* p : {&welcome, &endless}) {
        NetStatus status = NetStatus::Open;
        for (int i = 0; i < 100 && status != NetStatus::Closed; ++i) {
            t.frame();
            status = p->poll();
        }
        EXPECT_EQ(status, NetStatus::Closed);
    }
}

// Wrong codes as fast as the host answers, for two and a half seconds: only a handful are ever
// checked, the rest are turned away unheard, and nobody gets in.
void rapidWrongCodes(HostileNetwork& t) {
    const Clock::time_point start = Clock::now();
    int attempts = 0, checked = 0;
    for (int guess = 0; secondsSince(start) < 2.5; ++guess) {
        Peer p;
        p.connect(t.port());
        char wrong[16];
        std::snprintf(wrong, sizeof wrong, "ZZZZ%04d", guess);
        p.hello(t.game, wrong, Human);
        NetMessage answer;
        if (t.untilAnswered(p, answer, 100) && answer.body.find("参加コードが違います") != std::string::npos) ++checked;
        ++attempts;
        ASSERT_FALSE(t.game.net->connected);
        netClose(p.link);
    }
    EXPECT_GE(attempts, 20);
    // Blocked 0.5, 1 and 2 seconds after the first three: no fourth code is looked at in 2.5.
    EXPECT_LE(checked, 3);
    EXPECT_EQ(t.game.scene, Scene::Network);
}

// A joiner that says its side is the original computer, whose walks go beyond a person's reach.
void claimsTheComputer(HostileNetwork& t) {
    Peer p;
    p.connect(t.port());
    p.hello(t.game, t.code(), Computer);
    NetMessage answer;
    ASSERT_TRUE(t.untilAnswered(p, answer));
    EXPECT_EQ(answer.kind, NetKind::Refused);
    EXPECT_NE(answer.body.find("ネット対戦の相手の側を受け持てません"), std::string::npos) << answer.body;
    EXPECT_FALSE(t.game.net->connected);
}

// An honest first day, then an infantry sent ten cells in one move (three is its most).
void tenCellWalk(HostileNetwork& t) {
    Peer p;
    t.joinAsAPerson(p);
    t.redEndsItsTurn(p);
    p.say(NetKind::TurnHash, markLine(1, 0, t.game.turnHashes.at(0)));
    p.say(NetKind::Command, "c 1 1 buy 0 9 8");
    p.say(NetKind::Command, "c 1 1 end");
    for (int i = 0; i < 300 && t.game.turnHashes.size() < 2; ++i) t.hostFrames(p, 1);
    ASSERT_EQ(t.game.turnHashes.size(), 2u);
    p.say(NetKind::TurnHash, markLine(1, 1, t.game.turnHashes[1]));
    t.redEndsItsTurn(p);
    ASSERT_EQ(t.game.turnHashes.size(), 3u);
    p.say(NetKind::TurnHash, markLine(2, 0, t.game.turnHashes[2]));
    p.say(NetKind::Command, "c 2 1 move 0 wait -1 -1 11 0,7 0,8 1,8 2,8 3,8 4,8 5,8 6,8 7,8 8,8 9,8");
    t.hostFrames(p, 5);
    ASSERT_EQ(t.game.units[1].size(), 1u);
    EXPECT_EQ(t.game.units[1][0].x, 9);
    EXPECT_EQ(t.game.units[1][0].y, 8);
    for (const Command& c : t.game.commandLog) EXPECT_FALSE(c.side == 1 && c.kind == CommandKind::Move);
}

// Blue's turn without the mark of Red's before it.
void noMarks(HostileNetwork& t) {
    Peer p;
    t.joinAsAPerson(p);
    t.redEndsItsTurn(p);
    p.say(NetKind::Command, "c 1 1 end");
    t.hostFrames(p, 5);
}

// The mark of Blue's turn in place of Red's.
void markOfAnotherTurn(HostileNetwork& t) {
    Peer p;
    t.joinAsAPerson(p);
    t.redEndsItsTurn(p);
    p.say(NetKind::TurnHash, markLine(1, 1, t.game.turnHashes.at(0)));
    t.hostFrames(p, 5);
}

// Red's mark, then a hundred thousand marks of turns nobody has played, each in the right order.
void floodOfMarks(HostileNetwork& t) {
    Peer p;
    t.joinAsAPerson(p);
    t.redEndsItsTurn(p);
    std::string flood = frameMessage(NetKind::TurnHash, markLine(1, 0, t.game.turnHashes.at(0)));
    for (int k = 1; k < 100000; ++k) flood += frameMessage(NetKind::TurnHash, markLine(1 + (k / 2), k % 2, 0xabcd));
    p.raw(flood);
    const bool bounded = t.every(
        [&] {
            p.poll();
            return t.game.scene != Scene::Match || t.game.net->order.hashes.size() <= 1 + kNetTurnsAheadMost;
        },
        30);
    EXPECT_TRUE(bounded);
}

// The joiner goes silent once welcomed: no move, no heartbeat. The host drops it after the silence.
void silentJoiner(HostileNetwork& t) {
    Peer p;
    p.heartbeats = false;
    t.joinAsAPerson(p);
    const Clock::time_point since = Clock::now();
    while (t.game.net->connected && secondsSince(since) < 5) {
        t.frame();
        nap(0.01);
    }
    EXPECT_FALSE(t.game.net->connected);
}

// Nobody moves on either machine for longer than the silence allows: the heartbeats keep both in.
void bothOnlyThink(HostileNetwork& t) {
    t.joinWithTheStrongComputer();
    const Clock::time_point since = Clock::now();
    while (secondsSince(since) < 3 * t.game.net->silentSeconds) {
        t.both(1);
        nap(0.01);
    }
    EXPECT_TRUE(t.game.net->connected);
    EXPECT_TRUE(t.joiner.net->connected);
}

// The host stops answering after the welcome (its frames no longer run): the joiner drops the link
// after the silence and asks what to do; no, it saves and goes to the title.
void silentHost(HostileNetwork& t) {
    t.joinWithTheStrongComputer();
    // The host's link is kept alive on every pump of this process, the joiner's frames too: off.
    sys::setFrameWork(nullptr);
    headless::clearMessages();
    headless::queueMessageAnswer(sys::kIdNo);
    const Clock::time_point since = Clock::now();
    while (t.joiner.scene == Scene::Match && secondsSince(since) < 5) {
        ASSERT_TRUE(runFrame(t.joiner));
        nap(0.01);
    }
    EXPECT_EQ(t.joiner.scene, Scene::Title);
    ASSERT_FALSE(headless::messages().empty());
    EXPECT_NE(headless::messages().front().text.find("ホストとの接続が切れました"), std::string::npos);
}

// The folder the replays go into is taken away in the middle of the match: told once on each
// machine, and the moves still reach the other, sent from the record in memory.
void replayFolderRemoved(HostileNetwork& t) {
    t.joinWithTheStrongComputer();
    t.untilRedsTurn(1);
    std::filesystem::remove_all(replayFolder());
    t.buyAnInfantryAtTheFactory();
    t.endTurn();
    t.untilRedsTurn(2);
    t.expectTheSameOnBoth(2);
    EXPECT_TRUE(t.game.recorder.fileFailed);
    EXPECT_TRUE(t.game.recorderFailureTold);
    EXPECT_EQ(t.joiner.units[0].size(), 1u);
}

TEST_P(HostileNetwork, TheHostHoldsAndOnlyWhatAPersonMayDoIsPlayed) {
    const HostileCase& c = GetParam();
    hostOnTheOutpost();
    ASSERT_TRUE(game.net);
    // Time-outs of a second, so a row waits seconds and not half a minute.
    game.net->silentSeconds = joinerSilentSeconds = 1;
    game.net->heartbeatSeconds = joinerHeartbeatSeconds = 0.2;
    c.attack(*this);
    if (HasFatalFailure()) return;
    const std::string stopped = *c.hostStopsWith ? hostStopped() : "";
    if (*c.hostStopsWith) {
        EXPECT_NE(stopped.find(c.hostStopsWith), std::string::npos) << stopped;
        EXPECT_EQ(game.scene, Scene::Title);
    } else {
        EXPECT_NE(game.scene, Scene::Title);
    }
    if (!c.honestJoinerAfter) return;
    // The honest joiner: an address that was blocked is heard again within the most a block lasts.
    const Clock::time_point since = Clock::now();
    while (secondsSince(since) < kNetPenaltyMostSeconds + 2) {
        prepareJoiner();
        joiner.players[1].type = StrongComputer;
        joiner.net = std::make_shared<NetMatch>();
        joiner.net->silentSeconds = joinerSilentSeconds;
        joiner.net->heartbeatSeconds = joinerHeartbeatSeconds;
        std::string error;
        ASSERT_TRUE(netJoinConnect(*joiner.net, joiner, "127.0.0.1", port(), code(), StrongComputer, error));
        joiner.scene = Scene::Network;
        joiner.netScreen.mode = NetScreenMode::Joining;
        for (int i = 0; i < 400 && joiner.scene == Scene::Network; ++i) both(1);
        if (joiner.scene == Scene::Match) break;
        endNetworkMatch(joiner);
        nap(0.25);
    }
    ASSERT_EQ(joiner.scene, Scene::Match);
    ASSERT_EQ(game.scene, Scene::Match);
    untilRedsTurn(1);
    endTurn();
    untilRedsTurn(2);
    expectTheSameOnBoth(2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNetwork,
    testing::Values(HostileCase{"SilentCrowdWithoutDescriptors", silentCrowd, "", true},
                    HostileCase{"HugeLengthsWhileWaiting", hugeLengths, "", true},
                    HostileCase{"RapidWrongCodes", rapidWrongCodes, "", true},
                    HostileCase{"AJoinerClaimingTheComputer", claimsTheComputer, "", true},
                    HostileCase{"TenCellsInOneMove", tenCellWalk, "不正な操作を受け取りました", false},
                    HostileCase{"ATurnWithoutTheMarksBeforeIt", noMarks, "局面を送ってきませんでした", false},
                    HostileCase{"AMarkOfAnotherTurn", markOfAnotherTurn, "別のターンの局面", false},
                    HostileCase{"AFloodOfMarks", floodOfMarks, "局面が多すぎます", false},
                    HostileCase{"ASilentJoiner", silentJoiner, "", true},
                    HostileCase{"BothOnlyThink", bothOnlyThink, "", false},
                    HostileCase{"ASilentHost", silentHost, "", false},
                    HostileCase{"TheReplayFolderRemoved", replayFolderRemoved, "", false}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.what); });

}  // namespace
