// A fresh match: the containers emptied and both sides' starting values.
#pragma once

#include <array>

#include "data/records.h"

constexpr int kStartingFunds = 10000;

// Empties the map and the unit lists and gives both sides their starting values. With two or
// more joypads connected, side 1 reads the second pad from now on.
void newMatch(UnitLists& units, GameMap& map, Players& players, const ImageBank& images,
              std::array<PlayerInput, 2>& inputs);
