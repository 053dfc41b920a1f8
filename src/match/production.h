// Buying units at an own factory: the human list.
#pragma once

#include "match/frame_context.h"

// Draws the list and handles its keys; the price of the unit just appended, or -1.
int productionList(FrameContext& f);
void productionFrame(FrameContext& f);
