/*
 * Runs both ends of a match over the network on one NetMatch. The host listens, answers each new
 * connection's hello in netTakeJoiner and starts with netHostBegin. The joiner sends its hello in
 * netJoinConnect, and when the welcome arrives, netJoinPoll rebuilds the match from it and plays
 * the whole record for both sides. On every frame netBetweenFrames takes joiners, sends an owed
 * welcome, reads the link, queues the remote side's commands and checks the turn hashes. It then
 * forwards the lines this machine's replay file has gained past recordRead; the welcome and those
 * lines wait until recordPath is taken from the game's recorder.
 */
#include "app/net_match.h"
#include "platform/catalog.h"

#include <charconv>
#include <cstdio>

#include "app/game.h"
#include "app/replay_position.h"
#include "config/save_file.h"
#include "data/match_setup.h"
#include "match/net_message.h"
#include "rules/state_hash.h"

namespace {

using Clock = NetMatch::Clock;

// Seconds on the steady clock since t, as a fraction.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Reads from offset to the end of the file in 64 KiB pieces; a file that won't open or seek gives
// an empty string.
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

// Dropped while disconnected; a returning joiner gets what it missed through the welcome, which
// resends the whole record.
void send(NetMatch& net, NetKind kind, const std::string& body) {
    if (net.connected) netSend(net.link, frameMessage(kind, body));
}

// Up to 200 polls while output is pending, so the reason can leave before the link closes.
void refuse(NetLink& link, const std::string& reason) {
    netSend(link, frameMessage(NetKind::Refused, reason));
    std::string ignored, error;
    for (int i = 0; i < 200 && netPending(link) > 0; ++i) netPoll(link, ignored, error);
    netClose(link);
}

// The lines the record gained: this side's commands and every turn's position go to the other
// machine (while it is away they wait in the record for its return).
void sendNewLines(NetMatch& net) {
    // Only whole lines are taken: for "A\nB\nC" the text is cut to "A\nB\n" and recordRead grows
    // by 4, so "C" is read again next time.
    std::string text = readFrom(net.recordPath, net.recordRead);
    const size_t whole = text.rfind('\n');
    if (whole == std::string::npos) return;
    text.resize(whole + 1);
    net.recordRead += static_cast<long>(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ReplayItem item;
        if (!parseItemLine(line, item)) continue;
        // Hashes go out for every turn; commands go out only for sides other than the remote one,
        // so the other machine's own moves are not echoed back.
        if (item.isHash) {
            send(net, NetKind::TurnHash, line);
        } else if (item.side != net.remoteSide) {
            // These are this side's commands that were already in the welcome record, so the host
            // gets them once.
            if (net.localLinesToSkip > 0)
                --net.localLinesToSkip;
            else
                send(net, NetKind::Command, line);
        }
    }
}

// The whole match so far, as the record stands.
void sendWelcome(NetMatch& net) {
    // The record up to its last newline; recordRead is set there, so sendNewLines then sends only
    // what comes later.
    std::string text = readFrom(net.recordPath, 0);
    const size_t whole = text.rfind('\n');
    text.resize(whole == std::string::npos ? 0 : whole + 1);
    net.recordRead = static_cast<long>(text.size());
    send(net, NetKind::Welcome, text);
    net.welcomeDue = false;
}

// Checks run in order (protocol, tables, code, an existing joiner); an empty result accepts the
// hello.
std::string helloRefusal(const Game& game, const NetMatch& net, const NetHello& hello) {
    if (hello.protocol != kNetProtocol)
        return tr("プログラムの版が違います（ホスト ") + std::to_string(kNetProtocol) + tr("、参加側 ") +
               std::to_string(hello.protocol) + tr("）");
    if (hello.tablesHash != tablesHash(game.unitTypes, game.terrainTypes)) return tr("ルール表が違います");
    if (hello.code != net.code) return tr("参加コードが違います");
    if (net.connected) return tr("すでに対戦中です");
    return "";
}

// What came from the other machine: commands to play, positions to compare.
bool takeMessages(NetMatch& net, std::string& error) {
    // Takes messages until none is complete.
    for (;;) {
        NetMessage m;
        std::string why;
        const NetTake take = takeMessage(net.inbox, m, why);
        if (take == NetTake::Incomplete) return true;
        ReplayItem item;
        // Only the remote side's commands are played; while catching up they wait in held so they
        // run after the record.
        if (take == NetTake::Taken && m.kind == NetKind::Command && parseCommandBody(m.body, item) &&
            item.side == net.remoteSide) {
            (net.catchingUp ? net.held : net.record.items).push_back(item);
        } else if (take == NetTake::Taken && m.kind == NetKind::TurnHash && parseTurnHashBody(m.body, item)) {
            net.peerHashes.push_back(item);
        } else if (take == NetTake::Taken && m.kind == NetKind::Bye) {
            // A Bye only marks the link lost with its time; the match itself does not stop.
            net.connected = false;
            net.lostAt = Clock::now();
            return true;
        } else {
            // Any other message, a refused frame or a body that won't parse stops the match.
            net.stop = NetStop::Mismatch;
            error = tr("不正な操作を受け取りました");
            return false;
        }
    }
}

bool positionsAgree(const Game& game, NetMatch& net, std::string& error) {
    // Turns are compared by index up to the shorter list; hashesChecked carries progress across
    // frames, so each turn is compared once.
    while (net.hashesChecked < net.peerHashes.size() && net.hashesChecked < game.turnHashes.size()) {
        const ReplayItem& theirs = net.peerHashes[net.hashesChecked];
        if (theirs.hash != game.turnHashes[net.hashesChecked]) {
            net.stop = NetStop::Mismatch;
            error = std::to_string(theirs.day) + tr("日目 side ") + std::to_string(theirs.side) +
                    tr(" のターンの終わりの局面が相手と違います");
            return false;
        }
        ++net.hashesChecked;
    }
    return true;
}

bool matchOver(const Game& game) { return game.players[0].mode == Victory || game.players[1].mode == Victory; }

}  // namespace

