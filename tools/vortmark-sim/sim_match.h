// One computer-against-computer match on the headless kit, played through the running match of
// the session layer as the game's match screen plays it, without its drawing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "session/match_session.h"
#include "session/replay_file.h"

struct MatchResult {
    std::string name;
    std::array<int, 2> players{Computer, Computer};  // player type of each side
    int winner = -1;     // -1: the match had not ended when the rounds ran out
    int rounds = 0;      // the round (the game's day) the match ended in, or the last the limit allowed
    long frames = 0;     // match frames, the victory screen included
    int units[2] = {0, 0};
    int funds[2] = {0, 0};
    int sideToMove = 0;  // the side whose turn it was at the end
    uint64_t hash = 0;
};

struct MatchLimits {
    int rounds = 200;  // rounds played here, a loaded match's earlier days not counted
    // Called before every frame (a match over the network talks to the other machine there);
    // false stops the match with the reason in error.
    std::function<bool(MatchSession& match, std::string& error)> beforeFrame;
};

// Starts the headless kit with the working directory as game folder (tables, pictures and
// bindings, as the program's start-up does). False with the reason when the game could not start.
bool startSimKit(MatchSession& base, std::string& error);
void stopSimKit(MatchSession& base);

// A game in the state of a program just started: the loaded tables, pictures and bindings of
// base, everything else new. Each match gets its own, so no match depends on the one before.
std::unique_ptr<MatchSession> freshGame(const MatchSession& base);

// The title's road to a match: new match, the map built, the sides played by the computer
// players given.
bool setUpNewMatch(MatchSession& match, const std::string& mapName, const std::array<int, 2>& players, std::string& error);
// The title's road to a saved match, day and tallies included, with the sides then handed to the
// computer players given.
bool setUpLoadedMatch(MatchSession& match, const std::string& savePath, const std::array<int, 2>& players,
                      std::string& error);

// A replay played instead of the computers: its commands, and its hashes checked in order as the
// turns end.
struct ReplayCheck {
    Replay replay;
    CommandFeed feed;
    size_t hashesChecked = 0;
    size_t hashSearch = 0;  // the items before it hold no hash left to compare
    size_t hashesEnd = 0;   // just past the last hash compared
    bool differs = false;  // a turn ended elsewhere than recorded, or a command was refused
};
// The replay's start position, players and commands in a fresh game. False with the reason (the
// file is damaged, or played by other rules) when it cannot be played.
bool setUpReplay(MatchSession& match, ReplayCheck& check, std::string& error);

// The items of the replay the match played: up to the last command it took (the one that won,
// when one did) and up to the last hash compared.
size_t replayItemsPlayed(const ReplayCheck& check);

// Runs frames until the match is back at the title (the victory screen confirmed with the decide
// key) or the round limit is reached. False with the reason when the match could not finish.
// With a replay, it also stops (true, check.differs set, the day and side in error) at the first
// turn that ends elsewhere than recorded, and ends the match where the replay ends.
bool playMatch(MatchSession& match, const std::string& name, const MatchLimits& limits, MatchResult& result,
               std::string& error, ReplayCheck* check = nullptr);

// The texts of the message boxes the kit has shown since the last call, one per line.
std::string takeKitMessages();
