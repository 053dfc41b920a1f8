// The pictures of a game folder: each is whole and holds the tiles the tables ask for.
#pragma once

#include <string>

#include "data/records.h"
#include "fault.h"

// Needs the kit started. Call before the pictures replace the backdrop numbers in the terrain
// table. Returns how many pictures it could read.
int checkPictures(const std::string& folder, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                  Faults& faults);
