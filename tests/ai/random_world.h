// Generated maps for comparing the fast searches with their literal references: a small random
// terrain table, a map of random rows and units of both sides scattered over it.
#pragma once

#include <cstdint>
#include <random>

#include "data/records.h"

struct RandomWorld {
    TerrainTable terrainTypes;
    UnitTypeTable unitTypes;  // type k has movement type k
    GameMap map;
    UnitLists units;
};

struct WorldShape {
    int width = 16;
    int height = 16;
    int terrainRows = 6;
    int wallPercent = 12;  // chance that a row's cost for one movement type is 99
    int minCost = 1;
    int maxCost = 9;
    int steepPercent = 5;  // chance of a cost of steepMin to steepMax, so that totals reach 99
    int steepMin = 20;
    int steepMax = 60;
    int maxUnitsPerSide = 10;
};

// rng() % n keeps the generated worlds the same on every standard library.
inline int pick(std::mt19937& rng, int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); }

inline RandomWorld makeRandomWorld(std::mt19937& rng, const WorldShape& shape) {
    RandomWorld w;
    for (int r = 0; r < shape.terrainRows; ++r) {
        TerrainType t;
        for (int k = 0; k < 3; ++k) {
            if (pick(rng, 1, 100) <= shape.wallPercent) t.moveCost[k] = kImpassable;
            else if (pick(rng, 1, 100) <= shape.steepPercent) t.moveCost[k] = pick(rng, shape.steepMin, shape.steepMax);
            else t.moveCost[k] = pick(rng, shape.minCost, shape.maxCost);
        }
        w.terrainTypes.push_back(t);
    }
    for (int k = 0; k < 3; ++k) {
        UnitType u;
        u.moveType = k;
        u.move = pick(rng, 1, 20);
        u.maxFuel = 99;
        w.unitTypes.push_back(u);
    }
    w.map.resize(shape.height);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            w.map[y].push_back(MapCell{x, y, pick(rng, 0, shape.terrainRows - 1), -1, -1});
    for (auto& list : w.units) {
        const int count = pick(rng, 0, shape.maxUnitsPerSide);
        for (int i = 0; i < count; ++i) {
            Unit u;
            u.x = pick(rng, 0, shape.width - 1);
            u.y = pick(rng, 0, shape.height - 1);
            u.type = pick(rng, 0, 2);
            u.fuel = pick(rng, 0, 99);
            u.hp = 10;
            list.push_back(u);
        }
    }
    return w;
}

// Mostly small maps, where the literal references are quick, and some up to 64 x 64.
inline void pickSize(std::mt19937& rng, WorldShape& shape) {
    const int roll = pick(rng, 1, 100);
    const int top = roll <= 70 ? 16 : roll <= 92 ? 40 : 64;
    shape.width = pick(rng, 1, top);
    shape.height = pick(rng, 1, top);
}

// A square world for the benchmarks: costs 1 to 9, a tenth of the rows walled for some
// movement type, no steep terrain, and up to size / 2 units a side.
inline RandomWorld makeSquareWorld(int size, unsigned seed) {
    std::mt19937 rng(seed);
    WorldShape shape;
    shape.width = size;
    shape.height = size;
    shape.wallPercent = 10;
    shape.steepPercent = 0;
    shape.maxUnitsPerSide = size / 2;
    return makeRandomWorld(rng, shape);
}
