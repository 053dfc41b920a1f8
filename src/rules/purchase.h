// A unit bought at a factory.
#pragma once

#include "data/records.h"

// Appends a new unit of type to side's list on cell (x, y), already marked as having acted,
// with full hit points, fuel and ammunition; returns the type's price.
int produceUnit(UnitLists& units, const UnitTypeTable& unitTypes, int side, int type, int x, int y);
