// A match over the network without a window: this process plays one side with a computer player
// and takes the other side's commands from the other machine, checking every turn's position
// against the one the other machine reports.
#pragma once

#include <chrono>
#include <string>

#include "sim_match.h"

struct NetSimOptions {
    int localSide = 0;           // 0 hosts, 1 joins
    int localType = Computer;    // who plays this side
    std::string code;            // six digits
    std::string listenAddress = "127.0.0.1";
    int port = 0;                // the host's port (0: any free one, printed on stderr)
    std::string host;            // the joiner's host
    double waitSeconds = 30;     // how long the host waits for a joiner that dropped, and the joiner for the host
    double handshakeSeconds = 5; // how long a new connection may take to say who it is
    int fps = 0;                 // frames a second in real time; 0 as fast as it can
    std::string recordPath;      // the replay of the match (a temporary file when empty)
};

// Exit statuses beyond the usual: the other machine sent what cannot be played, or the positions
// differ (3); the other machine stayed away past the wait (4).
constexpr int kNetMismatch = 3;
constexpr int kNetGone = 4;

// Holds a match over the network to fps frames a second in real time: returns when the frame-th
// frame since started is due (at once for fps 0, as fast as it can).
void paceFrame(std::chrono::steady_clock::time_point started, long frame, int fps);

// The host: game is set up with its match (new or loaded); waits for the joiner, then plays.
// 0 with result filled, or a status and the reason in error.
int hostNetworkMatch(MatchSession& game, const std::string& name, const NetSimOptions& options, const MatchLimits& limits,
                     MatchResult& result, std::string& error);
// The joiner: game holds only the tables; the match comes from the host.
int joinNetworkMatch(MatchSession& game, const NetSimOptions& options, const MatchLimits& limits, MatchResult& result,
                     std::string& error);
