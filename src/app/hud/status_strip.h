// The strip that tells a person during their turn which day it is, whose turn, and the money of
// both sides. Where it goes is chosen by app/panel_places.h: in the frame above a small map, or
// at the top of the screen in the half away from the cursor, and elsewhere when that would cover
// a unit.
#pragma once

#include "data/records.h"

constexpr int kStatusStripWidth = 304;
constexpr int kStatusStripHeight = 36;

void drawStatusStrip(const Players& players, int currentSide, int day, int x, int y);
