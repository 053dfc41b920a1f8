// A unit bought at a factory.
#pragma once

#include <vector>

#include "data/records.h"
#include "rules/command.h"

// Appends a new unit of type to side's list on cell (x, y), already marked as having acted,
// with full hit points, fuel and ammunition; returns the type's price.
int produceUnit(UnitLists& units, const UnitTypeTable& unitTypes, int side, int type, int x, int y);
// A planner's purchase on its copy of the lists: the unit appended as produceUnit does and its Buy
// command added to purchases; returns the price.
int buyOnCopy(UnitLists& units, const UnitTypeTable& unitTypes, int side, int type, Cell at,
              std::vector<Command>& purchases);
