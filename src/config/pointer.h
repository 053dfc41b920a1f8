// What the screens ask of the mouse (in::mouse): the row under the pointer, a click on it, a
// right click, the wheel. The kit knows only the game's pixels; each screen says where its rows
// lie. Beside the keys and pads, never instead: the mouse acts only when it is used, so a mouse
// left alone never takes the highlight or the cursor from the keys.
#pragma once

#include "platform/kit.h"

// count rows stacked from top, pitch pixels apart, between left and right (right excluded).
struct PointerRows {
    int left = 0;
    int top = 0;
    int right = 0;
    int pitch = 20;
    int count = 0;
};

// Whether the pointer is over the picture within x1 <= x < x2, y1 <= y < y2.
bool pointerIn(const in::Mouse& mouse, int x1, int y1, int x2, int y2);
// The row under the pointer; -1 over none.
int rowAt(const in::Mouse& mouse, const PointerRows& rows);
// A left click this frame anywhere on the picture (where a whole screen answers to Decide).
bool leftClicked(const in::Mouse& mouse);
// A left click this frame within the rectangle.
bool leftClickedIn(const in::Mouse& mouse, int x1, int y1, int x2, int y2);
// The mouse's Cancel: the right button pressed and let go without dragging.
bool rightClicked(const in::Mouse& mouse);

// The pointer over a menu whose highlighted row is highlighted: moved onto a row, it highlights
// it; a left click on a row highlights it and asks for it to be decided.
struct MenuPointing {
    bool stepped = false;  // moved onto another row, which is now highlighted (the step's sound)
    bool decide = false;   // clicked: decide the (now) highlighted row
};
MenuPointing pointAtMenu(const in::Mouse& mouse, const PointerRows& rows, int& highlighted);

// Rows a list moves for the wheel this frame: positive down the list.
int wheelRows(const in::Mouse& mouse, int rowsPerNotch);
