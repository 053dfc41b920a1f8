// The sounds of a game folder: each is present, in the one format the game's sounds have
// (mono, 16-bit, 22050 Hz), whole to its last byte, centred on zero (no offset), and accepted
// by the game's own loader.
#pragma once

#include <string>

#include "fault.h"

// Needs the kit started. Returns how many sound files it could read.
int checkSounds(const std::string& folder, Faults& faults);
