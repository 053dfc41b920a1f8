#include "sim_network.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "app/scene_loop.h"
#include "match/net_message.h"
#include "platform/net_link.h"
#include "rules/state_hash.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A connection that has not yet said who it is.
struct Newcomer {
    NetLink link;
    std::string inbox;
    Clock::time_point opened;
};

struct Session {
    const NetSimOptions& options;
    int remoteSide = 1;
    NetListener listener;
    std::vector<Newcomer> newcomers;
    NetLink link;
    bool connected = false;
    Clock::time_point lostAt;
    std::string inbox;

    // The match as this machine records it; what the other machine does not have yet is sent
    // from it line by line, and a joiner that comes back gets all of it.
    std::string recordPath;
    long recordRead = 0;
    size_t localLinesToSkip = 0;  // the joiner's own commands the host already has

    ReplayCheck played;                // the commands played from elsewhere, fed to the executor
    std::vector<ReplayItem> held;      // commands that came while the joiner caught up
    bool catchingUp = false;
    std::vector<ReplayItem> peerHashes;  // the positions the other machine reports, turn by turn
    size_t hashesChecked = 0;

    Clock::time_point started = Clock::now();
    long frames = 0;
    int status = 0;
    bool ended = false;  // the match is over here: nothing more needs the other machine
};

std::string readFrom(const std::string& path, long offset) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    if (std::fseek(f, offset, SEEK_SET) == 0) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    }
    std::fclose(f);
    return text;
}

void send(Session& s, NetKind kind, const std::string& body) {
    if (s.connected) netSend(s.link, frameMessage(kind, body));
}

// The lines the record gained: this side's commands and every turn's position go to the other
// machine (while it is away they wait in the record for its return).
void sendNewLines(Session& s) {
    std::string text = readFrom(s.recordPath, s.recordRead);
    const size_t whole = text.rfind('\n');
    if (whole == std::string::npos) return;
    text.resize(whole + 1);
    s.recordRead += static_cast<long>(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ReplayItem item;
        if (!parseItemLine(line, item)) continue;
        if (item.isHash) {
            send(s, NetKind::TurnHash, line);
        } else if (item.side != s.remoteSide) {
            if (s.localLinesToSkip > 0)
                --s.localLinesToSkip;
            else
                send(s, NetKind::Command, line);
        }
    }
}

bool refuse(NetLink& link, const std::string& reason) {
    netSend(link, frameMessage(NetKind::Refused, reason));
    std::string ignored, error;
    for (int i = 0; i < 200 && netPending(link) > 0; ++i) netPoll(link, ignored, error);
    netClose(link);
    return false;
}


std::string checkHello(const Game& game, const Session& s, const NetHello& hello) {
    if (hello.protocol != kNetProtocol)
        return "プログラムの版が違います（ホスト " + std::to_string(kNetProtocol) + "、参加側 " +
               std::to_string(hello.protocol) + "）";
    if (hello.tablesHash != tablesHash(game.unitTypes, game.terrainTypes)) return "ルール表が違います";
    if (hello.code != s.options.code) return "参加コードが違います";
    if (s.connected) return "すでに対戦中です";
    return "";
}

// Newcomers on the host: a hello with the right code, version and tables becomes the link of the
// match; anything else is told why and closed, and the host goes on waiting.
// True when a joiner was taken in (first words: hello).
bool takeNewcomers(Game& game, Session& s, NetHello* taken) {
    NetLink arrived;
    while (netAccept(s.listener, arrived)) s.newcomers.push_back(Newcomer{arrived, "", Clock::now()});
    bool joined = false;
    for (size_t i = 0; i < s.newcomers.size();) {
        Newcomer& n = s.newcomers[i];
        std::string error;
        const NetStatus status = netPoll(n.link, n.inbox, error);
        NetMessage m;
        const NetTake take = takeMessage(n.inbox, m, error);
        bool drop = status == NetStatus::Closed;
        if (take == NetTake::Refused) {
            refuse(n.link, "通信が正しくありません");
            drop = true;
        } else if (take == NetTake::Taken) {
            NetHello hello;
            const std::string why =
                m.kind != NetKind::Hello || !parseHello(m.body, hello) ? "通信が正しくありません" : checkHello(game, s, hello);
            if (!why.empty()) {
                std::fprintf(stderr, "vortmark-sim: a joiner was turned away: %s\n", why.c_str());
                refuse(n.link, why);
            } else {
                s.link = n.link;
                s.inbox = n.inbox;
                s.connected = true;
                s.peerHashes.clear();
                s.hashesChecked = 0;
                if (taken) *taken = hello;
                joined = true;
            }
            drop = true;
        } else if (secondsSince(n.opened) > s.options.handshakeSeconds) {
            refuse(n.link, "応答がないので切断しました");
            drop = true;
        }
        if (drop)
            s.newcomers.erase(s.newcomers.begin() + static_cast<long>(i));
        else
            ++i;
    }
    return joined;
}

