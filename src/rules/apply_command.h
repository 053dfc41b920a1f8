// A command carried out at once, with nothing shown: the fast run over a replay (to find where
// each turn starts and to check its hashes) uses it, with the same rules the executor shows over
// frames.
#pragma once

#include <string>

#include "data/match_tally.h"
#include "rules/command.h"

struct MatchState {
    GameMap& map;
    UnitLists& units;
    Players& players;
    int& sideToMove;
    MatchTally& tally;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
};

// "" when carried out; otherwise the refusal, and nothing has changed. winner becomes the side
// that won when the command won the match (a capture or a battle that takes the last
// headquarters); an end of turn passes the turn.
std::string applyCommand(MatchState& state, const Command& command, const Allowance& allowance, int& winner);
