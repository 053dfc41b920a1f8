// The terrain and the unit under a person's cursor, in the bottom corner away from it.
#pragma once

#include "data/records.h"

void drawCellInfoPanel(const Player& p, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                       const TerrainTable& terrainTypes, int viewX);
