// Where the minimap of a map larger than the screen lies: the top left corner, a few pixels a
// cell, as large as fits a quarter of the screen or so. Over it the pointer is the minimap's, not
// the map's.
#pragma once

#include "data/records.h"

struct MinimapPlace {
    bool shown = false;
    int x = 0;
    int y = 0;
    int cell = 0;  // pixels a map cell takes
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const { return shown && px >= x && py >= y && px < x + width && py < y + height; }
};

constexpr int kMinimapLeft = 4;
constexpr int kMinimapTop = 4;
// Clear of the mouse's button bar when it stands at the top (from x 185).
constexpr int kMinimapMostWidth = 176;
constexpr int kMinimapMostHeight = 144;

// Whether the side to move has the minimap on screen (chosen: the player's setting): a person of
// this machine while looking over the map or choosing a destination, where it is what finds the
// way (a menu, the production list or a target stands where it would); anyone else's turn, but
// for a battle and the victory screen, which fill the screen.
bool minimapWanted(const Player& mover, bool ownTurn, bool chosen);
// The minimap of map, when wanted and the map does not fit the screen's 20 x 15 cells.
MinimapPlace minimapPlace(const GameMap& map, bool wanted);
// The map cell under the minimap's pixel (px, py); false off the minimap or past a short row.
bool minimapCellAt(const MinimapPlace& place, const GameMap& map, int px, int py, Cell& cell);
// The view's top left cell that shows cell in the middle of the screen, kept within the map.
Cell viewCentredOn(const GameMap& map, Cell cell);