bool splitHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so the host may hold colons: "h:47100" gives "h" and 47100, while
    // ":80", "h:", "h:8x" and "h:0" all fail.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    const std::string digits = text.substr(colon + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535) return false;
    host = text.substr(0, colon);
    return true;
}

bool netHostListen(NetMatch& net, const std::string& address, int port, const std::string& code,
                   std::string& error) {
    // The host always plays side 0.
    net.localSide = 0;
    net.remoteSide = 1;
    net.code = code;
    return netListen(net.listener, address, port, error);
}

bool netTakeJoiner(const Game& game, NetMatch& net, int* joinerType) {
    // Every pending connection is accepted and stamped, which starts its handshake timer.
    NetLink arrived;
    while (netAccept(net.listener, arrived)) net.newcomers.push_back(NetMatch::Newcomer{arrived, "", Clock::now()});
    bool joined = false;
    for (size_t i = 0; i < net.newcomers.size();) {
        NetMatch::Newcomer& n = net.newcomers[i];
        std::string error;
        // Each newcomer is polled and at most one of its messages is taken per call.
        const NetStatus status = netPoll(n.link, n.inbox, error);
        NetMessage m;
        const NetTake take = takeMessage(n.inbox, m, error);
        // A newcomer that closed is dropped without a refusal.
        bool drop = status == NetStatus::Closed;
        if (take == NetTake::Refused) {
            refuse(n.link, tr("通信が正しくありません"));
            drop = true;
        } else if (take == NetTake::Taken) {
            NetHello hello;
            const std::string why = m.kind != NetKind::Hello || !parseHello(m.body, hello)
                                        ? tr("通信が正しくありません")
                                        : helloRefusal(game, net, hello);
            if (!why.empty()) {
                std::fprintf(stderr, "vortmark: a joiner was turned away: %s\n", why.c_str());
                refuse(n.link, why);
            } else {
                // The accepted link and its inbox move to net; hashes restart from turn 0 for the
                // other machine's fresh replay, and the welcome is owed.
                net.link = n.link;
                net.inbox = n.inbox;
                net.connected = true;
                net.peerHashes.clear();
                net.hashesChecked = 0;
                net.welcomeDue = true;
                // A second hello in the same call is refused by helloRefusal, because connected is
                // already true.
                if (joinerType) *joinerType = hello.playerType;
                joined = true;
            }
            // Whether accepted or refused, a newcomer that said hello leaves the list; an accepted
            // link now lives in net.link.
            drop = true;
        } else if (secondsSince(n.opened) > net.handshakeSeconds) {
            refuse(n.link, tr("応答がないので切断しました"));
            drop = true;
        }
        // i is not advanced after an erase, so the next newcomer is not skipped.
        if (drop)
            net.newcomers.erase(net.newcomers.begin() + static_cast<long>(i));
        else
            ++i;
    }
    return joined;
}

