// The human cursor: repeat rules, movement over the map, its picture and the range overlay.
#pragma once

#include "match/frame_context.h"

// Cursor steps: pressed, or held for 150 ms (80 ms while FastMove is held too).
bool stepTrigger(FrameContext& f, int action);
// Menu moves: pressed, or held for 150 ms.
bool menuTrigger(FrameContext& f, int action);
// Moves the cursor by the held directions (diagonally when two are held); stamps once if it moved.
void moveCursor(FrameContext& f);
void drawCursor(const FrameContext& f, int cellX, int cellY);
// The tint of the selected unit's range: blue for an own unit that can still move, grey for one
// that has acted, red for an enemy's.
gfx::Color rangeColour(const FrameContext& f);
// That tint over every reachable cell inside the window.
void drawRangeOverlay(const FrameContext& f);
