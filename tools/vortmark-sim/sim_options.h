// The command line of vortmark-sim.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/records.h"

struct SimOptions {
    std::string dataDir;  // "": the installed game's own data when installed, game otherwise
    std::vector<std::string> maps;  // in the order given; --all-maps fills it from the folder
    bool allMaps = false;
    int rounds = 200;
    std::string loadPath;           // a saved match instead of new matches
    std::string saveFinalPath;
    std::array<int, 2> players{Computer, Computer};  // player type of side 0 and side 1
    bool swap = false;              // each map also with the seats exchanged
    int pace = 0;                   // the computer's pace (config/settings.h); 0 one step a frame
    int battleScenes = 0;           // battles shown as scenes (config/settings.h); 0 every one
    std::string recordPath;         // write the replay of the one match played
    std::string replayPath;         // play a replay instead, checking its hashes
    bool help = false;
    // A match over the network: one side is "remote" in --players, played by the other machine.
    int listenPort = -1;            // host: the port to listen on (0: any free one)
    std::string connectHost;        // joiner: the host's name or address
    int connectPort = 0;
    std::string code;               // six digits, the same on both
    int waitSeconds = 30;           // how long a dropped or silent peer is waited for
    int handshakeSeconds = 5;       // how long a new connection may take to say who it is
    int fps = 0;                    // frames a second in real time; 0 as fast as it can
    std::string plan;               // the plan of a scripted seat (ai/wrecker_player.h)
    // A match on a match server: --server with --open, --join or --watch.
    std::string serverHost;
    int serverPort = 0;
    std::string name;               // the player's name there
    std::string identityPath;       // the key pair (made on first use)
    std::string knownServersPath;   // the certificates met ("" : beside the identity, .known)
    std::string open;               // "public" or "private"
    std::string joinCode;
    std::string watchCode;
    int days = 0;                   // --correspondence DAYS
    bool rated = false;
};

// The --players name of the side the other machine plays.
constexpr int kRemotePlayer = -2;

// "computer" for the computer player, "strong" for the strong one, "rush", "wrecker" and
// "scripted" for the sparring partners; the name of any other type is empty. typeOfPlayerName answers -1 for an unknown name
// (and still knows the short name earlier versions printed for the computer).
std::string playerName(int type);
// The rush, the wrecker and a scripted plan: players of this process only, never of a save, a
// replay or the network.
bool sparringPartner(int type);
int typeOfPlayerName(const std::string& name);

// Reads the arguments (without the program name). False with a message in error when they do
// not make a command.
bool parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

extern const char* const kSimUsage;