void netHostBegin(Game& game, NetMatch& net, int joinerType) {
    // Side 1 takes the joiner's player type and is fed from record.items, which holds the remote
    // commands; side 0 is played here.
    game.players[1].type = joinerType;
    net.feed.items = &net.record.items;
    net.feed.types = {game.players[0].type, joinerType};
    net.feed.sides = {false, true};
    net.feed.watching = false;
    game.feed = &net.feed;
    game.scene = Scene::Match;
}

bool netJoinConnect(NetMatch& net, const Game& game, const std::string& host, int port, const std::string& code,
                    int playerType, std::string& error) {
    net.localSide = 1;
    net.remoteSide = 0;
    net.code = code;
    // The joiner always plays side 1.
    if (!netConnect(net.link, host, port, error)) return false;
    net.connected = true;
    net.lostAt = Clock::now();
    const NetHello hello{kNetProtocol, tablesHash(game.unitTypes, game.terrainTypes), code, playerType};
    netSend(net.link, frameMessage(NetKind::Hello, helloBody(hello)));
    return true;
}

NetJoin netJoinPoll(Game& game, NetMatch& net, std::string& error) {
    std::string why;
    const NetStatus status = netPoll(net.link, net.inbox, why);
    NetMessage m;
    const NetTake take = takeMessage(net.inbox, m, why);
    // The host not having answered yet means waiting, unless the link has closed; then the poll's
    // reason or a default is given.
    if (take == NetTake::Incomplete) {
        if (status != NetStatus::Closed) return NetJoin::Waiting;
        error = why.empty() ? tr("ホストが応答しません") : why;
        return NetJoin::Refused;
    }
    std::string reason;
    if (take == NetTake::Taken && m.kind == NetKind::Refused) {
        error = parseRefusedBody(m.body, reason) ? reason : tr("ホストに断られました");
        return NetJoin::Refused;
    }
    Replay& r = net.record;
    // The welcome must parse and carry the same tables hash as this machine.
    const bool readable = take == NetTake::Taken && m.kind == NetKind::Welcome && parseReplay(m.body, r, why) &&
                          r.tablesHash == tablesHash(game.unitTypes, game.terrainTypes);
    // A new match's sides, inputs and pictures, then the host's position and players; this side
    // is played as it was chosen here.
    std::array<ReplaySeat, 2> seats = r.seats;
    seats[static_cast<size_t>(net.localSide)].type = game.players[static_cast<size_t>(net.localSide)].type;
    if (readable) newMatch(game.units, game.map, game.players, game.images, game.inputs);
    if (!readable || !placeReplayPosition(game, r.start, seats)) {
        error = tr("ホストから届いた対戦が読めません");
        return NetJoin::Refused;
    }
    for (int side = 0; side < 2; ++side)
        net.feed.types[static_cast<size_t>(side)] = game.players[static_cast<size_t>(side)].type;
    // The record so far plays both sides until it runs out; then this side is played here.
    for (const ReplayItem& item : r.items) {
        if (item.isHash)
            net.peerHashes.push_back(item);
        else if (item.side == net.localSide)
            ++net.localLinesToSkip;
    }
    // r is net.record, so both sides are fed from the welcome record while catching up.
    net.feed.items = &r.items;
    net.feed.sides = {true, true};
    net.feed.watching = false;
    net.catchingUp = true;
    game.feed = &net.feed;
    game.mapName = r.mapName;
    game.scene = Scene::Match;
    return NetJoin::Joined;
}

