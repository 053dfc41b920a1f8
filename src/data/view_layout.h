// The match is seen through a window of 20 x 15 cells of 32 x 32 pixels: the map view draws it,
// and the cursor and the range are drawn over it in the same cells.
#pragma once

#include "data/records.h"

constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
constexpr int kTile = 32;

// The cell of the map drawn at picture pixel (x, y) with the cell view in the top left corner of
// the window; false when no cell of the map is drawn there (off the window, past the map's edge).
// Every reading of the pointer on the match's map goes through here.
inline bool mapCellAtPixel(const GameMap& map, Cell view, int x, int y, Cell& cell) {
    if (x < 0 || y < 0 || x >= kViewColumns * kTile || y >= kViewRows * kTile) return false;
    const int column = view[0] + x / kTile;
    const int row = view[1] + y / kTile;
    if (row < 0 || row >= mapHeight(map) || column < 0 || column >= static_cast<int>(map[static_cast<size_t>(row)].size()))
        return false;
    cell = {column, row};
    return true;
}
