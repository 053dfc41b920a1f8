// Buying units at an own factory: the human list, and the purchase step the computer shares.
#pragma once

#include "match/frame_context.h"

// Appends a new unit of type to side's list on cell (x, y), already marked as having acted,
// with full hit points, fuel and ammunition; returns the type's price.
int produceUnit(UnitLists& units, const UnitTypeTable& unitTypes, int side, int type, int x, int y);

// Draws the list and handles its keys; the price of the unit just appended, or -1.
int productionList(FrameContext& f);
void productionFrame(FrameContext& f);
