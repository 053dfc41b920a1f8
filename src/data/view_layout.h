// The match is seen through a window of 20 x 15 cells of 32 x 32 pixels: the map view draws it,
// and the cursor and the range are drawn over it in the same cells.
#pragma once

constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
constexpr int kTile = 32;
