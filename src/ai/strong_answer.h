// The enemy's answer: what the enemy can do next turn with the position our turn leaves, played
// out with the rules (the combat forecast the battles resolve by, capture as the rules change a
// cell) on a copy. Its blows come strongest first, one after the other, so several on one unit
// add up and each wears the building under its target; then its capture units walk onto our
// headquarters when the blows have cleared it, or take the building worth most. The strong
// computer weighs its candidate plans by the position this leaves.
#pragma once

#include "data/records.h"

// A position of the match: the map and both sides' units and funds.
struct BoardCopy {
    GameMap map;
    UnitLists units;
    std::array<int, 2> funds{0, 0};
};

struct AnswerOutcome {
    BoardCopy after;                // the position the answer leaves (destroyed units removed)
    bool headquartersLost = false;  // a capture unit walked onto our headquarters, or it was wrecked
    int blows = 0;
    int captures = 0;
};

// Side is ours; every unit of the enemy may act, ours stand where they are.
AnswerOutcome playEnemyAnswer(const BoardCopy& position, const TerrainTable& terrainTypes,
                              const UnitTypeTable& unitTypes, int side);

// The worth of a building to its owner, in funds: its income for a while, a factory also for what
// it can buy (less as it wears, nothing once wrecked), the headquarters the match.
long long buildingWorth(const TerrainType& row, const MapCell& cell);
// What the position is worth to side, in funds: its units and buildings less the enemy's, its
// funds less the enemy's; a side without its headquarters has lost.
long long positionWorth(const BoardCopy& position, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                        int side);
