// vortmark-server as a process on the loopback, a port of the system's choosing: clients that
// speak its protocol byte by byte, to see what it refuses and what it keeps, and vortmark-sim
// clients for whole matches. Every wait is bounded; every process started here is stopped here.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/temp_folder.h"
#include "data/map_edit.h"
#include "data/rule_tables.h"
#include "platform/net_link.h"
#include "rules/state_hash.h"
#include "server/rating.h"
#include "server/server_process_fixture.h"
#include "session/identity.h"
#include "session/known_servers.h"
#include "session/net_message.h"
#include "session/referee.h"
#include "session/replay_recorder.h"
#include "session/server_protocol.h"

extern char** environ;

namespace {

// A client that speaks the protocol message by message.
struct RawClient {
    // inbox holds bytes received but not yet taken as whole messages. challenge comes from the
    // greeting. closed is set only by next() when the server closed the link.
    NetLink link;
    std::string inbox;
    std::string challenge;
    bool closed = false;

    // With secure false the link is a plain connection, used to send bytes that are not TLS.
    // Returns true once polling reports the link Open within 5 seconds.
    bool connect(int port, bool secure = true) {
        std::string error;
        if (!(secure ? netConnectSecure(link, "127.0.0.1", port, error) : netConnect(link, "127.0.0.1", port, error)))
            return false;
        const Clock::time_point since = Clock::now();
        while (secondsSince(since) < 5) {
            const NetStatus status = netPoll(link, inbox, error);
            if (status == NetStatus::Open) return true;
            if (status == NetStatus::Closed) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Queued and started on its way (a link moves only when it is polled).
    void sendRaw(const std::string& bytes) {
        netSend(link, bytes);
        std::string error;
        // One poll starts the bytes moving; whatever has arrived meanwhile lands in inbox.
        netPoll(link, inbox, error);
    }
    void send(NetKind kind, const std::string& body) { sendRaw(frameMessage(kind, body)); }
    // The next message other than a heartbeat within seconds; false when none came (closed says
    // whether the server closed the link).
    bool next(NetMessage& m, double seconds = 5) {
        const Clock::time_point since = Clock::now();
        std::string error;
        while (secondsSince(since) < seconds) {
            const NetStatus status = netPoll(link, inbox, error);
            // Takes every whole message already in inbox before looking at Closed. A refusal sent
            // just before the server closes is therefore still returned.
            for (;;) {
                // 0xffffffff as the size limit: the test client takes a message of any length.
                const NetTake take = takeMessage(inbox, m, error, 0xffffffffu);
                if (take != NetTake::Taken) break;
                if (m.kind != NetKind::Heartbeat) return true;
            }
            if (status == NetStatus::Closed) {
                closed = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Waits for the server to close the link, reading what comes.
    bool closedWithin(double seconds) {
        NetMessage m;
        const Clock::time_point since = Clock::now();
        while (!closed && secondsSince(since) < seconds) next(m, seconds - secondsSince(since));
        return closed;
    }
    // The refusal's words when the next message is one.
    std::string refusal(double seconds = 5) {
        NetMessage m;
        // The parenthesised texts begin with '(', which the tests use to tell a refusal apart from
        // a closed link, silence or another kind.
        if (!next(m, seconds)) return closed ? "(closed)" : "(nothing)";
        return m.kind == NetKind::Refused ? m.body : "(kind " + std::to_string(static_cast<int>(m.kind)) + ")";
    }
    // Reads the greeting and logs in; the next message (LoggedIn or Refused) in answer.
    bool login(const Identity& identity, const std::string& name, NetMessage& answer) {
        NetMessage m;
        ServerHello hello;
        // The login must follow the greeting: the signed text includes the server's challenge, and
        // a signature over another challenge is refused.
        if (!next(m) || m.kind != NetKind::ServerHello || !parseServerHello(m.body, hello)) return false;
        challenge = hello.challenge;
        send(NetKind::Login, loginBody({name, publicKeyText(identity), signText(identity, loginText(challenge, name))}));
        return next(answer);
    }
    // Closing in the destructor ends the link on every path out of a test, including a failed
    // ASSERT.
    ~RawClient() { netClose(link); }
};

// The key file is named after name in folder. Calling again with the same name loads the same key,
// as "jo" does at the second listing.
Identity newIdentity(const TempFolder& folder, const std::string& name) {
    Identity identity;
    std::string error;
    EXPECT_TRUE(loadOrMakeIdentity(folder.file(name + ".id"), identity, error)) << error;
    return identity;
}

// The header of a new match on 02_outpost, as the game sends it to open one.
std::string outpostHeader(const TempFolder& folder) {
    // A one-round record with its items and winner cleared leaves only the header. EXPECT is used
    // instead of ASSERT because ASSERT cannot be used in a function that returns a value.
    const std::string record = folder.file("outpost.vmr");
    const std::string command = std::string(VORTMARK_SIM_PROGRAM) + " --data " + VORTMARK_GAME_DIR +
                                " --players strong,strong --map 02_outpost --rounds 1 --record " + record + " > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    Replay replay;
    std::string error;
    EXPECT_TRUE(readReplayFile(record, replay, error)) << error;
    replay.items.clear();
    replay.winner = -1;
    return replayHeader(replay);
}

// A name belongs to the first key that logs in with it. A second key is refused and its link
// closed, while the first key logs in again from a new connection. "1500 0" is a new player's
// rating and games.
TEST(MatchServerProcess, ANameTakenByAnotherKeyIsRefused) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    const Identity first = newIdentity(server.folder, "first");
    const Identity second = newIdentity(server.folder, "second");
    NetMessage answer;
    RawClient a, b, c;
    ASSERT_TRUE(a.connect(server.port));
    ASSERT_TRUE(a.login(first, "dana", answer));
    EXPECT_EQ(answer.kind, NetKind::LoggedIn);
    EXPECT_EQ(answer.body, "1500 0");
    ASSERT_TRUE(b.connect(server.port));
    ASSERT_TRUE(b.login(second, "dana", answer));
    ASSERT_EQ(answer.kind, NetKind::Refused);
    EXPECT_EQ(answer.body, "名前「dana」は別のプレイヤーが使っています");
    EXPECT_TRUE(b.closedWithin(3));
    // The name's own key still logs in, from another connection.
    ASSERT_TRUE(c.connect(server.port));
    ASSERT_TRUE(c.login(first, "dana", answer));
    EXPECT_EQ(answer.kind, NetKind::LoggedIn);
}

TEST(MatchServerProcess, AChangedCertificateIsRefusedByTheGame) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    const std::string identity = server.folder.file("erin.id");
    // Each visit runs the simulator to watch a code no match has, under a 30-second bound. It
    // exits with 2 either way; only the words in its stderr tell the two visits apart.
    auto visit = [&](const std::string& err) {
        Process sim;
        EXPECT_TRUE(sim.start({VORTMARK_SIM_PROGRAM, "--data", VORTMARK_GAME_DIR, "--server",
                               "127.0.0.1:" + std::to_string(server.port), "--name", "erin", "--identity", identity,
                               "--watch", "NOSUCHMATCH", "--wait", "10"},
                              err));
        return sim.wait(30);
    };
    // The first visit trusts the certificate (the code is wrong: the server says so).
    EXPECT_EQ(visit(server.folder.file("first.err")), 2);
    EXPECT_NE(readWholeFile(server.folder.file("first.err")).find("参加コードが違います"), std::string::npos);
    // Another server on the same address and port: another certificate.
    const int port = server.port;
    server.process.stop();
    ASSERT_TRUE(server.start({}, port, server.folder.file("other-data")));
    EXPECT_EQ(visit(server.folder.file("second.err")), 2);
    const std::string said = readWholeFile(server.folder.file("second.err"));
    EXPECT_NE(said.find("証明書が前回と違います"), std::string::npos) << said;
    // It never got as far as logging in.
    EXPECT_EQ(server.log().find("login erin"), std::string::npos) << server.log();
}

TEST(MatchServerProcess, AnIllegalCommandIsRefusedToItsSenderAndTheMatchGoesOnUnchanged) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    const std::string header = outpostHeader(server.folder);
    const Identity red = newIdentity(server.folder, "red");
    const Identity blue = newIdentity(server.folder, "blue");
    NetMessage m;
    RawClient a, b;
    ASSERT_TRUE(a.connect(server.port) && a.login(red, "red", m));
    ASSERT_TRUE(b.connect(server.port) && b.login(blue, "blue", m));
    // Private, no days (live), unrated, human opener, code ILLEGAL1.
    a.send(NetKind::Open, openBody(MatchTerms{false, 0, false, Human, "ILLEGAL1"}, header));
    ASSERT_TRUE(a.next(m));
    ASSERT_EQ(m.kind, NetKind::Opened);
    b.send(NetKind::Join, joinBody({"ILLEGAL1", Human}));
    // Both sides must get Welcome after the join. The server log is streamed to help when Red's
    // does not come.
    ASSERT_TRUE(a.next(m)) << server.log();
    EXPECT_EQ(m.kind, NetKind::Welcome);
    ASSERT_TRUE(b.next(m));
    EXPECT_EQ(m.kind, NetKind::Welcome);
    // Blue moves in Red's turn, Red ends Blue's turn, Red buys at Blue's factory.
    b.send(NetKind::Command, "c 1 1 end");
    EXPECT_EQ(b.refusal(), "相手の手番です");
    a.send(NetKind::Command, "c 1 1 end");
    EXPECT_EQ(a.refusal(), "相手の手番です");
    // Red's buy, in Red's turn, is refused by the rules rather than by the turn check above.
    a.send(NetKind::Command, "c 1 0 buy 0 4 6");
    // Refused with the rules' reason (not a closed link or silence, which read "(...)").
    EXPECT_NE(a.refusal().find("("), 0u);
    // Red's end of turn is played, and its mark is that of the start position: nothing before it
    // was applied.
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
    ASSERT_EQ(readTables(std::string(VORTMARK_GAME_DIR) + "/gamedata", unitTypes, terrainTypes, problems), TableStatus::Ok);
    RefereedMatch start;
    std::string error;
    ASSERT_TRUE(refereeStart(header, unitTypes, terrainTypes, start, error));
    // The mark is taken with side 0, the side whose turn the legal end closes.
    const std::string startMark = hashText(matchHash(start.position.map, start.position.units, start.players, 0));
    // Blue must first see Red's command relayed, and then each side gets the turn mark, equal to
    // the start's.
    a.send(NetKind::Command, "c 1 0 end");
    ASSERT_TRUE(b.next(m));
    EXPECT_EQ(m.kind, NetKind::Command);
    EXPECT_EQ(m.body, "c 1 0 end");
    for (RawClient* client : {&a, &b}) {
        ASSERT_TRUE(client->next(m));
        EXPECT_EQ(m.kind, NetKind::TurnHash);
        EXPECT_EQ(m.body, "h 1 0 " + startMark);
    }
    // Red's list of matches: Blue's turn of day 1, no clock.
    RawClient lobby;
    // A third connection with Red's key lists Red's matches. The final 0 is the match's days, as
    // it was opened.
    ASSERT_TRUE(lobby.connect(server.port) && lobby.login(red, "red", m) && m.kind == NetKind::LoggedIn);
    lobby.send(NetKind::Ask, "mine");
    ASSERT_TRUE(lobby.next(m));
    EXPECT_EQ(m.body, "ILLEGAL1\tblue\tplaying\t0\t1\t1\t-1\t-1\t0\n");
    // A mark that differs from the server's is a client out of step: told and let go.
    b.send(NetKind::TurnHash, "h 1 0 0000000000000000");
    EXPECT_NE(b.refusal().find("サーバーと違います"), std::string::npos);
    EXPECT_TRUE(b.closedWithin(3));
}

// What one case of the limits does to a fresh server, and the words (or "(closed)") it ends on.
struct LimitCase {
    const char* what;
    std::vector<std::string> serverArgs;
    std::function<std::string(ServerProcess&, const TempFolder&)> act;
    std::string expected;
};

// Returns "" once logged in, the refusal's words when refused, and "(no login)" when the
// connection or greeting failed.
std::string loggedIn(RawClient& c, ServerProcess& server, const Identity& who, const std::string& name) {
    NetMessage m;
    if (!c.connect(server.port) || !c.login(who, name, m)) return "(no login)";
    return m.kind == NetKind::LoggedIn ? "" : m.body;
}

// A fresh server per case keeps one case's counters from reaching the next. After each case, a
// newcomer must be greeted and the process must still be running.
TEST(MatchServerProcess, LimitsRefuseWithTheirMessageAndTheServerServesOn) {
    const std::vector<LimitCase> cases = {
        {"a message other than a login before one", {},
         [](ServerProcess& s, const TempFolder&) {
             RawClient c;
             NetMessage m;
             if (!c.connect(s.port) || !c.next(m)) return std::string("(no greeting)");
             // A join sent before any login.
             c.send(NetKind::Join, "ABCDEFGH 0");
             return c.refusal();
         },
         "知らない種類の通信を受け取りました"},
        {"a login longer than a login can be", {},
         [](ServerProcess& s, const TempFolder&) {
             RawClient c;
             NetMessage m;
             if (!c.connect(s.port) || !c.next(m)) return std::string("(no greeting)");
             // Sent raw rather than through frameMessage, so the frame's bytes are written by
             // hand.
             c.sendRaw(std::string("\x09\x00\x10\x00\x00", 5));
             return c.refusal();
         },
         "長すぎる通信を受け取りました"},
        {"a signature of another challenge", {},
         [](ServerProcess& s, const TempFolder& f) {
             RawClient c;
             NetMessage m;
             const Identity who = newIdentity(f, "forger");
             if (!c.connect(s.port) || !c.next(m)) return std::string("(no greeting)");
             // Signed over a challenge of 64 '0's instead of the one in the greeting that was just
             // read.
             c.send(NetKind::Login, loginBody({"forger", publicKeyText(who), signText(who, loginText(std::string(64, '0'), "forger"))}));
             return c.refusal();
         },
         "署名が正しくありません"},
        {"bytes that are not TLS", {},
         [](ServerProcess& s, const TempFolder&) {
             RawClient c;
             if (!c.connect(s.port, false)) return std::string("(no connection)");
             c.sendRaw("GET / HTTP/1.0\r\n\r\n");
             return c.closedWithin(5) ? std::string("(closed)") : std::string("(open)");
         },
         "(closed)"},
        {"a connection that never logs in", {"--handshake", "1"},
         [](ServerProcess& s, const TempFolder&) {
             RawClient c;
             if (!c.connect(s.port)) return std::string("(no connection)");
             return c.closedWithin(5) ? std::string("(closed)") : std::string("(open)");
         },
         "(closed)"},
        {"a third connection from one address", {"--per-address", "2"},
         [](ServerProcess& s, const TempFolder&) {
             RawClient a, b, c;
             NetMessage m;
             // a and b must both have their greetings first, so both count against the address
             // before c tries.
             if (!a.connect(s.port) || !b.connect(s.port) || !a.next(m) || !b.next(m)) return std::string("(no room)");
             // The third is closed at once; its TLS greeting never completes.
             return c.connect(s.port) && c.next(m, 2) ? std::string("(let in)") : std::string("(closed)");
         },
         "(closed)"},
        {"the third login of a minute from one address", {"--logins-per-minute", "2"},
         [](ServerProcess& s, const TempFolder& f) {
             const Identity who = newIdentity(f, "often");
             RawClient a, b, c;
             // a and b stay connected while c tries: all three clients live until the lambda
             // returns.
             if (!loggedIn(a, s, who, "often").empty() || !loggedIn(b, s, who, "often").empty()) return std::string("(refused early)");
             return loggedIn(c, s, who, "often");
         },
         "ログインが多すぎます。1分ほど待ってからもう一度試してください"},
        {"the second match opened in a minute", {"--opens-per-minute", "1"},
         [](ServerProcess& s, const TempFolder& f) {
             const std::string header = outpostHeader(f);
             const Identity who = newIdentity(f, "opener");
             RawClient a;
             NetMessage m;
             if (!loggedIn(a, s, who, "opener").empty()) return std::string("(no login)");
             a.send(NetKind::Open, openBody(MatchTerms{true, 0, false, Human, ""}, header));
             if (!a.next(m) || m.kind != NetKind::Opened) return std::string("(first refused)");
             RawClient b;
             if (!loggedIn(b, s, who, "opener").empty()) return std::string("(no login)");
             b.send(NetKind::Open, openBody(MatchTerms{true, 0, false, Human, ""}, header));
             return b.refusal();
         },
         "対戦を開くのが多すぎます。1分ほど待ってからもう一度試してください"},
        {"a map that cannot be played", {},
         [](ServerProcess& s, const TempFolder& f) {
             std::string header = outpostHeader(f);
             // Every headquarters of the start position made plains: no side can be beaten.
             UnitTypeTable unitTypes;
             TerrainTable terrainTypes;
             std::vector<TableProblem> problems;
             readTables(std::string(VORTMARK_GAME_DIR) + "/gamedata", unitTypes, terrainTypes, problems);
             RefereedMatch match;
             std::string error;
             if (!refereeStart(header, unitTypes, terrainTypes, match, error)) return error;
             // Terrain 0 replaces every headquarters cell. formatSaveFile then rewrites the start,
             // so the header sent carries the changed map.
             for (auto& row : match.position.map)
                 for (MapCell& cell : row)
                     if (buildingOf(terrainTypes, cell.terrain) == Building::Headquarters) cell.terrain = 0;
             match.header.start = formatSaveFile(match.players, match.position.map, terrainTypes, match.position.units, 0,
                                                 &match.position.tally);
             const Identity who = newIdentity(f, "mapper");
             RawClient a;
             if (!loggedIn(a, s, who, "mapper").empty()) return std::string("(no login)");
             a.send(NetKind::Open, openBody(MatchTerms{true, 0, false, Human, ""}, replayHeader(match.header)));
             const std::string said = a.refusal();
             // Only the first line is compared; the refusal goes on after a line end.
             return said.substr(0, said.find('\n'));
         },
         "このマップでは遊べません:"},
        {"wrong invite codes, one after another", {},
         [](ServerProcess& s, const TempFolder& f) {
             const Identity who = newIdentity(f, "guesser");
             RawClient a, b;
             if (!loggedIn(a, s, who, "guesser").empty()) return std::string("(no login)");
             // The first wrong code gets the usual refusal; a second one soon after, from another
             // connection, gets the slow-down message.
             a.send(NetKind::Join, joinBody({"GUESS001", Human}));
             if (a.refusal() != "参加コードが違います") return std::string("(first guess not told)");
             if (!loggedIn(b, s, who, "guesser").empty()) return std::string("(no login)");
             b.send(NetKind::Join, joinBody({"GUESS002", Human}));
             return b.refusal();
         },
         "参加コードの誤りが続きました。1秒待ってからもう一度参加してください"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ServerProcess server;
        ASSERT_TRUE(server.start(c.serverArgs));
        EXPECT_EQ(c.act(server, server.folder), c.expected);
        // Still serving: a newcomer is greeted.
        RawClient after;
        NetMessage greeting;
        EXPECT_TRUE(after.connect(server.port) && after.next(greeting) && greeting.kind == NetKind::ServerHello);
        // -1 means the server was still running after 50 ms; wait() then kills it, so this case's
        // server ends before the next starts.
        EXPECT_EQ(server.process.wait(0.05), -1) << "the server ended:\n" << server.log();
    }
}

TEST(MatchServerProcess, APublicMatchIsListedUntilSomeoneJoinsIt) {
    ServerProcess server;
    ASSERT_TRUE(server.start());
    const std::string header = outpostHeader(server.folder);
    NetMessage m;
    RawClient opener, asker;
    ASSERT_TRUE(opener.connect(server.port) && opener.login(newIdentity(server.folder, "ivy"), "ivy", m));
    // Listed, two days to move, rated; the listing below shows code, map, opener, rating, days and
    // rated.
    opener.send(NetKind::Open, openBody(MatchTerms{true, 2, true, Human, "LISTED12"}, header));
    ASSERT_TRUE(opener.next(m) && m.kind == NetKind::Opened);
    opener.send(NetKind::Heartbeat, "");
    ASSERT_TRUE(asker.connect(server.port) && asker.login(newIdentity(server.folder, "jo"), "jo", m));
    asker.send(NetKind::Ask, "list");
    ASSERT_TRUE(asker.next(m) && m.kind == NetKind::Answer);
    EXPECT_EQ(m.body, "LISTED12\t02_outpost\tivy\t1500\t2\trated\n");
    // Once joined, it is listed no more.
    RawClient joiner;
    ASSERT_TRUE(joiner.connect(server.port) && joiner.login(newIdentity(server.folder, "kit"), "kit", m));
    joiner.send(NetKind::Join, joinBody({"LISTED12", Human}));
    ASSERT_TRUE(joiner.next(m) && m.kind == NetKind::Welcome);
    RawClient again;
    // The same file name loads jo's key again, so this is the same player on a new connection.
    ASSERT_TRUE(again.connect(server.port) && again.login(newIdentity(server.folder, "jo"), "jo", m));
    again.send(NetKind::Ask, "list");
    ASSERT_TRUE(again.next(m) && m.kind == NetKind::Answer);
    EXPECT_EQ(m.body, "");
}

TEST(MatchServerProcess, AMatchLostByTheClockTakesNoMoreCommands) {
    ServerProcess server;
    // Half-second days; with one day to move and no command from Red, the clock must end the
    // match.
    ASSERT_TRUE(server.start({"--day-seconds", "0.5"}));
    const std::string header = outpostHeader(server.folder);
    NetMessage m;
    RawClient red, blue;
    ASSERT_TRUE(red.connect(server.port) && red.login(newIdentity(server.folder, "lee"), "lee", m));
    ASSERT_TRUE(blue.connect(server.port) && blue.login(newIdentity(server.folder, "max"), "max", m));
    red.send(NetKind::Open, openBody(MatchTerms{false, 1, false, Human, "CLOCKED1"}, header));
    ASSERT_TRUE(red.next(m) && m.kind == NetKind::Opened);
    blue.send(NetKind::Join, joinBody({"CLOCKED1", Human}));
    ASSERT_TRUE(red.next(m) && m.kind == NetKind::Welcome);
    ASSERT_TRUE(blue.next(m) && m.kind == NetKind::Welcome);
    // Red lets its half-second day pass.
    for (RawClient* client : {&red, &blue}) {
        ASSERT_TRUE(client->next(m, 5));
        EXPECT_EQ(m.kind, NetKind::Over);
        // Side 1 won, by time.
        EXPECT_EQ(m.body, "1 time");
    }
    red.send(NetKind::Command, "c 1 0 end");
    EXPECT_EQ(red.refusal(), "対戦はもう終わっています");
    EXPECT_NE(server.log().find("match CLOCKED1 ended: side 1 (max) won by time"), std::string::npos) << server.log();
}

TEST(MatchServerProcess, ASecondServerOnTheSameDataIsRefused) {
    ServerProcess first;
    ASSERT_TRUE(first.start());
    // The first holds the database: a second on its folder would write beside it.
    ServerProcess second;
    // start returns false because no "listening on port" line appears before the process ends.
    EXPECT_FALSE(second.start({}, 0, first.folder.file("data")));
    EXPECT_EQ(second.process.wait(10), 2);
    EXPECT_NE(second.log().find("database is locked"), std::string::npos) << second.log();
    RawClient c;
    NetMessage greeting;
    EXPECT_TRUE(c.connect(first.port) && c.next(greeting) && greeting.kind == NetKind::ServerHello);
}

TEST(MatchServerProcess, ARatedMatchMovesBothRatingsByElo) {
    ServerProcess server;
    // The message limit is raised so a whole match between computers is not throttled.
    ASSERT_TRUE(server.start({"--messages-per-second", "100000"}));
    const std::string address = "127.0.0.1:" + std::to_string(server.port);
    Process opener, joiner;
    ASSERT_TRUE(opener.start({VORTMARK_SIM_PROGRAM, "--data", VORTMARK_GAME_DIR, "--server", address, "--name", "fay",
                              "--identity", server.folder.file("fay.id"), "--players", "strong,remote", "--map",
                              "02_outpost", "--open", "public", "--code", "RATEDGAME", "--rated"},
                             server.folder.file("fay.err")));
    const Clock::time_point since = Clock::now();
    // The joiner starts only after the log shows the match opened, waiting at most 10 seconds.
    while (server.log().find("match RATEDGAME opened") == std::string::npos && secondsSince(since) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(joiner.start({VORTMARK_SIM_PROGRAM, "--data", VORTMARK_GAME_DIR, "--server", address, "--name", "gil",
                              "--identity", server.folder.file("gil.id"), "--players", "remote,strong", "--join",
                              "RATEDGAME"},
                             server.folder.file("gil.err")));
    ASSERT_EQ(opener.wait(120), 0) << readWholeFile(server.folder.file("fay.err"));
    ASSERT_EQ(joiner.wait(120), 0) << readWholeFile(server.folder.file("gil.err"));
    const std::string log = server.log();
    const size_t ended = log.find("match RATEDGAME ended: side ");
    ASSERT_NE(ended, std::string::npos) << log;
    // 28 is the length of "match RATEDGAME ended: side ", so this reads the winner's digit.
    const int winner = log[ended + 28] - '0';
    RawClient c;
    ASSERT_EQ(loggedIn(c, server, newIdentity(server.folder, "hal"), "hal"), "");
    c.send(NetKind::Ask, "ladder");
    NetMessage m;
    ASSERT_TRUE(c.next(m));
    ASSERT_EQ(m.kind, NetKind::Answer);
    const std::string first = winner == 0 ? "fay" : "gil";
    const std::string second = winner == 0 ? "gil" : "fay";
    // Both players start at kFirstRating with 0 games, so the winner gets 1520 and the loser 1480
    // (rounded), each with 1 game.
    const int up = static_cast<int>(std::lround(ratingAfter(kFirstRating, kFirstRating, 1, 0)));
    const int down = static_cast<int>(std::lround(ratingAfter(kFirstRating, kFirstRating, 0, 0)));
    EXPECT_EQ(m.body, "1\t" + first + "\t" + std::to_string(up) + "\t1\n2\t" + second + "\t" + std::to_string(down) + "\t1\n");
}

}  // namespace
