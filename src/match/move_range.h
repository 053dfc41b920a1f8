// The cells a unit can reach this turn: the cheapest total entry cost of every cell from the
// unit's cell, within the unit's fuel. Shared by the human selection (as a 0/1 grid) and the
// computer's planning (as a cost grid).
#pragma once

#include <vector>

#include "data/records.h"

struct MoveRange {
    // blocking -1: cells holding a unit of another side are never entered; any other value: units
    // are ignored. The whole fill runs here.
    MoveRange(int side, int moveType, const UnitLists& units, const GameMap& map, const TerrainTable& terrainTypes,
              int budget, int blocking, int startX, int startY);

    // Rows x width (width of map row 0); 99 where the cell cannot be reached.
    Grid costGrid() const;
    // 1 where the cell can be reached at a total of at most limit, else 0.
    Grid reachableWithin(int limit) const;
    int costAt(int x, int y) const { return cost[static_cast<size_t>(y) * width + x]; }

    int side;
    int moveType;
    int budget;
    int blocking;
    int width = 0;
    int height = 0;
    std::vector<int> blocked;  // row-major; 1 where another side's unit stands (blocking -1 only)
    std::vector<int> cost;     // row-major; 99 = unreachable
};