bool netWaitingForPeer(const Game& game, NetMatch& net) {
    // Waiting only while disconnected, on the remote side's turn with nothing queued, with the
    // remote player idle and no hold or pending turn end.
    if (net.connected || matchOver(game)) return false;
    const Player& remote = game.players[static_cast<size_t>(net.remoteSide)];
    return game.currentSide == net.remoteSide && !net.feed.peek() && remote.mode == SelectNext &&
           game.pace.holdFrames == 0 && !game.pace.turnEndPending;
}

bool netBetweenFrames(Game& game, NetMatch& net, std::string& error) {
    // The replay path is taken once the recorder has one.
    if (net.recordPath.empty()) net.recordPath = game.recorder.path;
    if (net.localSide == 0) {
        int joinerType = 0;
        // The host takes joiners on every frame, so a joiner that returns gets the welcome again.
        if (netTakeJoiner(game, net, &joinerType)) net.welcomeDue = true;
    }
    if (net.welcomeDue && !net.recordPath.empty()) sendWelcome(net);
    if (net.connected) {
        std::string why;
        // A closed link marks the time it was lost; the messages already in the inbox are still
        // taken.
        if (netPoll(net.link, net.inbox, why) == NetStatus::Closed) {
            net.connected = false;
            net.lostAt = Clock::now();
        }
        if (!takeMessages(net, error)) return false;
    }
    const bool localIdle = game.currentSide == net.localSide &&
                           game.players[static_cast<size_t>(net.localSide)].mode == SelectNext &&
                           game.pace.holdFrames == 0;
    // Catching up ends when the record runs out and either this side is idle at SelectNext with no
    // hold or the remote side is to move.
    if (net.catchingUp && !net.feed.peek() && (localIdle || game.currentSide == net.remoteSide)) {
        // Caught up: this side is played here again; the other machine's moves that came
        // meanwhile queue behind the record.
        net.catchingUp = false;
        net.feed.sides[static_cast<size_t>(net.localSide)] = false;
        for (const ReplayItem& item : net.held) net.record.items.push_back(item);
        net.held.clear();
    }
    // A command the feed refused stops the match with its day and reason.
    if (net.feed.stopped()) {
        net.stop = NetStop::Mismatch;
        error = tr("不正な操作を受け取りました（") + std::to_string(net.feed.refusedDay) + tr("日目: ") + net.feed.refusal + tr("）");
        return false;
    }
    if (!positionsAgree(game, net, error)) return false;
    if (!net.recordPath.empty()) sendNewLines(net);
    if (net.connected) {
        std::string ignored;
        netPoll(net.link, net.inbox, ignored);
    }
    return true;
}

void netEnd(NetMatch& net) {
    // Bye is sent only while connected, with up to 200 polls to let pending output go.
    if (net.connected) {
        send(net, NetKind::Bye, "");
        std::string ignored;
        for (int i = 0; i < 200 && netPending(net.link) > 0; ++i) netPoll(net.link, ignored, ignored);
    }
    netClose(net.link);
    // Newcomers and the listener are closed too, so one call ends both host and joiner.
    for (NetMatch::Newcomer& n : net.newcomers) netClose(n.link);
    net.newcomers.clear();
    netStopListening(net.listener);
    net.connected = false;
}
