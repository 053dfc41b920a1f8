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
    // An empty range, for fill() to use again and again without allocating each time.
    MoveRange() = default;
    // The whole fill for another unit, exactly as the constructor does it.
    void fill(int side, int moveType, const UnitLists& units, const GameMap& map, const TerrainTable& terrainTypes,
              int budget, int blocking, int startX, int startY);

    // Rows x width (width of map row 0); 99 where the cell cannot be reached.
    Grid costGrid() const;
    // 1 where the cell can be reached at a total of at most limit, else 0.
    Grid reachableWithin(int limit) const;
    int costAt(int x, int y) const { return cost[static_cast<size_t>(y) * width + x]; }

    int side = 0;
    int moveType = 0;
    int budget = 0;
    int blocking = 0;
    int width = 0;
    int height = 0;
    std::vector<int> blocked;  // row-major; 1 where another side's unit stands (blocking -1 only)
    std::vector<int> cost;     // row-major; 99 = unreachable

private:
    // What a fill leaves to undo before the next: cells given a cost, cells marked blocked, and
    // the fill's queue. A refill of a map of the same size resets only these.
    std::vector<int> reached;
    std::vector<int> marked;
    std::vector<std::vector<int>> buckets;
};
