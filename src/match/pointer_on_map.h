// The mouse over the map in a person's turn: the cell under the pointer, read once a frame.
// Moving the pointer over a cell puts the cursor there (as the keys would, with the same sound);
// a left click there is Decide on that cell, a right click is Cancel. Panels that only show
// something lie over the map without catching a click: the cell below it is the one meant.
#pragma once

#include "match/frame_context.h"

struct PointerOnMap {
    bool onCell = false;   // the pointer is over a cell of the map
    Cell cell{0, 0};
    bool moved = false;    // the player moved the pointer (over a cell) this frame
    bool clicked = false;  // the left button went down on the cell this frame
    bool cancel = false;   // a right click (not a drag) this frame
};

PointerOnMap pointerOnMap(const FrameContext& f);

// Puts the cursor on the cell the pointer was moved over; true (and the cursor's step sound) when
// it moved. The keys' repeat timing is left alone. A click is left to cursorToClick.
bool followPointer(FrameContext& f, const PointerOnMap& pointer);
// A click puts the cursor on its cell before it is taken as Decide there.
void cursorToClick(FrameContext& f, const PointerOnMap& pointer);
