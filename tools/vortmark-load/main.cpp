// vortmark-load: a load on a match server from one process and one thread, on the loopback. It
// opens matches (two connections each, both logged in with keys of their own), and in each match
// the side to move ends its turn every few seconds; the time from a command's sending to its
// arrival at the opponent is the figure. Or it fills a server's database with stored
// correspondence matches, to time a start on a large one.
//   vortmark-load play --server HOST:PORT --game DIR --matches N [--first K] [--seconds S]
//                      [--every SECONDS] [--ramp PER_SECOND] [--server-pid PID]
//   vortmark-load fill --data DIR --game DIR --matches N
#define ASIO_STANDALONE
#define ASIO_NO_DEPRECATED
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/save_file.h"
#include "data/map_file.h"
#include "data/rule_tables.h"
#include "rules/state_hash.h"
#include "server/match_store.h"
#include "server/rating.h"
#include "session/identity.h"
#include "session/net_message.h"
#include "session/replay_file.h"
#include "session/server_protocol.h"

namespace {

using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Seconds from t to now on the steady clock, kept as a double so fractions survive; the ramp, the
// measuring window and each latency (times 1000 for milliseconds) are all taken from it.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The header of a new match on a map of the game folder.
bool matchHeader(const std::string& gameDir, const std::string& mapName, std::string& header, std::string& error) {
    // Both rule tables must read as TableStatus::Ok; the problems the reader collects are not
    // reported, only one line naming the folder.
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
    if (readTables(gameDir + "/gamedata", unitTypes, terrainTypes, problems) != TableStatus::Ok) {
        error = "cannot read the rule tables of " + gameDir;
        return false;
    }
    MapFault fault;
    // The map is read from gameDir/mapdata/NAME.vmk with the game's reader; an empty grid is its
    // sign of failure, and the MapFault is not passed on.
    const Grid grid = parseMapFile(gameDir + "/mapdata/" + mapName + ".vmk", terrainTypes, fault);
    if (grid.empty()) {
        error = "cannot read the map " + mapName;
        return false;
    }
    // The start is the map with no units and no funds for either player, so every match of a run
    // opens from the same position.
    GameMap map;
    buildMapFromGrid(terrainTypes, grid, map);
    Players players;
    players[0].funds = players[1].funds = 0;
    UnitLists units;
    Replay replay;
    replay.date = "2026-12-14 00:00:00";
    replay.mapName = mapName;
    // The header carries the hash of both tables and the start written as save-file text;
    // replayHeader turns the record into the one header text every opener sends.
    replay.tablesHash = tablesHash(unitTypes, terrainTypes);
    replay.start = formatSaveFile(players, map, terrainTypes, units, 0, nullptr);
    header = replayHeader(replay);
    return true;
}

struct Load;

// One client connection. inbox gathers received bytes until whole messages can be cut from it;
// outgoing queues frames while a write is in flight, and sending holds the bytes of that write,
// which must stay untouched until its handler runs; chunk is the buffer each read fills.
struct Seat {
    std::unique_ptr<asio::ssl::stream<tcp::socket>> stream;
    Identity identity;
    std::string name;
    std::string inbox;
    std::string outgoing;
    std::string sending;
    bool writing = false;
    std::array<char, 8192> chunk{};
    // Seats of match i sit at 2*i (side 0, the opener) and 2*i+1 (side 1, the joiner) in
    // Load::seats.
    int match = 0;
    int side = 0;
    // inPlay is set on Welcome; lastSent is refreshed by every send and read by the heartbeat
    // check.
    bool inPlay = false;
    Clock::time_point lastSent = Clock::now();
};

// The turn state of one match. sent stays true from an end of turn's sending until the opponent
// receives it, and only then is the next move scheduled, so each match has at most one command on
// the way.
struct LoadMatch {
    std::string code;
    int day = 1;
    int sideToMove = 0;
    bool inPlay = false;
    Clock::time_point moveAt{};
    Clock::time_point sentAt{};
    bool sent = false;
};

// All state of a run, driven by one io_context with a concurrency hint of 1 from one thread, so
// handlers never run at once and share these fields without locks. Seats are held by unique_ptr so
// the Seat references captured by handlers stay valid.
struct Load {
    asio::io_context io{1};
    asio::ssl::context tls{asio::ssl::context::tls_client};
    tcp::endpoint server;
    std::string header;
    std::vector<std::unique_ptr<Seat>> seats;  // 2 a match: the opener, the joiner
    std::vector<LoadMatch> matches;
    std::vector<double> latencies;  // milliseconds
    // A fixed seed, so the random waits come from the same sequence on each run.
    std::mt19937 random{7};
    double every = 3;
    int connected = 0;
    // inPlay counts matches whose two seats have both been welcomed; play ends when it reaches the
    // match count.
    int inPlay = 0;
    int failures = 0;
    long commands = 0;
    std::string firstFailure;
};

// The post-increment keeps the reason only when failures was 0, so firstFailure names the first. A
// failure closes nothing: the read or write chain of that seat simply stops.
void fail(Load& load, const std::string& why) {
    if (load.failures++ == 0) load.firstFailure = why;
}

// Keeps at most one async_write per stream, since two at once could interleave their bytes. The
// swap moves the queued bytes into sending; outgoing then holds the previous write's bytes and
// must be cleared. The handler starts again to flush whatever was queued meanwhile.
void startWrite(Load& load, Seat& seat) {
    if (seat.writing || seat.outgoing.empty()) return;
    seat.writing = true;
    seat.sending.swap(seat.outgoing);
    seat.outgoing.clear();
    asio::async_write(*seat.stream, asio::buffer(seat.sending), [&load, &seat](const asio::error_code& ec, size_t) {
        seat.writing = false;
        if (ec) return fail(load, "write: " + ec.message());
        startWrite(load, seat);
    });
}

void send(Load& load, Seat& seat, NetKind kind, const std::string& body) {
    seat.outgoing += frameMessage(kind, body);
    seat.lastSent = Clock::now();
    startWrite(load, seat);
}

void connectSeat(Load& load, Seat& seat);

// The client's side of the exchange: a ServerHello is answered with a login signed over its
// challenge; on LoggedIn the opener opens the match and the joiner joins it; Opened connects the
// joiner, so the joiner never arrives before its match exists.
void take(Load& load, Seat& seat, const NetMessage& m) {
    LoadMatch& match = load.matches[static_cast<size_t>(seat.match)];
    switch (m.kind) {
        case NetKind::ServerHello: {
            ServerHello hello;
            if (!parseServerHello(m.body, hello)) return fail(load, "a greeting that does not read");
            send(load, seat, NetKind::Login,
                 loginBody({seat.name, publicKeyText(seat.identity), signText(seat.identity, loginText(hello.challenge, seat.name))}));
            break;
        }
        case NetKind::LoggedIn:
            if (seat.side == 0)
                send(load, seat, NetKind::Open, openBody(MatchTerms{false, 0, false, Human, match.code}, load.header));
            else
                send(load, seat, NetKind::Join, joinBody({match.code, Human}));
            break;
        case NetKind::Opened:
            connectSeat(load, *load.seats[static_cast<size_t>(2 * seat.match + 1)]);
            break;
        case NetKind::Welcome:
            seat.inPlay = true;
            // When both seats are welcomed, the first move falls at a random point in [0, every)
            // seconds, so matches do not all move in step.
            if (load.seats[static_cast<size_t>(2 * seat.match)]->inPlay && load.seats[static_cast<size_t>(2 * seat.match + 1)]->inPlay) {
                match.inPlay = true;
                ++load.inPlay;
                std::uniform_real_distribution<double> first(0, load.every);
                match.moveAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(first(load.random)));
            }
            break;
        case NetKind::Command:
            // The opponent's end of turn arrived: its time on the way is the figure.
            if (match.sent && seat.side != match.sideToMove) {
                // The echo to the mover is skipped by the side test. Side 1's move ends a day; the
                // next move waits 0.5 to 1.5 times every, e.g. every 3 gives 1.5 to 4.5 seconds.
                load.latencies.push_back(secondsSince(match.sentAt) * 1000);
                match.sent = false;
                if (match.sideToMove == 1) ++match.day;
                match.sideToMove = 1 - match.sideToMove;
                std::uniform_real_distribution<double> wait(0.5 * load.every, 1.5 * load.every);
                match.moveAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait(load.random)));
            }
            break;
        case NetKind::Refused:
            fail(load, "refused: " + m.body);
            break;
        default:
            break;
    }
}

