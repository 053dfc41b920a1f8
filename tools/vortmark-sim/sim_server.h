// vortmark-sim as a match server's client: opens a match there (or joins one, or watches one)
// and plays its side with a computer player, the opponent's commands and every turn's mark coming
// from the server. A client whose server goes away connects again until the wait runs out, and
// catches up from the record the server sends.
#pragma once

#include <string>

#include "sim_match.h"

struct ServerSimOptions {
    std::string host;
    int port = 0;
    std::string name;
    std::string identityPath;
    std::string knownServersPath;
    enum class Want { Open, Join, Watch } want = Want::Open;
    bool listed = false;
    int days = 0;
    bool rated = false;
    std::string code;          // asked for (open) or given (join, watch)
    std::string mapName;       // open: the map
    int localType = StrongComputer;
    double waitSeconds = 30;
    int fps = 0;
    std::string recordPath;    // the record of the match as played here (a watcher: the server's)
};

// 0 with result filled; 2 for a refusal or fault (error says why), kNetMismatch (3) when the
// server refused a command or the positions differ, kNetGone (4) when the server or the
// opponent stayed away past the wait, kServerTimeOut (6) when the match ended by the clock.
constexpr int kServerTimeOut = 6;
int playOnServer(const MatchSession& base, const ServerSimOptions& options, const MatchLimits& limits,
                 MatchResult& result, std::string& error);
