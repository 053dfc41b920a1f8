// With the mouse in use, a pointer resting over a cell of the map for a moment shows what the cell
// panel says of it beside the pointer: the terrain with its cover and durability, and the unit
// standing there with its side, strengths and supplies. Any move of the pointer takes it away.
#pragma once

#include "data/records.h"
#include "data/view_layout.h"
#include "platform/kit.h"

struct Game;

// How long the pointer must rest before the box shows.
constexpr int kHoverRestMs = 500;

struct HoverState {
    int x = -1;
    int y = -1;
    int since = 0;
};

// The pointer's rest brought up to date for this frame; true once it has rested long enough over
// a cell of the map, which is then in cell.
bool pointerRestsOnCell(HoverState& state, const in::Mouse& mouse, const GameMap& map, const ViewPlacement& view,
                        int now, Cell& cell);
// The box for the cell, beside the pointer at (x, y) and kept on the screen.
void drawHoverInfo(const Game& game, Cell cell, int x, int y);