// Each read appends to inbox and cuts out as many whole messages as it holds, leaving a partial
// one for the next read; a refused message stops this seat's reading for good.
void startRead(Load& load, Seat& seat) {
    seat.stream->async_read_some(asio::buffer(seat.chunk), [&load, &seat](const asio::error_code& ec, size_t n) {
        if (ec) return fail(load, "read: " + ec.message());
        seat.inbox.append(seat.chunk.data(), n);
        for (;;) {
            NetMessage m;
            std::string why;
            const NetTake t = takeMessage(seat.inbox, m, why, 0xffffffffu);
            if (t == NetTake::Refused) return fail(load, why);
            if (t == NetTake::Incomplete) break;
            take(load, seat, m);
        }
        startRead(load, seat);
    });
}

// A fresh TLS stream per connection. no_delay turns off Nagle's algorithm so a small frame is not
// held back and does not add to the latency. Nothing is sent after the handshake: the client waits
// for the server's greeting.
void connectSeat(Load& load, Seat& seat) {
    seat.stream = std::make_unique<asio::ssl::stream<tcp::socket>>(load.io, load.tls);
    seat.stream->lowest_layer().async_connect(load.server, [&load, &seat](const asio::error_code& ec) {
        if (ec) return fail(load, "connect: " + ec.message());
        asio::error_code ignored;
        seat.stream->lowest_layer().set_option(tcp::no_delay(true), ignored);
        seat.stream->async_handshake(asio::ssl::stream_base::client, [&load, &seat](const asio::error_code& failed) {
            if (failed) return fail(load, "handshake: " + failed.message());
            ++load.connected;
            startRead(load, seat);
        });
    });
}

