// A match over the network, the same in the window and in vortmark-sim: this machine plays one
// side, the other machine's commands are fed to the same executor, and every turn's position is
// compared with the one the other machine reports. What this side does goes out as the lines its
// replay gains, so a joiner that comes back gets the whole record and catches up from it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "match/replay_file.h"
#include "match/replay_turn.h"
#include "platform/net_link.h"

struct Game;

constexpr int kNetDefaultPort = 47100;

// Why a match over the network stopped: the positions differ or the other machine sent what the
// rules refuse (Mismatch), or the other machine is gone (Gone).
enum class NetStop { None, Mismatch, Gone };

struct NetMatch {
    using Clock = std::chrono::steady_clock;
    struct Newcomer {
        NetLink link;
        std::string inbox;
        Clock::time_point opened;
    };

    int localSide = 0;  // 0 hosts, 1 joins
    int remoteSide = 1;
    std::string code;   // six digits
    double waitSeconds = 30;      // the sim's host gives up on a joiner gone this long
    double handshakeSeconds = 5;  // a new connection says who it is within this

    NetListener listener;
    std::vector<Newcomer> newcomers;
    NetLink link;
    bool connected = false;
    Clock::time_point lostAt;
    std::string inbox;

    std::string recordPath;       // this machine's replay of the match, empty until it begins
    long recordRead = 0;
    bool welcomeDue = false;      // the host owes a new joiner the record
    size_t localLinesToSkip = 0;  // this side's commands the host already had when it came back

    Replay record;                // the commands played from elsewhere (and, catching up, all)
    CommandFeed feed;
    std::vector<ReplayItem> held; // commands that came while catching up
    bool catchingUp = false;
    std::vector<ReplayItem> peerHashes;
    size_t hashesChecked = 0;

    NetStop stop = NetStop::None;
    bool askedAboutDrop = false;  // the window asked once whether to wait for the other side
};

// The host: listens (address "0.0.0.0" for every network, "127.0.0.1" for this machine alone).
bool netHostListen(NetMatch& net, const std::string& address, int port, const std::string& code,
                   std::string& error);
// New connections answered: true when a joiner with the right code, version and tables came in
// (its player type in joinerType); strangers are told why and closed.
bool netTakeJoiner(const Game& game, NetMatch& net, int* joinerType);
// The match set up in game begins with the joiner in: its side is fed from the link. The record
// and the welcome follow on the first frame of the match.
void netHostBegin(Game& game, NetMatch& net, int joinerType);

// The joiner: connects and says who it is.
bool netJoinConnect(NetMatch& net, const Game& game, const std::string& host, int port, const std::string& code,
                    int playerType, std::string& error);
enum class NetJoin { Waiting, Joined, Refused };
// The host's answer: Joined with the match set up in game (scene Match, catching up from the
// record), Refused with the reason.
NetJoin netJoinPoll(Game& game, NetMatch& net, std::string& error);

// Between two frames of the match: the link, the other machine's moves and positions. False when
// the match must stop (net.stop and the reason in error).
bool netBetweenFrames(Game& game, NetMatch& net, std::string& error);
// The other side's turn with nothing more of it to play and no link: only the other machine
// coming back can go on.
bool netWaitingForPeer(const Game& game, NetMatch& net);
// Says goodbye (when still connected) and closes everything.
void netEnd(NetMatch& net);

// "host:port" split; false when it is not that.
bool splitHostPort(const std::string& text, std::string& host, int& port);
