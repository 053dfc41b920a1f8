// The strip that tells a person during their turn which day it is, whose turn, and the money of
// both sides. Where it goes is chosen by app/panel_places.h: in the frame above a small map, or
// at the top of the screen in the half away from the cursor, and elsewhere when that would cover
// a unit.
#pragma once

#include "data/records.h"

constexpr int kStatusStripWidth = 304;
constexpr int kStatusStripHeight = 36;

// ownSide: the side whose money reads 資金 (the other's reads 相手). A match on one machine
// shows the side to move's; a match over the network this machine's side, whoever moves, so the
// other side's turn never shows the player's own money as the foe's.
void drawStatusStrip(const Players& players, int currentSide, int day, int x, int y, int ownSide);
