// The binding table and config.txt: which keyboard key and which joypad bits stand for each
// action. Row 0 holds keyboard key codes, rows 1 and 2 the masks of the first and second pad.
#pragma once

#include <array>
#include <string>

#include "data/records.h"

constexpr std::array<int, kActionCount> kKeyboardDefaults{208, 203, 205, 200, 28, 1, 42};
constexpr std::array<int, kActionCount> kPadDefaults{1, 2, 4, 8, 16, 32, 64};

// Every row to its defaults, and both input records linked to the table.
void setDefaultBindings(std::array<PlayerInput, 2>& inputs, BindingTable& table);
// config.txt in the settings' folder (platform/game_folders.h).
std::string keyBindingsPath();
// Loads the 21 numbers of the file over the table. A missing, short or damaged file (a token
// that is not a number, a key code outside 0..255) is reported, leaves the defaults in every row
// and is written anew; the table is never left half-loaded.
void readConfigFile(BindingTable& table, const std::string& path = keyBindingsPath());
// Replaces the file with the table, three lines of seven numbers; a failure is reported and the
// old file stays as it was.
void writeConfigFile(const BindingTable& table, const std::string& path = keyBindingsPath());