// The VmRSS line of /proc/PID/status on Linux, in kilobytes; atol skips the spaces after the
// colon. 0 when the file or the line is absent.
long residentKilobytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Takes the values by copy and sorts them; the index is floor(p*n), held to n-1. With 200 values
// p=0.99 picks index 198 and p=1.0 picks 199, the largest. No values give 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

struct Options {
    std::string mode;
    std::string host = "127.0.0.1";
    int port = 0;
    std::string gameDir = "game";
    std::string dataDir;
    int matches = 100;
    int first = 0;
    double seconds = 30;
    double every = 3;
    double ramp = 1000;
    int serverPid = 0;
};

// Every seat and match is built before the loop starts; then a 5 ms tick does all pacing:
// connecting openers, sending due moves, heartbeats and deciding when to stop.
int play(const Options& o) {
    Load load;
    load.every = o.every;
    std::string error;
    if (!matchHeader(o.gameDir, "02_outpost", load.header, error)) {
        std::cerr << "vortmark-load: " << error << "\n";
        return 2;
    }
    load.tls.set_verify_mode(asio::ssl::verify_none);
    load.server = tcp::endpoint(asio::ip::make_address(o.host), static_cast<unsigned short>(o.port));
    for (int i = 0; i < o.matches; ++i) {
        char code[16];
        // first offsets codes and names: with first=100, match 0 is LOAD00000100 played by load200
        // and load201, so runs with different offsets do not share codes or names.
        std::snprintf(code, sizeof code, "LOAD%08d", o.first + i);
        load.matches.push_back(LoadMatch{code});
        for (int side = 0; side < 2; ++side) {
            auto seat = std::make_unique<Seat>();
            // Each seat gets its own signing key pair; sodium_init in main must come first.
            crypto_sign_keypair(seat->identity.publicKey.data(), seat->identity.secretKey.data());
            seat->name = "load" + std::to_string(2 * (o.first + i) + side);
            seat->match = i;
            seat->side = side;
            load.seats.push_back(std::move(seat));
        }
    }
    const long before = o.serverPid ? residentKilobytes(o.serverPid) : 0;
    const Clock::time_point started = Clock::now();
    int opened = 0;
    asio::steady_timer tick(load.io);
    Clock::time_point allInPlay{};
    Clock::time_point measureFrom{};
    bool measuring = false;
    Clock::time_point lastHeartbeats = Clock::now();
    std::function<void()> onTick = [&] {
        // Openers connect at the ramp's pace; the joiners follow their match's opening.
        const int due = std::min(o.matches, static_cast<int>(secondsSince(started) * o.ramp) + 1);
        for (; opened < due; ++opened) connectSeat(load, *load.seats[static_cast<size_t>(2 * opened)]);
        const Clock::time_point now = Clock::now();
        for (size_t i = 0; i < load.matches.size(); ++i) {
            LoadMatch& m = load.matches[i];
            // A match moves only when in play, with no command on the way and its time come.
            if (!m.inPlay || m.sent || now < m.moveAt) continue;
            Seat& mover = *load.seats[2 * i + static_cast<size_t>(m.sideToMove)];
            send(load, mover, NetKind::Command, "c " + std::to_string(m.day) + " " + std::to_string(m.sideToMove) + " end");
            m.sent = true;
            m.sentAt = now;
            ++load.commands;
        }
        // A player waiting for its turn says it is there, as the game does (looked at once a second).
        if (now - lastHeartbeats >= std::chrono::seconds(1)) {
            lastHeartbeats = now;
            // A seat heartbeats once 5 seconds have passed since it last sent anything.
            for (const std::unique_ptr<Seat>& seat : load.seats)
                if (seat->inPlay && std::chrono::duration<double>(now - seat->lastSent).count() >= 5)
                    send(load, *seat, NetKind::Heartbeat, "");
        }
        // The window opens when every match is in play; latencies and the command count are reset
        // so the ramp-up's traffic is not counted.
        if (!measuring && load.inPlay == o.matches) {
            measuring = true;
            allInPlay = now;
            measureFrom = now;
            load.latencies.clear();
            load.commands = 0;
            std::fprintf(stderr, "vortmark-load: %d matches in play after %.1f s\n", load.inPlay, secondsSince(started));
        }
        const bool done = measuring && secondsSince(measureFrom) >= o.seconds;
        // A run stops too when not every match reached play within 600 seconds, or when more than
        // 100 failures piled up.
        const bool stuck = !measuring && secondsSince(started) > 600;
        if (done || stuck || load.failures > 100) {
            load.io.stop();
            return;
        }
        // The timer and onTick are captured by reference; both live until io.run returns.
        tick.expires_after(std::chrono::milliseconds(5));
        tick.async_wait([&](const asio::error_code&) { onTick(); });
    };
    onTick();
    load.io.run();
    const long after = o.serverPid ? residentKilobytes(o.serverPid) : 0;
    std::printf("{\"matches\":%d,\"in_play\":%d,\"connections\":%d,\"seconds\":%.1f,\"commands\":%zu,"
                "\"latency_ms\":{\"p50\":%.2f,\"p99\":%.2f,\"max\":%.2f},\"server_rss_kb\":{\"before\":%ld,\"after\":%ld},"
                "\"failures\":%d}\n",
                o.matches, load.inPlay, load.connected, measuring ? secondsSince(allInPlay) : 0.0, load.latencies.size(),
                percentile(load.latencies, 0.5), percentile(load.latencies, 0.99), percentile(load.latencies, 1.0), before,
                after, load.failures);
    if (load.failures > 0) std::fprintf(stderr, "vortmark-load: first failure: %s\n", load.firstFailure.c_str());
    // Exit 0 only when every match reached play and nothing failed.
    return load.inPlay == o.matches && load.failures == 0 ? 0 : 1;
}

