// The match is seen through a window of 20 x 15 cells of 32 x 32 pixels: the map view draws it,
// and the cursor and the range are drawn over it in the same cells.
#pragma once

constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
constexpr int kTile = 32;

// Where the window lies on the screen. A map larger than the window scrolls under it and the
// window fills the screen; a smaller one stands still in the middle of the screen, framed, so
// the window's top left cell (viewX, viewY) is drawn at pixel (left, top).
struct ViewPlacement {
    int viewX = 0;
    int viewY = 0;
    int left = 0;
    int top = 0;

    int cellX(int column) const { return left + (column - viewX) * kTile; }
    int cellY(int row) const { return top + (row - viewY) * kTile; }
    // The screen column (0 to 19) a map column is drawn in, by the middle of its cell: the
    // panels and menus that keep to the half of the screen away from the cursor go by it.
    int screenColumn(int column) const { return (cellX(column) + kTile / 2) / kTile; }
};
