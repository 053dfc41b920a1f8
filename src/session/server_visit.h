// A player's game on a match server, up to the match: connects out over TLS, checks the server's
// certificate against the one met before, logs in by signing the server's challenge, then opens,
// joins or watches a match. A player's match then runs as any match over the network
// (net_match.h), with the server as the other machine: it sends the opponent's commands and every
// turn's mark, and checks ours.
#pragma once

#include <chrono>
#include <string>

#include "session/identity.h"
#include "session/net_match.h"
#include "session/server_protocol.h"

struct ServerVisit {
    enum class Want { Open, Join, Watch };
    enum class Stage { Connecting, Greeting, LoggingIn, Asking, Waiting, Done, Failed };

    std::string host;
    int port = kServerDefaultPort;
    std::string name;
    Identity identity;
    std::string knownServersPath;
    Want want = Want::Join;
    MatchTerms terms;         // Open: the match's terms
    std::string openHeader;   // Open: the replay header of the match set up here
    std::string code;         // Join and Watch: the match; Open: the code the server gave
    int playerType = Human;   // who plays this side

    Stage stage = Stage::Connecting;
    bool newServer = false;   // its certificate was met for the first time on this visit
    bool saidNo = false;      // the visit failed by the server's word or certificate, not the link
    int rating = 0;
    int games = 0;
    std::chrono::steady_clock::time_point lastSent;
};

// Connects (the name looked up meanwhile); net becomes the link of side localSide (-1 to watch).
bool serverVisitStart(NetMatch& net, ServerVisit& visit, int localSide, std::string& error);

enum class ServerStep { Waiting, Opened, Joined, Refused };
// Moves the visit on: Opened once the server gave an opened match its code (visit.code; the
// visit then waits for an opponent), Joined with the match set up from the server's record (as
// netTakeWelcome does; a watcher's record is in net.record), Refused with the reason.
ServerStep serverVisitPoll(MatchSession& match, NetMatch& net, ServerVisit& visit, std::string& error);
