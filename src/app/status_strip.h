// The strip that tells a person during their turn which day it is, whose turn, and the money of
// both sides. It sits at the top, in the half of the screen away from the cursor, like the cell
// panel at the bottom, so it never covers the cursor's cell.
#pragma once

#include "data/records.h"

constexpr int kStatusStripWidth = 304;
constexpr int kStatusStripHeight = 36;

// Left edge of the strip for a cursor in screen column cursorColumn (0 to 19).
int statusStripX(int cursorColumn);
void drawStatusStrip(const Players& players, int currentSide, int day, int cursorColumn);