// Stored correspondence matches under way, their deadlines days ahead.
int fill(const Options& o) {
    std::string header, error;
    if (!matchHeader(o.gameDir, "02_outpost", header, error)) {
        std::cerr << "vortmark-load: " << error << "\n";
        return 2;
    }
    std::unique_ptr<MatchStore> store = openSqliteStore(o.dataDir + "/vortmark.sqlite", error);
    if (!store) {
        std::cerr << "vortmark-load: " << error << "\n";
        return 2;
    }
    // A seat's deadline, in milliseconds since the epoch, seven days from now.
    const int64_t later = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count() + 7LL * 86400 * 1000;
    for (int i = 0; i < o.matches; ++i) {
        StoredPlayer a{0, "stored" + std::to_string(2 * i), "", kFirstRating, 0};
        StoredPlayer b{0, "stored" + std::to_string(2 * i + 1), "", kFirstRating, 0};
        a.publicKey = hashText(static_cast<uint64_t>(2 * i)) + std::string(48, 'a');
        b.publicKey = hashText(static_cast<uint64_t>(2 * i + 1)) + std::string(48, 'b');
        StoredMatch m;
        char code[16];
        std::snprintf(code, sizeof code, "FILL%08d", i);
        m.code = code;
        m.days = 3;
        m.header = header;
        m.opened = 1;
        // The ids of a and b are read back after addPlayer and used to seat them.
        if (!store->addPlayer(a) || !store->addPlayer(b)) break;
        // The opener takes seat 0 with the match; seatPlayer then puts the second player in seat 1
        // with the deadline.
        m.seats = {a.id, 0};
        if (!store->addMatch(m) || !store->seatPlayer(m.id, 1, b.id, Human, later)) {
            std::cerr << "vortmark-load: " << store->lastError() << "\n";
            return 2;
        }
    }
    std::printf("{\"stored_matches\":%d}\n", o.matches);
    return 0;
}

