// A position of a replay (its start, or the start of one of its turns) put in the match, with the
// players the replay names: what the viewer, a joiner catching up and vortmark-sim's check of a
// replay all begin from.
#pragma once

#include <array>
#include <string>

#include "session/replay_file.h"

struct MatchSession;

// The map, units, tally, side to move and funds of the save text, the seats' types and names;
// false, and the match untouched, when the text does not read.
bool placeReplayPosition(MatchSession& match, const std::string& saveText, const std::array<ReplaySeat, 2>& seats);
