// Fair random maps for the shipped rule tables (vortmark-mapgen and the map list's random map): the map turned half way round is the same map
// with the two sides' buildings swapped, both headquarters are joined by road, and each side
// starts with its own factories and cities near its headquarters, with neutral ones to take.
#pragma once

#include <cstdint>
#include <vector>

// Rows of the shipped terrain table the maps are made of.
enum MapRow {
    PlainRow = 0,
    ForestRow = 1,
    MountainRow = 2,
    SeaRow = 3,
    RoadRow = 4,
    RiverRow = 5,
    NeutralHeadquartersRow = 6,
    RedHeadquartersRow = 7,
    BlueHeadquartersRow = 8,
    NeutralCityRow = 9,
    RedCityRow = 10,
    BlueCityRow = 11,
    NeutralFactoryRow = 12,
    RedFactoryRow = 13,
    BlueFactoryRow = 14,
};

// Rows by y, cells by x, as a map file holds them.
using MapGrid = std::vector<std::vector<int>>;

// The cell the given one turns into when the map is turned half way round.
struct GridCell {
    int x;
    int y;
};
GridCell mirrorOf(GridCell c, int width, int height);
// The row a cell of the given row turns into on the other half: the same building of the other
// side; terrain and neutral buildings stay as they are.
int mirrorRow(int row);

// A small seeded generator, the same on every machine (the standard distributions are not).
struct MapRandom {
    uint64_t state;
    explicit MapRandom(uint64_t seed) : state(seed) {}
    uint64_t next();
    int between(int lo, int hi);  // lo..hi, both included
};

// The map of the given size for the seed; the same seed and size always give the same map.
MapGrid generateMap(uint64_t seed, int width, int height);

// The stream of map number n (1 and up) of a run of vortmark-mapgen with the given seed: a map
// without a size given draws its width and height from it first, then the seed of generateMap.
MapRandom numberedMapStream(uint64_t runSeed, int number);
// Map number 1 of that run with the size given (--size WxH): the random map of the map list for
// its seed, so a player can make the same map again with the tool.
MapGrid generateSeededMap(uint64_t runSeed, int width, int height);
