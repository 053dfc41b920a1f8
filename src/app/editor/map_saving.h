// Keeping a map in mapdata/ from a screen: the editor's 保存 and the random map's 保存 ask the
// name the same way and write through config/map_save.h.
#pragma once

#include <string>

#include "data/records.h"

// Asks a name with the line input at (x, y) (the caller has drawn the prompt), refuses a name
// the file system or the map list could not take, asks before replacing a map of that name, and
// writes. Returns the name; "" when nothing was written (cancelled, refused or failed: each told
// but the cancel).
std::string saveMapAs(const Grid& grid, int x, int y, const std::string& caption);
// Writes the grid under a name already chosen. False, and the player told, when it fails.
bool saveMapTo(const Grid& grid, const std::string& name);
