// The recipes of the game's effects: each is drawn from oscillators, noise, envelopes and
// filters alone.
#pragma once

#include "data/sounds.h"
#include "wave.h"

Wave makeEffect(Sound sound);
