// The map list's first entry, ランダムマップ: a fair map from the random map generator (the one
// vortmark-mapgen uses) in one of three sizes, with its preview and seed; Decide plays it, Right
// rolls another, 保存 keeps it in mapdata/.
#pragma once

#include "app/scene.h"
#include "platform/catalog.h"
#include <cstdint>
#include <string>

#include "data/records.h"

struct RandomMapSize {
    const char* label;
    int width;
    int height;
};
constexpr RandomMapSize kRandomMapSizes[3] = {{trLater("小 20×15"), 20, 15}, {trLater("中 32×24"), 32, 24}, {trLater("大 48×36"), 48, 36}};

// Two steps: the sizes (the highlighted one's map shown), then the map of the chosen size with
// its two lines, このマップで遊ぶ and 保存.
enum RandomMapLine { PlayRandomMapLine = 0, SaveRandomMapLine = 1 };

struct RandomMapState {
    bool active = false;      // shown in place of the list
    bool sizeChosen = false;  // on the second step
    int size = 0;             // the size highlighted or chosen
    int line = 0;             // on the second step
    uint64_t seed = 0;        // the seed of the map shown; 0 until one is drawn
    // The map for that seed and size, made when either changes.
    Grid grid;
    uint64_t gridSeed = 0;
    int gridSize = -1;
    std::string status;  // what 保存 did
};

// A seed nobody can guess, 1 to 999,999,999 (short enough to read off the screen and pass to
// vortmark-mapgen --seed).
uint64_t freshMapSeed();
// The map of the seed at the size, as vortmark-mapgen writes it with --seed and --size.
Grid randomMapFor(uint64_t seed, int size);

// One frame of the choice, over the map list's backdrop. Results: 50 stay (Cancel goes back a
// step, from the sizes to the list: active becomes false), 60 the map is built into map. saved is set when a map was written
// into mapdata/, so the list must be read again.
Scene runRandomMap(RandomMapState& state, int& backdrop, GameMap& map, const TerrainTable& terrainTypes,
                 PlayerInput& input, int now, int& lastStep, bool& saved);
