// The bottom layer of every match frame: a 20 x 15 window of the map that follows the cursor,
// and the units standing in it. A map smaller than the window is drawn in the middle of the
// screen with a frame round it.
#pragma once

#include "data/records.h"
#include "data/view_layout.h"

struct MapView {
    // Map cell shown in the top left corner; kept from frame to frame and from match to match.
    int viewX = 0;
    int viewY = 0;
    // Pixel where that cell is drawn: (0, 0) but for a map smaller than the window.
    int left = 0;
    int top = 0;

    // Scrolls after the cursor, draws the terrain and the units, and returns the origin. Given the
    // unit types, a hurt unit also shows its hit points on its tile.
    Cell draw(const UnitLists& units, const GameMap& map, int cursorX, int cursorY,
              const UnitTypeTable* unitTypes = nullptr);
    ViewPlacement placement() const { return {viewX, viewY, left, top}; }
};

// The hit points of a unit below its maximum, small in the bottom right corner of its tile at
// (x, y), so a player sees how hurt it is without asking the cell panel.
void drawHitPoints(int x, int y, const Unit& unit, const UnitTypeTable& unitTypes);

// The scroll rule alone: where the origin goes for a cursor at (cursorX, cursorY).
void followCursor(MapView& view, const GameMap& map, int cursorX, int cursorY);
// Where the window's top left cell goes on the screen: the middle for a map that fits the
// window, so it does not sit in a corner with black beside it; (0, 0) for one that scrolls.
Cell mapScreenOrigin(const GameMap& map);
