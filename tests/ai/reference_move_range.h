// The movement range written the slow, literal way: a recursive depth-first relaxation that
// expands a cell again every time its cost improves. The game's MoveRange must leave the same
// cost grid; tests and benchmarks compare the two. The recursion depth grows with the map, so
// this is for test-sized maps only.
#pragma once

#include "data/records.h"

struct ReferenceMoveRange {
    int side, moveType, budget, blocking;
    const GameMap& map;
    const TerrainTable& terrainTypes;
    Grid blocked;
    Grid cost;

    ReferenceMoveRange(int side, int moveType, const UnitLists& units, const GameMap& map,
                       const TerrainTable& terrainTypes, int budget, int blocking, int startX, int startY)
        : side(side), moveType(moveType), budget(budget), blocking(blocking), map(map), terrainTypes(terrainTypes) {
        const int rows = static_cast<int>(map.size());
        const int width = static_cast<int>(map[0].size());
        cost.assign(rows, std::vector<int>(width, 99));
        if (blocking == -1) {
            blocked.assign(rows, std::vector<int>(width, 0));
            for (int s = 0; s < static_cast<int>(units.size()); ++s)
                if (s != side)
                    for (const Unit& u : units[s]) blocked[u.y][u.x] = 1;
        }
        cost[startY][startX] = 0;
        relaxNeighbours(startX, startY);
    }

    int entryCost(int c, int r) const { return terrainTypes[map[r][c].terrain].moveCost[moveType]; }

    void relaxNeighbours(int c, int r) {
        const int rows = static_cast<int>(map.size());
        const int width = static_cast<int>(map[0].size());
        const int dc[4] = {0, -1, 1, 0};
        const int dr[4] = {-1, 0, 0, 1};
        for (int k = 0; k < 4; ++k) {
            const int nc = c + dc[k];
            const int nr = r + dr[k];
            if (nr >= 0 && nr < rows && nc >= 0 && nc < width) relax(nc, nr, c, r);
        }
    }

    void relax(int c, int r, int fc, int fr) {
        if (cost[r][c] == 99) {
            if (blocking == -1 && blocked[r][c] == 1) return;
            cost[r][c] = cost[fr][fc] + entryCost(c, r);
            if (cost[r][c] >= 99 || cost[r][c] > budget) {
                cost[r][c] = 99;
                return;
            }
        } else {
            const int total = cost[fr][fc] + entryCost(c, r);
            if (!(total < cost[r][c])) return;
            cost[r][c] = total;
        }
        relaxNeighbours(c, r);
    }
};
