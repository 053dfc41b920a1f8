/*
 * Turns the mouse state of a frame into what menus need: hit tests on rectangles, the row under
 * the pointer, left and right clicks, and wheel steps. pointAtMenu builds on rowAt and leftClicked
 * and only changes the caller's highlight when the mouse moved or clicked.
 */
#include "config/pointer.h"

bool pointerIn(const in::Mouse& mouse, int x1, int y1, int x2, int y2) {
    return mouse.inside && mouse.x >= x1 && mouse.x < x2 && mouse.y >= y1 && mouse.y < y2;
}

int rowAt(const in::Mouse& mouse, const PointerRows& rows) {
    // A pitch or count of zero or less means no rows, and it also keeps the division below from
    // dividing by zero.
    if (rows.pitch <= 0 || rows.count <= 0) return -1;
    if (!pointerIn(mouse, rows.left, rows.top, rows.right, rows.top + rows.pitch * rows.count)) return -1;
    return (mouse.y - rows.top) / rows.pitch;
}

bool leftClicked(const in::Mouse& mouse) { return mouse.inside && (mouse.pressed & in::kMouseLeft) != 0; }

bool leftClickedIn(const in::Mouse& mouse, int x1, int y1, int x2, int y2) {
    return leftClicked(mouse) && pointerIn(mouse, x1, y1, x2, y2);
}

bool rightClicked(const in::Mouse& mouse) { return (mouse.clicked & in::kMouseRight) != 0; }

MenuPointing pointAtMenu(const in::Mouse& mouse, const PointerRows& rows, int& highlighted) {
    MenuPointing result;
    const bool clicked = leftClicked(mouse);
    if (!mouse.moved && !clicked) return result;
    const int row = rowAt(mouse, rows);
    if (row < 0) return result;
    // A click on a new row counts as decide, not as a step.
    result.stepped = row != highlighted && !clicked;
    highlighted = row;
    result.decide = clicked;
    return result;
}

// wheelY of 1 with 3 rows per notch gives -3, that is 3 rows up the list.
int wheelRows(const in::Mouse& mouse, int rowsPerNotch) { return -mouse.wheelY * rowsPerNotch; }