// Sends the joiner the whole match so far: the record as it stands.
void sendWelcome(Session& s) {
    std::string text = readFrom(s.recordPath, 0);
    const size_t whole = text.rfind('\n');
    text.resize(whole == std::string::npos ? 0 : whole + 1);
    s.recordRead = static_cast<long>(text.size());
    send(s, NetKind::Welcome, text);
}

// What came from the other machine: commands to play, positions to compare. False (with the
// status set) on anything that is not ours.
bool takeMessages(Session& s, std::string& error) {
    for (;;) {
        NetMessage m;
        const NetTake take = takeMessage(s.inbox, m, error);
        if (take == NetTake::Incomplete) return true;
        if (take == NetTake::Refused) {
            s.status = kNetMismatch;
            error = "不正な操作を受け取りました（" + error + "）";
            return false;
        }
        ReplayItem item;
        if (m.kind == NetKind::Command && parseCommandBody(m.body, item) && item.side == s.remoteSide) {
            (s.catchingUp ? s.held : s.played.replay.items).push_back(item);
        } else if (m.kind == NetKind::TurnHash && parseTurnHashBody(m.body, item)) {
            s.peerHashes.push_back(item);
        } else if (m.kind == NetKind::Bye) {
            s.connected = false;
            s.lostAt = Clock::now();
            return true;
        } else {
            s.status = kNetMismatch;
            error = "不正な操作を受け取りました";
            return false;
        }
    }
}

bool positionsAgree(const Game& game, Session& s, std::string& error) {
    while (s.hashesChecked < s.peerHashes.size() && s.hashesChecked < game.turnHashes.size()) {
        const ReplayItem& theirs = s.peerHashes[s.hashesChecked];
        if (theirs.hash != game.turnHashes[s.hashesChecked]) {
            s.status = kNetMismatch;
            error = "day " + std::to_string(theirs.day) + " side " + std::to_string(theirs.side) +
                    ": the position differs from the other machine's at the end of the turn";
            return false;
        }
        ++s.hashesChecked;
    }
    return true;
}

bool matchOver(const Game& game) {
    return game.players[0].mode == Victory || game.players[1].mode == Victory;
}

// Everything between two frames: the link, the other machine's moves and positions, the pace.
bool betweenFrames(Game& game, Session& s, std::string& error) {
    const bool hosting = s.options.localSide == 0;
    if (hosting) takeNewcomers(game, s, nullptr) ? sendWelcome(s) : void();
    if (s.connected) {
        std::string why;
        if (netPoll(s.link, s.inbox, why) == NetStatus::Closed) {
            s.connected = false;
            s.lostAt = Clock::now();
        }
        if (!takeMessages(s, error)) return false;
    }
    const bool localIdle = game.currentSide == s.options.localSide &&
                           game.players[static_cast<size_t>(s.options.localSide)].mode == SelectNext &&
                           game.pace.holdFrames == 0;
    if (s.catchingUp && !s.played.feed.peek() && (localIdle || game.currentSide == s.remoteSide)) {
        // Caught up: this side is played here again, the other machine's moves that came meanwhile
        // queue behind the record.
        s.catchingUp = false;
        s.played.feed.sides[static_cast<size_t>(s.options.localSide)] = false;
        for (const ReplayItem& item : s.held) s.played.replay.items.push_back(item);
        s.held.clear();
    }
    if (s.played.feed.stopped()) {
        s.status = kNetMismatch;
        error = "不正な操作を受け取りました（day " + std::to_string(s.played.feed.refusedDay) + " side " +
                std::to_string(s.played.feed.refusedSide) + ": " + s.played.feed.refusal + "）";
        return false;
    }
    if (!positionsAgree(game, s, error)) return false;
    sendNewLines(s);
    if (s.connected) {
        std::string ignored;
        netPoll(s.link, s.inbox, ignored);
    }
    if (!s.connected && !matchOver(game)) {
        // The other side's turn with nothing more of it to play: only the other machine can go on.
        const Player& remote = game.players[static_cast<size_t>(s.remoteSide)];
        const bool waiting = game.currentSide == s.remoteSide && !s.played.feed.peek() && remote.mode == SelectNext &&
                             game.pace.holdFrames == 0 && !game.pace.turnEndPending;
        if (hosting && waiting && secondsSince(s.lostAt) > s.options.waitSeconds) {
            s.status = kNetGone;
            error = "the joiner stayed away longer than the wait";
            return false;
        }
        if (!hosting && waiting) {
            s.status = kNetGone;
            error = "the host is gone";
            return false;
        }
    }
    ++s.frames;
    if (s.options.fps > 0) {
        const auto due = s.started + std::chrono::duration<double>(static_cast<double>(s.frames) / s.options.fps);
        std::this_thread::sleep_until(std::chrono::time_point_cast<Clock::duration>(due));
    }
    return true;
}

