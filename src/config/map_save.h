// Maps the player keeps (from the editor, or a random map from the map list): written as
// mapdata/<name>.vmk (of the player's folder when installed: data/map_file.h) through the safe
// writer of the saves, so a save that fails half-way leaves the old map whole.
#pragma once

#include <string>

#include "data/records.h"

// A name a map may be saved under: 1 to 32 of the letters A-Z and a-z, the digits, '_' and '-'
// (a file name on every system, and nothing that reaches outside mapdata/).
bool validMapName(const std::string& name);
bool mapFileExists(const std::string& name);
// Writes the grid as map <name>: true when the whole file is in place. On false the file that
// was there before (if any) is unchanged.
bool writeMapFile(const std::string& name, const Grid& grid);
