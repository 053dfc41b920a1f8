// The end of a match: the other side's headquarters is gone.
#pragma once

#include "data/records.h"

// Headquarters rows of the terrain table: side 0's and side 1's.
constexpr int kHeadquartersRow[2] = {7, 8};

// True when the other side's headquarters row has left the map: side has won. Only the other
// side's headquarters counts: losing one's own during one's own attack is noticed when the other
// side next checks.
bool enemyHeadquartersGone(const GameMap& map, int side);