std::string recordPathFor(const NetSimOptions& options, const char* role) {
    if (!options.recordPath.empty()) return options.recordPath;
    std::error_code ec;
    return (std::filesystem::temp_directory_path(ec) /
            ("vortmark-net-" + std::string(role) + "-" + std::to_string(::getpid()) + ".vmr"))
        .string();
}

int play(Game& game, Session& s, const std::string& name, const MatchLimits& limits, MatchResult& result,
         std::string& error) {
    MatchLimits withLink = limits;
    withLink.beforeFrame = [&s](Game& g, std::string& why) { return betweenFrames(g, s, why); };
    const bool finished = playMatch(game, name, withLink, result, error, nullptr);
    if (s.connected) {
        send(s, NetKind::Bye, "");
        std::string ignored;
        for (int i = 0; i < 200 && netPending(s.link) > 0; ++i) netPoll(s.link, ignored, ignored);
        netClose(s.link);
    }
    if (s.options.recordPath.empty()) std::remove(s.recordPath.c_str());
    if (!finished) return s.status != 0 ? s.status : 1;
    return 0;
}

}  // namespace

int hostNetworkMatch(Game& game, const std::string& name, const NetSimOptions& options, const MatchLimits& limits,
                     MatchResult& result, std::string& error) {
    Session s{options};
    s.remoteSide = 1;
    if (!netListen(s.listener, options.listenAddress, options.port, error)) return 2;
    std::fprintf(stderr, "vortmark-sim: listening on port %d\n", netPort(s.listener));
    std::fflush(stderr);
    // The match begins when the joiner is in: its player decides what the rules allow its side.
    NetHello hello;
    const Clock::time_point since = Clock::now();
    while (!takeNewcomers(game, s, &hello)) {
        if (secondsSince(since) > options.waitSeconds) {
            error = "no joiner came";
            return kNetGone;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Player& remote = game.players[1];
    remote.type = hello.playerType;
    s.played.feed.items = &s.played.replay.items;
    s.played.feed.types = {game.players[0].type, remote.type};
    s.played.feed.sides = {false, true};
    game.feed = &s.played.feed;
    s.recordPath = recordPathFor(options, "host");
    game.mapName = name;
    beginMatchRecord(game, s.recordPath);
    if (game.recorder.path.empty()) {
        error = "cannot write " + s.recordPath;
        return 2;
    }
    sendWelcome(s);
    return play(game, s, name, limits, result, error);
}

int joinNetworkMatch(Game& game, const NetSimOptions& options, const MatchLimits& limits, MatchResult& result,
                     std::string& error) {
    Session s{options};
    s.remoteSide = 0;
    if (!netConnect(s.link, options.host, options.port, error)) return 2;
    s.connected = true;
    NetHello hello{kNetProtocol, tablesHash(game.unitTypes, game.terrainTypes), options.code, options.localType};
    netSend(s.link, frameMessage(NetKind::Hello, helloBody(hello)));
    const Clock::time_point since = Clock::now();
    NetMessage m;
    for (;;) {
        std::string why;
        const NetStatus status = netPoll(s.link, s.inbox, why);
        const NetTake take = takeMessage(s.inbox, m, why);
        if (take == NetTake::Taken) break;
        if (take == NetTake::Refused || status == NetStatus::Closed) {
            error = "the host could not be joined: " + why;
            return 2;
        }
        if (secondsSince(since) > options.waitSeconds) {
            error = "the host did not answer";
            return kNetGone;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string reason;
    if (m.kind == NetKind::Refused) {
        error = "the host turned this joiner away: " + (parseRefusedBody(m.body, reason) ? reason : "?");
        return 2;
    }
    if (m.kind != NetKind::Welcome || !parseReplay(m.body, s.played.replay, error)) {
        error = "the host's match cannot be read: " + error;
        return 2;
    }
    if (!setUpReplay(game, s.played, error)) return 2;
    // The record so far: both sides are played from it until it runs out, then this side is ours.
    for (const ReplayItem& item : s.played.replay.items) {
        if (item.isHash)
            s.peerHashes.push_back(item);
        else if (item.side == options.localSide)
            ++s.localLinesToSkip;
    }
    game.players[static_cast<size_t>(options.localSide)].type = options.localType;
    s.played.feed.types[static_cast<size_t>(options.localSide)] = options.localType;
    s.catchingUp = true;
    s.recordPath = recordPathFor(options, "join");
    beginMatchRecord(game, s.recordPath);
    if (game.recorder.path.empty()) {
        error = "cannot write " + s.recordPath;
        return 2;
    }
    return play(game, s, s.played.replay.mapName, limits, result, error);
}
