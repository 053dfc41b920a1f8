// The two rule tables, read once at start-up from gamedata/: unit types and terrain rows.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

enum class TableStatus { Ok, Missing, Damaged };

struct TableProblem {
    std::string file;  // as given, e.g. "gamedata/landdata.vmk"
    int line = 0;      // 1-based; 0 when the fault belongs to the whole file
    std::string problem;
};

// Reads folder/unitdata.vmk and then folder/landdata.vmk, names converted to UTF-8, and checks
// what the rest of the game relies on (row numbers in range, three-row owner groups, the two
// headquarters rows, movement types). Missing: a file cannot be opened (the terrain table is not
// tried when the unit table is missing). Damaged: problems lists every fault found.
TableStatus readTables(const std::string& folder, UnitTypeTable& unitTypes, TerrainTable& terrainTypes,
                       std::vector<TableProblem>& problems);

// Start-up: fills both tables from gamedata/. A missing file ends the program silently; a damaged
// one first shows a box naming the file and line. Returns 0, or -1 when the program must end.
int loadTables(UnitTypeTable& unitTypes, TerrainTable& terrainTypes);
