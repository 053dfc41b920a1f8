// A match refereed without frames: the position kept by the rules alone, each command checked with
// a person's allowance and applied whole or refused with nothing changed, and each turn's end
// marked with the position's hash. A match server runs every match through one of these; what it
// records reads back as a replay that scanReplay accepts.
#pragma once

#include <string>
#include <vector>

#include "config/save_file.h"
#include "session/replay_file.h"

struct RefereedMatch {
    Replay header;         // date, map, tables, seats and start position; items are the caller's
    SavedMatch position;
    Players players;
    int winner = -1;
    size_t turnsEnded = 0;
};

// The match the header text (a replay's header, nothing after its start position) opens: false
// with the reason for a header that does not read, other rule tables than these, a start
// position that does not read, or a map that cannot be played.
bool refereeStart(const std::string& headerText, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                  RefereedMatch& match, std::string& error);
// The seats as the players who sit in them: their names and who plays (a person or the strong
// computer); the position's players follow.
void refereeSeat(RefereedMatch& match, int side, const ReplaySeat& seat);
// A command of side: "" when carried out, with what the record gains in recorded (the command and,
// after an end of turn, the mark of the turn); otherwise the reason, and the match as it was.
std::string refereeCommand(RefereedMatch& match, int side, const ReplayItem& item, const UnitTypeTable& unitTypes,
                           const TerrainTable& terrainTypes, std::vector<ReplayItem>& recorded);
// The side to move now, and the day.
int refereeSideToMove(const RefereedMatch& match);
int refereeDay(const RefereedMatch& match);
// The record so far as a replay's text: the header with its seats, then items.
std::string refereeRecord(const RefereedMatch& match, const std::vector<ReplayItem>& items);
