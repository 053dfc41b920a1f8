#include "rules/move_range.h"

#include <algorithm>

MoveRange::MoveRange(int side, int moveType, const UnitLists& units, const GameMap& map,
                     const TerrainTable& terrainTypes, int budget, int blocking, int startX, int startY) {
    fill(side, moveType, units, map, terrainTypes, budget, blocking, startX, startY);
}

void MoveRange::fill(int side, int moveType, const UnitLists& units, const GameMap& map,
                     const TerrainTable& terrainTypes, int budget, int blocking, int startX, int startY) {
    this->side = side;
    this->moveType = moveType;
    this->budget = budget;
    this->blocking = blocking;
    width = mapWidth(map);
    height = mapHeight(map);
    const size_t cellCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (cost.size() == cellCount) {
        for (int c : reached) cost[static_cast<size_t>(c)] = kImpassable;
    } else {
        cost.assign(cellCount, kImpassable);
    }
    reached.clear();
    auto onMap = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };

    if (blocking == -1) {
        if (blocked.size() == cellCount) {
            for (int c : marked) blocked[static_cast<size_t>(c)] = 0;
        } else {
            blocked.assign(cellCount, 0);
        }
        marked.clear();
        for (int s = 0; s < static_cast<int>(units.size()); ++s) {
            if (s == side) continue;
            for (const Unit& u : units[s]) {
                if (!onMap(u.x, u.y)) continue;
                blocked[static_cast<size_t>(u.y) * width + u.x] = 1;
                marked.push_back(u.y * width + u.x);
            }
        }
    } else {
        blocked.clear();
        marked.clear();
    }
    if (!onMap(startX, startY)) return;

    // Entry costs are read only for the cells the fill reaches, clamped to 0..99: anything from 99
    // up is a wall, and a broken table with negative costs must not make totals fall for ever.
    // Cells a short row lacks, rows missing from the table and unknown movement types are walls.
    const bool typeKnown = moveType >= 0 && moveType <= 2;
    const int terrainRows = static_cast<int>(terrainTypes.size());
    auto entryCost = [&](int x, int y) {
        const auto& row = map[y];
        if (!typeKnown || x >= static_cast<int>(row.size())) return kImpassable;
        const int t = row[x].terrain;
        if (t < 0 || t >= terrainRows) return kImpassable;
        return std::clamp(terrainTypes[t].moveCost[moveType], 0, kImpassable);
    };

    const int start = startY * width + startX;
    cost[start] = 0;
    reached.push_back(start);
    // A total is kept only below 99 and within the budget. Totals are small integers, so a queue
    // with one bucket per total settles cells in order of cost (Dijkstra) without a heap; the result
    // is the cheapest total of every cell, as the depth-first relaxation it replaces leaves it, but
    // with no recursion however large the map.
    const int limit = std::min(budget, kImpassable - 1);
    if (limit < 0) return;
    if (buckets.size() < static_cast<size_t>(limit) + 1) buckets.resize(static_cast<size_t>(limit) + 1);
    for (auto& bucket : buckets) bucket.clear();
    buckets[0].push_back(start);
    const bool unitsBlock = blocking == -1;
    for (int total = 0; total <= limit; ++total) {
        auto& bucket = buckets[total];
        // Zero-cost steps add to the bucket being read, so it is indexed, not iterated.
        for (size_t i = 0; i < bucket.size(); ++i) {
            const int cell = bucket[i];
            if (cost[cell] != total) continue;  // improved after it was queued
            const int x = cell % width;
            const int y = cell / width;
            auto relax = [&](int next, int nx, int ny) {
                if (unitsBlock && blocked[next]) return;
                const int t = total + entryCost(nx, ny);
                if (t > limit || t >= cost[next]) return;
                if (cost[next] == kImpassable) reached.push_back(next);
                cost[next] = t;
                buckets[t].push_back(next);
            };
            if (y > 0) relax(cell - width, x, y - 1);
            if (x > 0) relax(cell - 1, x - 1, y);
            if (x + 1 < width) relax(cell + 1, x + 1, y);
            if (y + 1 < height) relax(cell + width, x, y + 1);
        }
        bucket.clear();
    }
}

Grid MoveRange::costGrid() const {
    Grid grid(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y)
        std::copy_n(cost.begin() + static_cast<std::ptrdiff_t>(y) * width, width, grid[y].begin());
    return grid;
}

Grid MoveRange::reachableWithin(int limit) const {
    Grid grid(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = costAt(x, y);
            // An unreachable cell stays out even under a limit of 99 or more.
            grid[y][x] = (c < kImpassable && c <= limit) ? 1 : 0;
        }
    return grid;
}
