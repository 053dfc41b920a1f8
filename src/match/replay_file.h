// A replay: a match as the stream of its commands. The text, version 1, one item a line:
//
//   vortmark-replay 1
//   date 2026-12-14 06:30:12
//   map 01_valley
//   tables 0123456789abcdef            the hash of the rule tables it was played with
//   player 0 TYPE NAME                 TYPE 0 person, 1 computer, 2 strong computer
//   player 1 TYPE NAME
//   start                              the position it started from, in the save's format
//   ...
//   end
//   c DAY SIDE move UNIT ACTION TX TY N X,Y X,Y ...   ACTION wait, capture, work or attack;
//                                                     the route of N cells, destination first
//   c DAY SIDE buy TYPE X Y
//   c DAY SIDE end
//   h DAY SIDE HASH                    the state hash as the turn of SIDE on DAY ends
//   result SIDE                        the winner, once there is one
//
// A replay is written as the match is played, so one cut short by a crash holds the match so far.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/command.h"

constexpr int kReplayVersion = 1;
constexpr const char* kReplayFolder = "replays";
constexpr const char* kReplayExtension = ".vmr";
// The newest this many replays are kept; older ones go as a new match starts.
constexpr int kReplaysKept = 100;

struct ReplaySeat {
    int type = 0;
    std::string name;  // UTF-8
};

// One line after the start: a command with the day it was given on, or a turn's hash.
struct ReplayItem {
    bool isHash = false;
    int day = 1;
    int side = 0;
    Command command;
    uint64_t hash = 0;
};

struct Replay {
    std::string date;
    std::string mapName;
    uint64_t tablesHash = 0;
    std::array<ReplaySeat, 2> seats;
    std::string start;  // the save text
    std::vector<ReplayItem> items;
    int winner = -1;
};

// The header lines, up to and including the start position and its "end".
std::string replayHeader(const Replay& replay);
std::string commandLine(int day, const Command& command);
std::string hashLine(int day, int side, uint64_t hash);
std::string resultLine(int winner);

// One command ("c ...") or hash ("h ...") line, without its line end; false when it is not
// exactly one.
bool parseItemLine(const std::string& line, ReplayItem& item);
// Reads a replay's text. False with the reason (in the player's words) when it is not one: a
// damaged file is refused whole, never half read.
bool parseReplay(const std::string& text, Replay& replay, std::string& error);
// The same from a file.
bool readReplayFile(const std::string& path, Replay& replay, std::string& error);
