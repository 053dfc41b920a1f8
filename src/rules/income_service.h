// The rules that run between the sides' turns: the end-of-round income, and the resupply and
// repair at the start of a side's turn.
#pragma once

#include "data/records.h"

// What a cell pays its owner at the end of a round: durability x 10 for an income building.
int roundIncome(const TerrainType& row, const MapCell& cell);
// After side 1's turn: every owned income building pays its owner; funds stop at kMaxFunds.
void payRoundIncome(Players& players, const GameMap& map, const TerrainTable& terrainTypes);
// At the start of side's turn: its units on its own terrain are resupplied and repaired, in list
// order, as far as its funds go.
void serviceUnits(int side, Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  UnitLists& units, const UnitTypeTable& unitTypes);
