// The minimap of a map larger than the screen (match/minimap_place.h says where): the terrain in
// its small tiles, the buildings each side holds and its units in the side's colours, and a frame
// where the screen's view lies. N or joypad button 8 shows and hides it (kept in settings.txt); a
// click on it centres the view there.
#pragma once

#include <cstdint>
#include <vector>

#include "data/records.h"
#include "match/minimap_place.h"

struct Game;

constexpr int kMinimapKey = 49;                 // N
constexpr uint32_t kMinimapButton = 1u << 11;   // joypad button 8

struct MinimapState {
    bool keyDown = true;
    // The terrain rows' tiles cut down to the cell size in use (the 4 x 4 tiles' top left part).
    int tileSize = 0;
    std::vector<int> tiles;
};

void drawMinimap(MinimapState& state, const GameMap& map, const UnitLists& units, const TerrainTable& terrainTypes,
                 const MinimapPlace& place, Cell viewOrigin);
// N or joypad button 8 newly down (unless bound to an action): the minimap shown or hidden, and the
// choice kept.
void toggleMinimapOnKey(Game& game);
// A click on the minimap in a person's turn, looking over the map or choosing a destination: the
// view centred on the clicked cell, the cursor there. True when it moved.
bool moveViewByMinimap(Game& game);
