// The binding table and config.txt: which keyboard key and which joypad bits stand for each
// action. Row 0 holds keyboard key codes, rows 1 and 2 the masks of the first and second pad.
#pragma once

#include <array>
#include <string>

#include "data/records.h"

// After the first seven: Tab for the next unit, F1 for the rules, M for the sound; a pad's button 4
// for the next unit, and no button for the other two (0 is no bit at all).
constexpr std::array<int, kActionCount> kKeyboardDefaults{208, 203, 205, 200, 28, 1, 42, 15, 59, 50};
constexpr std::array<int, kActionCount> kPadDefaults{1, 2, 4, 8, 16, 32, 64, 128, 0, 0};

// The key (row 0) or pad bits (rows 1 and 2) action answers to. One of the later actions gives way
// to the first seven: a key config.txt binds to one of those (a file from before the later actions
// existed may bind M to Decide) is not also theirs; the key configuration never makes two share.
int boundEntry(const BindingTable& table, size_t row, int action);

// Every row to its defaults, and both input records linked to the table.
void setDefaultBindings(std::array<PlayerInput, 2>& inputs, BindingTable& table);
// config.txt in the settings' folder (platform/game_folders.h).
std::string keyBindingsPath();
// The file: three lines of seven numbers, the first seven actions of rows 0, 1 and 2, then a fourth
// line with the later actions (NextUnit, Rules, Mute) of rows 0, 1 and 2. A reader that knows only
// the first seven takes the first 21 numbers and ignores the rest, as it always has.
//
// Loads the file over the table. A missing, short or damaged file (a token that is not a number, a
// key code outside 0..255) in its first 21 numbers is reported, leaves the defaults in every row and
// is written anew; the table is never left half-loaded. The fourth line is taken only whole and
// sound; without it (a file from before it) the later actions keep what they held, unreported.
void readConfigFile(BindingTable& table, const std::string& path = keyBindingsPath());
// Replaces the file with the table, in the four lines above; a failure is reported and the old file
// stays as it was.
void writeConfigFile(const BindingTable& table, const std::string& path = keyBindingsPath());
