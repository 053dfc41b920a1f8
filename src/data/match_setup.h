// The rules that run between the sides' turns: a fresh match, the end-of-round income and the
// resupply and repair at the start of a side's turn.
#pragma once

#include <array>

#include "data/records.h"

constexpr int kStartingFunds = 10000;

// Empties the map and the unit lists and gives both sides their starting values. With two or
// more joypads connected, side 1 reads the second pad from now on.
void newMatch(UnitLists& units, GameMap& map, Players& players, const ImageBank& images,
              std::array<PlayerInput, 2>& inputs);
// After side 1's turn: every owned income building pays its owner durability x 10; funds stop at
// kMaxFunds.
void payRoundIncome(Players& players, const GameMap& map, const TerrainTable& terrainTypes);
// At the start of side's turn: its units on its own terrain are resupplied and repaired, in list
// order, as far as its funds go.
void serviceUnits(int side, Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  UnitLists& units, const UnitTypeTable& unitTypes);
