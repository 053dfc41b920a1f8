// Where the command and system menus stand. Opened from the keys or a pad they keep their fixed
// column on the side of the screen away from the cursor, so a player who knows the menu finds it
// there. Opened by a click they stand beside the clicked cell instead: the hand is already there,
// and a menu whose first item changes with what is offered must not lie where the pointer
// travels to it by habit.
#pragma once

#include "data/records.h"
#include "data/view_layout.h"

constexpr int kMenuWidth = 64;
constexpr int kMenuRowHeight = 32;
constexpr int kMenuTop = 40;

struct MenuPlace {
    int left = 0;
    int top = kMenuTop;
    // Beside a clicked cell, whose screen pixel is (cellLeft, cellTop); false in the fixed column.
    bool besideCell = false;
    int cellLeft = 0;
    int cellTop = 0;
};

// No cell: the menu was opened by the keys or a pad.
constexpr Cell kNoMenuCell{-1, -1};

// The place of a menu of rows items. beside is the clicked cell (kNoMenuCell for the keys);
// cursorColumn is the cursor's screen column (0 to 19), which the fixed column keeps away from.
// Beside a cell the menu leaves the cell's neighbour free (an attack's target often stands there)
// and goes to the cell's left where the screen's right edge is too near; its rows run down from
// the cell's top, kept on the screen.
MenuPlace menuPlace(const ViewPlacement& view, Cell beside, int cursorColumn, int rows);
