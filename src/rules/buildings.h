// What units do to the buildings they stand on: capture, build on a site, repair.
#pragma once

#include "data/records.h"

// Building and mending cost this much per point of durability.
constexpr int kCostPerDurability = 20;

// A building that is not side's: neutral or the enemy's.
inline bool capturableBy(const TerrainType& row, int side) { return row.owner != -1 && row.owner != side + 1; }

// Turns the cell into the capturer's row of its group; durability is kept.
void captureCell(MapCell& cell, const TerrainTable& terrainTypes, int side);
// Builds on the cell if it has a building site and funds suffice: true when built.
bool buildOnCell(MapCell& cell, const TerrainTable& terrainTypes, int side, int& funds);
// Repairs as many points as funds allow, at kCostPerDurability per point.
void repairCell(MapCell& cell, const TerrainTable& terrainTypes, int& funds);
