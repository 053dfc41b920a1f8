// The font of a game folder: present, whole, opened at the game's size, with a glyph it can draw
// for every character a text of the game can hold.
#pragma once

#include <string>

#include "fault.h"

// Every character CP932 holds (the rule tables and the names players type are CP932), save its
// user-defined area, which has no agreed shapes; the game's own texts are among them.
std::string charactersOfTheGame();

// Needs the kit started. Returns 1 when the font serves, 0 otherwise.
int checkFont(const std::string& folder, Faults& faults);
