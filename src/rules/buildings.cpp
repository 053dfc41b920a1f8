/*
 * Changes a map cell's terrain row for a capture, a build or a repair, and charges funds at
 * kCostPerDurability per point of durability. The rows of one building group are neighbours,
 * ordered by owner, so a capture or a build finds its new row by arithmetic on the row index.
 */
#include "rules/buildings.h"

void captureCell(MapCell& cell, const TerrainTable& terrainTypes, int side) {
    const TerrainType& row = terrainTypes[static_cast<size_t>(cell.terrain)];
    // The row minus its owner is the group's base row, and side + 1 is then added to it: for
    // example, row 30 with owner 0, captured by side 1, becomes row 32.
    cell.terrain = cell.terrain - row.owner + side + 1;
    cell.image = terrainTypes[static_cast<size_t>(cell.terrain)].image;
}

bool buildOnCell(MapCell& cell, const TerrainTable& terrainTypes, int side, int& funds) {
    const TerrainType& row = terrainTypes[static_cast<size_t>(cell.terrain)];
    if (row.buildTo == -1) return false;
    // A build is all or nothing: if the full price cannot be paid, nothing changes and false is
    // returned.
    if (funds < kCostPerDurability * terrainTypes[static_cast<size_t>(row.buildTo)].durability) return false;
    int built = row.buildTo + side + 1;
    const TerrainType& newRow = terrainTypes[static_cast<size_t>(built)];
    cell.terrain = built;
    cell.image = newRow.image;
    cell.durability = newRow.durability;
    funds -= kCostPerDurability * newRow.durability;
    return true;
}

void repairCell(MapCell& cell, const TerrainTable& terrainTypes, int& funds) {
    const TerrainType& row = terrainTypes[static_cast<size_t>(cell.terrain)];
    int missing = row.durability - cell.durability;
    if (funds >= kCostPerDurability * missing) {
        funds -= kCostPerDurability * missing;
        cell.durability = row.durability;
    } else {
        // A partial repair: with 70 funds and 5 points missing, 70 / 20 = 3 points are mended for
        // 60, leaving 10 funds.
        int points = funds / kCostPerDurability;
        cell.durability += points;
        funds -= kCostPerDurability * points;
    }
}
