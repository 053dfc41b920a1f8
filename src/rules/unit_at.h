// Which unit stands on a cell: sides in order, each list in order, the first found. The rules, the
// person's turn and the panels all ask it; there is at most one unit a cell in a match that the
// rules have kept.
#pragma once

#include "data/records.h"

struct UnitPlace {
    int side = -1;  // -1: no unit stands there
    int index = -1;
};

UnitPlace unitAt(const UnitLists& units, Cell cell);
// The unit itself; nullptr when the cell is empty.
const Unit* unitOn(const UnitLists& units, Cell cell);
