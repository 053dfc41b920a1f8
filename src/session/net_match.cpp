#include "session/net_match.h"
#include "platform/catalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "session/match_session.h"
#include "session/replay_position.h"
#include "config/save_file.h"
#include "data/match_setup.h"
#include "session/net_message.h"
#include "rules/state_hash.h"

namespace {

using Clock = NetMatch::Clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The gate's clock: seconds since the first call.
double gateNow() {
    static const Clock::time_point epoch = Clock::now();
    return secondsSince(epoch);
}

// Accepted in one frame at most: a flood of connections costs a frame a bounded time, the rest wait
// in the system's queue for the next.
constexpr int kAcceptsPerFrame = 64;

void send(NetMatch& net, NetKind kind, const std::string& body) {
    if (!net.connected) return;
    netSend(net.link, frameMessage(kind, body));
    net.lastSent = Clock::now();
}

// A stranger turned away is told why over the next frames, at most a second; with many being told
// already, the newest is closed without a word.
void turnAway(NetMatch& net, NetLink& link, const std::string& reason) {
    if (net.closing.size() >= kNetClosingMost) {
        netClose(link);
        return;
    }
    netSend(link, frameMessage(NetKind::Refused, reason));
    net.closing.push_back(NetMatch::Closing{link, Clock::now() + std::chrono::seconds(1)});
}

void finishClosing(NetMatch& net) {
    for (size_t i = 0; i < net.closing.size();) {
        NetMatch::Closing& c = net.closing[i];
        std::string ignored, error;
        const NetStatus status = netPoll(c.link, ignored, error);
        if (status == NetStatus::Closed || netPending(c.link) == 0 || Clock::now() > c.until) {
            netClose(c.link);
            net.closing.erase(net.closing.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void dropLink(NetMatch& net) {
    netClose(net.link);
    net.connected = false;
    net.lostAt = Clock::now();
}

std::string helloRefusal(const MatchSession& match, NetMatch& net, const NetHello& hello, const std::string& address) {
    if (hello.protocol != kNetProtocol)
        return tr("プログラムの版が違います（ホスト ") + std::to_string(kNetProtocol) + tr("、参加側 ") +
               std::to_string(hello.protocol) + tr("）");
    if (hello.tablesHash != tablesHash(match.unitTypes, match.terrainTypes)) return tr("ルール表が違います");
    if (!sameJoinCode(hello.code, net.code)) {
        countWrongCode(net.gate, address, gateNow());
        return tr("参加コードが違います");
    }
    if (!playableOverTheWire(hello.playerType)) return tr("この種類のプレイヤーはネット対戦の相手の側を受け持てません");
    if (net.connected) return tr("すでに対戦中です");
    return "";
}

// Commands of the other side that came over the link and wait to be played.
size_t queuedCommands(const NetMatch& net) {
    const size_t played = std::max(net.feed.next, net.welcomeItems);
    return net.record.items.size() > played ? net.record.items.size() - played : 0;
}

bool positionsAgree(const MatchSession& match, NetMatch& net, std::string& error) {
    const std::vector<ReplayItem>& theirs = net.order.hashes;
    while (net.hashesChecked < theirs.size() && net.hashesChecked < match.turnHashes.size()) {
        const ReplayItem& mark = theirs[net.hashesChecked];
        if (mark.hash != match.turnHashes[net.hashesChecked]) {
            net.stop = NetStop::Mismatch;
            error = std::to_string(mark.day) + tr("日目 side ") + std::to_string(mark.side) +
                    tr(" のターンの終わりの局面が相手と違います");
            return false;
        }
        ++net.hashesChecked;
    }
    return true;
}

bool matchOver(const MatchSession& match) { return match.players[0].mode == Victory || match.players[1].mode == Victory; }

// The record so far goes to a joiner that just came in, once the other side is between two of its
// commands (a command half played is in no record yet).
void welcomeWhenReady(MatchSession& match, NetMatch& net) {
    if (!net.welcomeDue || !match.recorder.recording || !net.connected) return;
    const Player& remote = match.players[static_cast<size_t>(net.remoteSide)];
    if (match.currentSide == net.remoteSide && remote.mode != SelectNext && remote.mode != Victory) return;
    const std::string text = recordText(match.recorder);
    if (text.size() > netMessageLimit(static_cast<uint8_t>(NetKind::Welcome))) {
        send(net, NetKind::Refused, tr("対戦の記録が長すぎて送れません"));
        dropLink(net);
        net.welcomeDue = false;
        return;
    }
    send(net, NetKind::Welcome, text);
    net.sent = match.recorder.items.size();
    net.welcomeDue = false;
}

// What this machine's record gained goes to the other: this side's own commands and the mark of
// every turn's end. While there is no link they are passed over; a joiner coming back gets them in
// the record it is welcomed with.
void sendNewItems(const MatchSession& match, NetMatch& net) {
    // A joiner just come in hears nothing before its welcome, which holds all of it.
    if (net.welcomeDue) return;
    const std::vector<ReplayItem>& items = match.recorder.items;
    for (; net.sent < items.size(); ++net.sent) {
        const ReplayItem& item = items[net.sent];
        const bool goes = item.isHash || (item.side == net.localSide && net.sent >= net.liveFrom);
        if (!goes) continue;
        std::string line = itemLine(item);
        line.pop_back();
        send(net, item.isHash ? NetKind::TurnHash : NetKind::Command, line);
    }
}

}  // namespace

bool splitHostPort(const std::string& text, std::string& host, int& port) {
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
    net.localSide = 0;
    net.remoteSide = 1;
    net.order.remoteSide = 1;
    net.underway = true;
    net.code = code;
    return netListen(net.listener, address, port, error);
}

bool netTakeJoiner(const MatchSession& match, NetMatch& net, int* joinerType) {
    finishClosing(net);
    NetLink arrived;
    for (int i = 0; i < kAcceptsPerFrame && netAccept(net.listener, arrived); ++i) {
        const std::string address = netPeerAddress(arrived);
        std::vector<std::string> pending;
        for (const NetMatch::Newcomer& n : net.newcomers) pending.push_back(n.address);
        switch (admitConnection(net.gate, pending, address, gateNow())) {
            case NetAdmission::Admit:
                net.newcomers.push_back(NetMatch::Newcomer{arrived, "", Clock::now(), address});
                break;
            case NetAdmission::Blocked:
                turnAway(net, arrived,
                       trFormat("参加コードの誤りが続きました。%d秒待ってからもう一度参加してください",
                                static_cast<int>(std::ceil(blockedFor(net.gate, address, gateNow())))));
                break;
            default:
                // A crowd at the door: no word, the descriptor back at once.
                netClose(arrived);
                break;
        }
    }
    bool joined = false;
    for (size_t i = 0; i < net.newcomers.size();) {
        NetMatch::Newcomer& n = net.newcomers[i];
        std::string error;
        const NetStatus status = netPoll(n.link, n.inbox, error);
        NetMessage m;
        // Only a hello is taken from a stranger: anything else, or a longer one, is refused before
        // its body is waited for.
        const NetTake take = takeMessage(n.inbox, m, error, kNetPendingKinds);
        bool drop = status == NetStatus::Closed;
        if (take == NetTake::Refused) {
            turnAway(net, n.link, tr("通信が正しくありません"));
            drop = true;
        } else if (take == NetTake::Taken) {
            NetHello hello;
            const std::string why =
                parseHello(m.body, hello) ? helloRefusal(match, net, hello, n.address) : tr("通信が正しくありません");
            if (!why.empty()) {
                std::fprintf(stderr, "vortmark: a joiner was turned away: %s\n", why.c_str());
                turnAway(net, n.link, why);
            } else {
                net.link = n.link;
                net.inbox = n.inbox;
                net.connected = true;
                net.lastHeard = net.lastSent = Clock::now();
                net.order.hashes.clear();
                net.order.hashDue = false;
                net.order.welcomeHashes = 0;
                net.hashesChecked = 0;
                net.welcomeDue = true;
                // Commands of the joiner's last connection not yet begun are dropped: the record it
                // catches up from does not hold them, and it plays on from there.
                if (net.feed.items && net.record.items.size() > net.feed.next) net.record.items.resize(net.feed.next);
                if (joinerType) *joinerType = hello.playerType;
                joined = true;
            }
            drop = true;
        } else if (drop) {
            netClose(n.link);
        } else if (secondsSince(n.opened) > net.handshakeSeconds) {
            turnAway(net, n.link, tr("応答がないので切断しました"));
            drop = true;
        }
        if (drop)
            net.newcomers.erase(net.newcomers.begin() + static_cast<long>(i));
        else
            ++i;
    }
    return joined;
}

void netHostBegin(MatchSession& match, NetMatch& net, int joinerType) {
    match.players[1].type = joinerType;
    net.feed.items = &net.record.items;
    net.feed.types = {match.players[0].type, joinerType};
    net.feed.sides = {false, true};
    net.feed.source = FeedSource::OtherMachine;
    match.feed = &net.feed;
}

bool netJoinConnect(NetMatch& net, const MatchSession& match, const std::string& host, int port, const std::string& code,
                    int playerType, std::string& error) {
    net.localSide = 1;
    net.remoteSide = 0;
    net.order.remoteSide = 0;
    net.code = code;
    if (!netConnect(net.link, host, port, error)) return false;
    net.connected = true;
    net.lostAt = net.lastHeard = net.lastSent = Clock::now();
    const NetHello hello{kNetProtocol, tablesHash(match.unitTypes, match.terrainTypes), code, playerType};
    netSend(net.link, frameMessage(NetKind::Hello, helloBody(hello)));
    return true;
}

NetJoin netJoinPoll(MatchSession& match, NetMatch& net, std::string& error) {
    std::string why;
    const NetStatus status = netPoll(net.link, net.inbox, why);
    NetMessage m;
    NetTake take = takeMessage(net.inbox, m, why, kNetAnswerKinds);
    // A host that is still setting up says it is there.
    while (take == NetTake::Taken && m.kind == NetKind::Heartbeat) take = takeMessage(net.inbox, m, why, kNetAnswerKinds);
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
    if (take != NetTake::Taken || m.kind != NetKind::Welcome) {
        error = tr("ホストから届いた対戦が読めません");
        return NetJoin::Refused;
    }
    return netTakeWelcome(match, net, m.body, error);
}

NetJoin netTakeWelcome(MatchSession& match, NetMatch& net, const std::string& body, std::string& error) {
    std::string why;
    Replay& r = net.record;
    const bool readable = parseReplay(body, r, why) && r.tablesHash == tablesHash(match.unitTypes, match.terrainTypes);
    if (readable && !playableOverTheWire(r.seats[static_cast<size_t>(net.remoteSide)].type)) {
        error = tr("ホストの側のプレイヤーはネット対戦で使えない種類です");
        return NetJoin::Refused;
    }
    // A new match's sides, inputs and pictures, then the host's position and players; this side
    // is played as it was chosen here.
    std::array<ReplaySeat, 2> seats = r.seats;
    seats[static_cast<size_t>(net.localSide)].type = match.players[static_cast<size_t>(net.localSide)].type;
    if (readable) newMatch(match.units, match.map, match.players, match.images, match.inputs);
    if (!readable || !placeReplayPosition(match, r.start, seats)) {
        error = tr("ホストから届いた対戦が読めません");
        return NetJoin::Refused;
    }
    net.order.firstTurn = turnNumber(match.tally.day, match.currentSide);
    if (!takeWelcomeHashes(net.order, r.items, error)) return NetJoin::Refused;
    net.welcomeItems = r.items.size();
    for (int side = 0; side < 2; ++side)
        net.feed.types[static_cast<size_t>(side)] = match.players[static_cast<size_t>(side)].type;
    // The record so far plays both sides until it runs out; then this side is played here, and
    // its commands go to the host from then on.
    net.feed.items = &r.items;
    net.feed.sides = {true, true};
    net.feed.source = FeedSource::OtherMachine;
    net.catchingUp = true;
    net.underway = true;
    net.liveFrom = SIZE_MAX;
    net.lastHeard = Clock::now();
    match.feed = &net.feed;
    match.mapName = r.mapName;
    return NetJoin::Joined;
}

bool netWaitingForPeer(const MatchSession& match, NetMatch& net) {
    if (net.connected || matchOver(match)) return false;
    const Player& remote = match.players[static_cast<size_t>(net.remoteSide)];
    return match.currentSide == net.remoteSide && !net.feed.peek() && remote.mode == SelectNext &&
           match.pace.holdFrames == 0 && !match.pace.turnEndPending;
}

void netService(const MatchSession& match, NetMatch& net) {
    if (!net.connected || !net.underway || net.stop != NetStop::None) return;
    std::string why;
    const size_t before = net.inbox.size();
    const NetStatus status = netPoll(net.link, net.inbox, why);
    int taken = 0;
    std::string fault;
    const NetIntake intake = takePeerMessages(net.order, net.inbox, net.record.items, queuedCommands(net),
                                              match.turnHashes.size(), taken, fault);
    if (intake == NetIntake::Fault) {
        net.stop = NetStop::Mismatch;
        net.stopReason = fault;
        return;
    }
    if (intake == NetIntake::Over) {
        net.stop = NetStop::TimeOut;
        net.stopReason = trFormat("%sの持ち時間が切れました。%sの勝ちです",
                                  match.players[static_cast<size_t>(1 - net.order.overWinner)].name.c_str(),
                                  match.players[static_cast<size_t>(net.order.overWinner)].name.c_str());
        return;
    }
    if (taken > 0 || net.inbox.size() > before) net.lastHeard = Clock::now();
    if (intake == NetIntake::Bye || status == NetStatus::Closed || secondsSince(net.lastHeard) > net.silentSeconds) {
        dropLink(net);
        return;
    }
    if (secondsSince(net.lastSent) >= net.heartbeatSeconds) send(net, NetKind::Heartbeat, "");
}

bool netBetweenFrames(MatchSession& match, NetMatch& net, std::string& error) {
    if (!net.recordBegun && match.recorder.recording) {
        net.recordBegun = true;
        net.order.firstTurn = match.recorder.firstTurn;
    }
    if (net.localSide == 0 && !net.order.viaServer) {
        int joinerType = 0;
        netTakeJoiner(match, net, &joinerType);
    }
    welcomeWhenReady(match, net);
    netService(match, net);
    if (net.stop != NetStop::None) {
        error = net.stopReason;
        return false;
    }
    const bool localIdle = match.currentSide == net.localSide &&
                           match.players[static_cast<size_t>(net.localSide)].mode == SelectNext &&
                           match.pace.holdFrames == 0;
    if (net.catchingUp && !net.feed.peek() && (localIdle || match.currentSide == net.remoteSide)) {
        // Caught up: this side is played here again, and what it does from now on goes out.
        net.catchingUp = false;
        net.feed.sides[static_cast<size_t>(net.localSide)] = false;
        net.liveFrom = match.recorder.items.size();
    }
    if (net.feed.stopped()) {
        net.stop = NetStop::Mismatch;
        error = tr("不正な操作を受け取りました（") + std::to_string(net.feed.refusedDay) + tr("日目: ") + net.feed.refusal + tr("）");
        return false;
    }
    if (!positionsAgree(match, net, error)) return false;
    sendNewItems(match, net);
    if (net.connected) {
        std::string ignored;
        netPoll(net.link, net.inbox, ignored);
    }
    return true;
}

void netEnd(NetMatch& net) {
    if (net.connected) {
        send(net, NetKind::Bye, "");
        std::string ignored;
        for (int i = 0; i < 200 && netPending(net.link) > 0; ++i) netPoll(net.link, ignored, ignored);
    }
    netClose(net.link);
    for (NetMatch::Newcomer& n : net.newcomers) netClose(n.link);
    net.newcomers.clear();
    for (NetMatch::Closing& c : net.closing) netClose(c.link);
    net.closing.clear();
    netStopListening(net.listener);
    net.connected = false;
}
