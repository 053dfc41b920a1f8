// A match over the network, the same in the window and in vortmark-sim: this machine plays one
// side, the other machine's commands are fed to the same executor with a person's allowance, and
// every turn's position is compared with the one the other machine reports. What this side does
// goes out from the match's record in memory, so a joiner that comes back gets the whole record
// and catches up from it.
//
// The other machine is a stranger until it proves otherwise: a host keeps few connections waiting
// and each wrong code from an address costs it longer (match/net_gate.h); what a connected peer
// sends is held to the match's order and to a turn's worth (match/net_peer.h); a link silent for
// silentSeconds is a dropped one, and both sides send a heartbeat while they have nothing else
// to say.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "session/net_gate.h"
#include "session/net_peer.h"
#include "session/replay_file.h"
#include "match/replay_turn.h"
#include "platform/net_link.h"

struct MatchSession;

constexpr int kNetDefaultPort = 47100;
// A link that brings nothing for this long is a dropped link; a side says something at least
// every kNetHeartbeatSeconds.
constexpr double kNetSilentSeconds = 30;
constexpr double kNetHeartbeatSeconds = 5;
// A new connection says who it is within this.
constexpr double kNetHandshakeSeconds = 5;
// Strangers being told why they are turned away, at most, each for at most a second.
constexpr size_t kNetClosingMost = 8;

// Why a match over the network stopped: the positions differ or the other machine sent what the
// rules or the protocol refuse (Mismatch), or the other machine is gone (Gone).
// On a match server, the server may also end the match by the clock (TimeOut: a side's time to
// move ran out).
enum class NetStop { None, Mismatch, Gone, TimeOut };

struct NetMatch {
    using Clock = std::chrono::steady_clock;
    struct Newcomer {
        NetLink link;
        std::string inbox;
        Clock::time_point opened;
        std::string address;
    };
    struct Closing {
        NetLink link;
        Clock::time_point until;
    };

    int localSide = 0;  // 0 hosts, 1 joins
    int remoteSide = 1;
    std::string code;
    double waitSeconds = 30;  // the sim's host gives up on a joiner gone this long
    double handshakeSeconds = kNetHandshakeSeconds;
    double silentSeconds = kNetSilentSeconds;
    double heartbeatSeconds = kNetHeartbeatSeconds;

    NetListener listener;
    std::vector<Newcomer> newcomers;
    std::vector<Closing> closing;
    NetGate gate;
    NetLink link;
    bool connected = false;
    // What comes over the link is the match's: from the start on a host, from its welcome on a
    // joiner (before it, the joiner's own poll reads the host's answer).
    bool underway = false;
    Clock::time_point lostAt;
    Clock::time_point lastHeard;
    Clock::time_point lastSent;
    std::string inbox;

    bool welcomeDue = false;        // the host owes a new joiner the record
    size_t sent = 0;                // items of this machine's record gone to the other
    size_t liveFrom = 0;            // this side's commands before this item came from the host's record
    bool recordBegun = false;

    Replay record;                  // the commands played from elsewhere (and, catching up, all)
    size_t welcomeItems = 0;        // of record.items, those the joiner was welcomed with
    CommandFeed feed;
    bool catchingUp = false;
    NetPeerOrder order;             // the other machine's marks of each turn, and what it may send next
    size_t hashesChecked = 0;

    NetStop stop = NetStop::None;
    std::string stopReason;
    bool askedAboutDrop = false;    // the window asked once whether to wait for the other side
};

// The host: listens (address "0.0.0.0" for every network, "127.0.0.1" for this machine alone).
bool netHostListen(NetMatch& net, const std::string& address, int port, const std::string& code,
                   std::string& error);
// New connections answered: true when a joiner with the right code, version, tables and player
// came in (its player type in joinerType); strangers are told why and closed.
bool netTakeJoiner(const MatchSession& match, NetMatch& net, int* joinerType);
// The match set up begins with the joiner in: its side is fed from the link. The record and the
// welcome follow on the first frame of the match.
void netHostBegin(MatchSession& match, NetMatch& net, int joinerType);

// The joiner: connects (the host's name looked up meanwhile) and says who it is.
bool netJoinConnect(NetMatch& net, const MatchSession& match, const std::string& host, int port, const std::string& code,
                    int playerType, std::string& error);
enum class NetJoin { Waiting, Joined, Refused };
// The host's answer: Joined with the match set up from the host's record (to be shown from now,
// catching up on the record), Refused with the reason.
NetJoin netJoinPoll(MatchSession& match, NetMatch& net, std::string& error);
// The match a welcome (the record so far, as a replay's text) holds, set up to be caught up on:
// what netJoinPoll does with the host's answer, and a match server's client with the server's.
NetJoin netTakeWelcome(MatchSession& match, NetMatch& net, const std::string& body, std::string& error);

// The link kept alive: what came is taken (a fault is kept for the next frame of the match to
// stop on), a heartbeat sent when due, a silent link dropped. Runs once a frame on every screen,
// inside dialogs too, while a match over the network lasts.
void netService(const MatchSession& match, NetMatch& net);
// Between two frames of the match: the link, the other machine's moves and positions. False when
// the match must stop (net.stop and the reason in error).
bool netBetweenFrames(MatchSession& match, NetMatch& net, std::string& error);
// The other side's turn with nothing more of it to play and no link: only the other machine
// coming back can go on.
bool netWaitingForPeer(const MatchSession& match, NetMatch& net);
// Says goodbye (when still connected) and closes everything.
void netEnd(NetMatch& net);

// "host:port" split; false when it is not that.
bool splitHostPort(const std::string& text, std::string& host, int& port);
