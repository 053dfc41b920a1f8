// One attack between two neighbouring cells: both units strike at once, destroyed units leave
// their lists, and the ground under each of them takes damage and may be wrecked.
#pragma once

#include "data/records.h"

// The caller guarantees a unit at each position. No randomness: the same state always gives the
// same result.
void resolveCombat(UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                   int ax, int ay, int dx, int dy);
