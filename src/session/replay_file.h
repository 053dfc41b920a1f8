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
// A replay is written as the match is played, so one cut short by a crash holds the match so far:
// every whole line of it. Its last line may lack its line end, torn by the crash; that line is
// left out, as it may read as another command than the one being written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/replay_item.h"
#include "rules/command.h"

constexpr int kReplayVersion = 1;
// The replays' folder (platform/game_folders.h; replays/ in the checkout).
std::string replayFolder();
constexpr const char* kReplayExtension = ".vmr";
// The newest this many replays are kept; older ones go as a new match starts.
constexpr int kReplaysKept = 100;
// Far more than the longest match writes; a larger file is not read into memory.
constexpr size_t kLargestReplay = 64u << 20;
// The longest header line (date, map, tables, player): the header always fits in the first bytes
// of a file, which is all a list of replays reads.
constexpr size_t kLongestHeaderLine = 4096;

struct ReplaySeat {
    int type = 0;
    std::string name;  // UTF-8
};

struct Replay {
    std::string date;
    std::string mapName;
    uint64_t tablesHash = 0;
    std::array<ReplaySeat, 2> seats;
    std::string start;  // the save text
    std::vector<ReplayItem> items;
    int winner = -1;
    // The number of the last line of the text when it had no line end (it was left out), 0 when
    // the text ended with a whole line.
    int cutLine = 0;
};

// What parseReplay does with a text whose last line has no line end.
enum class ReplayCut {
    Refused,      // a replay that should be whole (one sent over the network) is refused
    LeftOut,      // a file a crash may have torn: read up to its last whole line, cutLine set
};

// The header lines, up to and including the start position and its "end".
std::string replayHeader(const Replay& replay);
std::string commandLine(int day, const Command& command);
std::string hashLine(int day, int side, uint64_t hash);
std::string resultLine(int winner);

// One command ("c ...") or hash ("h ...") line, without its line end; false when it is not
// exactly one.
bool parseItemLine(const std::string& line, ReplayItem& item);
// The header at the start of text, up to and including its "start" line, into replay (date, map,
// tables and seats): the number of bytes it takes, or 0 with the reason when it is damaged or
// not all there.
size_t parseReplayHeader(std::string_view text, Replay& replay, std::string& error);
// Reads a replay's text. False with the reason (in the player's words) when it is not one: a
// damaged file is refused whole, never half read. A torn last line is refused or left out as cut
// says; a header or start position torn short is damaged either way.
bool parseReplay(const std::string& text, Replay& replay, std::string& error, ReplayCut cut = ReplayCut::Refused);
// The same from a file of at most kLargestReplay bytes, a torn last line left out.
bool readReplayFile(const std::string& path, Replay& replay, std::string& error);
