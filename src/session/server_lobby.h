// What the lobby's questions bring back (server_protocol.h documents the lines), read into plain
// rows the lobby's screens draw. A server may be anyone's: a line that is not one is left out, the
// rest kept, and the answer is false so the screen can say the list is damaged.
#pragma once

#include <string>
#include <vector>

// A public match waiting for a player.
struct LobbyMatch {
    std::string code;
    std::string map;
    std::string opener;
    int rating = 0;
    int days = 0;  // 0 a live match
    bool rated = false;
};

struct LadderRow {
    int rank = 0;
    std::string name;
    int rating = 0;
    int games = 0;
};

enum class MyMatchState { Waiting, Playing, Over };

// One of the player's own matches.
struct MyMatch {
    std::string code;
    std::string opponent;  // empty while nobody joined
    MyMatchState state = MyMatchState::Waiting;
    int mySide = 0;
    int day = 1;
    int toMove = 0;
    long secondsLeft = -1;  // of the side to move; -1 without a clock
    int winner = -1;
    int days = 0;           // the time to move, 0 a live match
};

// Whether the match waits for this player's move.
bool myMove(const MyMatch& match);
int matchesWaitingForMyMove(const std::vector<MyMatch>& matches);

bool parseLobbyList(const std::string& answer, std::vector<LobbyMatch>& matches);
bool parseLadder(const std::string& answer, std::vector<LadderRow>& rows);
bool parseMyMatches(const std::string& answer, std::vector<MyMatch>& matches);

// A player's standing: the answer to "player NAME" ("RATING GAMES", empty for a name nobody has).
bool parsePlayerStanding(const std::string& answer, int& rating, int& games);
