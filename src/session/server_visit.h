// A player's game on a match server, up to the match: connects out over TLS, checks the server's
// certificate against the one met before, logs in by signing the server's challenge, then opens,
// joins or watches a match. A player's match then runs as any match over the network
// (net_match.h), with the server as the other machine: it sends the opponent's commands and every
// turn's mark, and checks ours.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "session/identity.h"
#include "session/net_match.h"
#include "session/server_protocol.h"

struct ServerVisit {
    // Lobby: logged in, the visit asks the lobby's questions until the player chooses what to do.
    enum class Want { Open, Join, Watch, Lobby };
    enum class Stage { Connecting, Greeting, LoggingIn, Lobby, Asking, Waiting, Done, Failed };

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

    std::deque<std::string> asked;  // the lobby's questions not answered yet, oldest first
    std::string question;           // the last one answered, and its answer
    std::string answer;
};

// Where the player meets a server: its address, the name and the key pair.
struct ServerAccount {
    std::string host;
    int port = 0;
    std::string name;
    Identity identity;
    std::string knownServersPath;
};
// A visit of the account's server for want, not begun.
ServerVisit visitAs(const ServerAccount& account, ServerVisit::Want want);

// Connects (the name looked up meanwhile); net becomes the link of side localSide (-1 to watch).
bool serverVisitStart(NetMatch& net, ServerVisit& visit, int localSide, std::string& error);

enum class ServerStep { Waiting, LoggedIn, Answered, Opened, Joined, Refused };
// Moves the visit on: LoggedIn once a lobby's visit may ask (visit.rating and games set),
// Answered with the oldest question's answer (visit.question, visit.answer), Opened once the server gave an opened match its code (visit.code; the
// visit then waits for an opponent), Joined with the match set up from the server's record (as
// netTakeWelcome does; a watcher's record is in net.record), Refused with the reason.
ServerStep serverVisitPoll(MatchSession& match, NetMatch& net, ServerVisit& visit, std::string& error);

// A spectator's link once the visit came in: what the server sent is taken into net.record
// (commands and marks appended; a new welcome's record, sent when a watched match begins, in
// place of the old), and a heartbeat goes out when due. Going on, Welcomed (the record was
// replaced), Over (winner and why), Gone (the link closed) or Refused (the server's refusal, or
// what a server does not send; error says which).
enum class WatchStep { Going, Welcomed, Over, Gone, Refused };
WatchStep serverWatchPoll(NetMatch& net, int& winner, OverWhy& why, std::string& error);

// In the lobby: a question of server_protocol.h ("list", "ladder", "mine", "player NAME"); its
// answer comes as ServerStep::Answered. False outside the lobby.
bool serverVisitAsk(NetMatch& net, ServerVisit& visit, const std::string& question);
// In the lobby: the player chose; visit.want (and its terms, header or code) is asked of the
// server on this same connection, and the visit goes on as one that came for it.
bool serverVisitChoose(NetMatch& net, ServerVisit& visit, int localSide);