// The whole text must parse and be non-negative: "3x" and "-1" fail. Integer options pass through
// double and are truncated, so "--matches 2.5" gives 2.
bool number(const std::string& text, double& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    if (args.empty() || (args[0] != "play" && args[0] != "fill")) {
        std::cerr << "usage: vortmark-load play --server HOST:PORT --game DIR --matches N [--first K] [--seconds S]\n"
                     "                          [--every SECONDS] [--ramp PER_SECOND] [--server-pid PID]\n"
                     "       vortmark-load fill --data DIR --game DIR --matches N\n";
        return 2;
    }
    o.mode = args[0];
    // Options come as name-value pairs; a name with no value after it stops the program.
    for (size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::cerr << "vortmark-load: " << args[i] << " needs a value\n";
            return 2;
        }
        const std::string& a = args[i];
        const std::string& v = args[i + 1];
        double n = 0;
        if (a == "--server") {
            // The host is the text before the last colon, the port the number after it.
            const size_t colon = v.rfind(':');
            o.host = v.substr(0, colon);
            o.port = std::atoi(v.c_str() + colon + 1);
        } else if (a == "--game") {
            o.gameDir = v;
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (number(v, n) && a == "--matches") o.matches = static_cast<int>(n);
        else if (number(v, n) && a == "--first") o.first = static_cast<int>(n);
        else if (number(v, n) && a == "--seconds") o.seconds = n;
        else if (number(v, n) && a == "--every") o.every = n;
        else if (number(v, n) && a == "--ramp") o.ramp = n;
        else if (number(v, n) && a == "--server-pid") o.serverPid = static_cast<int>(n);
        else {
            std::cerr << "vortmark-load: unknown option or bad value: " << a << " " << v << "\n";
            return 2;
        }
    }
    if (sodium_init() < 0) return 2;
    return o.mode == "play" ? play(o) : fill(o);
}
