// What a command does to the match, in one place. The executor carries a command out over frames
// (the unit walks a cell a frame, a battle is shown) and calls these for every change it makes;
// the fast run over a replay (to find where each turn starts and to check its hashes) calls
// applyCommand, which makes them all at once.
#pragma once

#include <string>

#include "data/match_tally.h"
#include "rules/command.h"

// The whole position a command changes: the map, the units, both players, the side to move and the
// tally. Position (rules/command_check.h) is the same position seen from the side to move, which a
// command is checked against.
struct MatchPosition {
    GameMap& map;
    UnitLists& units;
    Players& players;
    int& sideToMove;
    MatchTally& tally;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
};

// What an action did, for whoever shows it.
struct ActionDone {
    bool captured = false;
    bool paid = false;  // a build or repair that cost funds
    bool won = false;   // the enemy's last headquarters fell to it
};
// The action of the unit (side's list, index) where its walk ended, once its check has passed,
// with all it causes: the unit has acted, a capture, build or repair has taken effect, an attack's
// battle has been fought (target: the attacked cell), and the match is won when the enemy's last
// headquarters fell.
ActionDone carryOutAction(GameMap& map, UnitLists& units, int& funds, int side, int index, UnitAction action,
                          Cell target, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes);

// "" when carried out; otherwise the refusal, and nothing has changed. winner becomes the side
// that won when the command won the match (a capture or a battle that takes the last
// headquarters); an end of turn passes the turn.
std::string applyCommand(MatchPosition& state, const Command& command, const Allowance& allowance, int& winner);
