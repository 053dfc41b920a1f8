// The maps of a game folder, read with the game's own reader.
#pragma once

#include <string>

#include "data/records.h"
#include "fault.h"

// Checks every map in folder/mapdata against the terrain table; returns how many maps it read.
int checkMaps(const std::string& folder, const TerrainTable& terrainTypes, Faults& faults);
