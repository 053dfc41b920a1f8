// Named saves beside the one save file of the system menu: each a whole save in the saves' folder
// under slots/, its file named after the player's name for it, written whole or not at all as the
// save is. A slot is never replaced unless the caller says the player agreed.
#pragma once

#include <string>
#include <vector>

#include "data/match_tally.h"
#include "data/records.h"

// The folder of the slots (under the saves' folder of platform/game_folders.h).
std::string slotFolder();
// The file of the slot named name (UTF-8): letters, digits, '-' and '_' as they are, every other
// byte as %XX, so every name has its own file and the name is read back from it.
std::string slotFileName(const std::string& name);
// The name a slot's file was made from; "" when the file name is not one of a slot.
std::string slotNameOf(const std::string& fileName);

struct SlotEntry {
    std::string name;
    std::string path;
    long long written = 0;  // milliseconds since the epoch
    bool readable = false;  // the file holds a whole save for these tables
    int day = 0;
    std::string mapName;
    int width = 0;
    int height = 0;
};

// The slots of folder, newest first, each read far enough to tell its map and day.
std::vector<SlotEntry> listSlots(const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                                 const std::string& folder = slotFolder());

enum class SlotWrite { Written, Exists, Failed };
// Writes the save text into the slot named name. An existing slot is replaced only when replace is
// true; otherwise the result is Exists and nothing is written.
SlotWrite writeSlot(const std::string& name, const std::string& saveText, bool replace,
                    const std::string& folder = slotFolder());
