// The score of each piece of music the game plays.
#pragma once

#include "data/sounds.h"
#include "music.h"

const Song& songFor(Music music);
