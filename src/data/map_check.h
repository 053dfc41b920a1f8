// What keeps a map from being played, or from being fair: the editor's 検査 lists it, the map
// list dims such maps and refuses to start them, saying why.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// One problem, with the cell it is about ({-1, -1} when it is about the map as a whole).
struct MapProblem {
    Cell cell{-1, -1};
    std::string text;
};

// Every problem of the grid, in this order: each side's headquarters (none, or more than one),
// each side's factories (none), the way between the two headquarters (none for ground units),
// factories that ground units cannot leave. Empty for a map that can be played.
std::vector<MapProblem> checkMap(const Grid& grid, const TerrainTable& terrainTypes);

// The player's message for a map that cannot be played: a first line, then one line a problem.
std::string unplayableMessage(const std::vector<MapProblem>& problems);
