// The human cursor: repeat rules, movement over the map, and what the frame shows of it and of the
// selected unit's range.
#pragma once

#include "match/frame_context.h"

// Cursor steps: pressed, or held for 150 ms (80 ms while FastMove is held too).
bool stepTrigger(FrameContext& f, int action);
// Menu moves: pressed, or held for 150 ms.
bool menuTrigger(FrameContext& f, int action);
// Moves the cursor by the held directions (diagonally when two are held); stamps once if it moved.
void moveCursor(FrameContext& f);
// The cursor's picture on the cell, shown this frame.
void showCursor(FrameContext& f, int cellX, int cellY);
// The selected unit's reachable cells, shown this frame in the tint of whose it is: its own side's
// that can still move, one that has acted, or an enemy's.
void showRange(FrameContext& f);
