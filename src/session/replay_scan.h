// A replay run through at once, without frames: where each turn starts (the position to show
// when a viewer steps to it) and whether each turn ended where it was recorded.
#pragma once

#include <string>
#include <vector>

#include "session/replay_file.h"

struct TurnStart {
    size_t item = 0;       // the replay's first item of the turn
    int day = 1;
    int side = 0;
    std::string position;  // in the save's format, tally included
};

struct ReplayScan {
    std::vector<TurnStart> turns;  // the first is the start position
    int winner = -1;
    std::string end;  // the position the run ended in, in the save's format
    // Why the run stopped short of the replay's end (a command refused, a position that differs
    // from the one recorded), with the day and side of that turn; empty when it did not.
    std::string stop;
    int stopDay = 0;
    int stopSide = 0;
};

// The positions of every turn's start are kept for the viewer to step to. A file within the size
// limit can hold a million short turns of a large map: past this many bytes of positions it is
// refused instead of filling the memory (the longest matches played here keep a few megabytes).
constexpr size_t kMostTurnPositionBytes = 256u << 20;

// False (with the reason) when the start position cannot be read, when the positions would pass
// kMostTurnPositionBytes, or when the end of the replay disagrees with the match it plays
// (linesAfterMatchEnd, resultDisagreement): it is refused whole. A replay that stops short is
// still scanned as far as it goes.
bool scanReplay(const Replay& replay, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                ReplayScan& scan, std::string& error, size_t mostPositionBytes = kMostTurnPositionBytes);

// The lines a replay holds past the end of the match played from it: after the command that won
// it, or hashes that no turn's end was compared with. itemsPlayed counts the items the match took:
// up to the command that won it, or up to its last command and the last hash compared. Empty
// when there are none.
std::string linesAfterMatchEnd(const Replay& replay, int winner, size_t itemsPlayed);
// A result line naming another winner than the match played from the replay reached, or naming
// one when it reached none. Empty when they agree; a replay without a result line agrees with any
// end, as a crash may come before it is written.
std::string resultDisagreement(const Replay& replay, int winner);
