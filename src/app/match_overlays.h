// What the match draws over the side's own frame so a player can follow it: the turn banner, the
// status strip of a person's turn, the attack forecast, the notices and the victory summary.
#pragma once

#include "app/game.h"

// Whether some action is newly pressed on the input record, or a mouse button, this frame, asked
// without using up the frame's input (the side's update samples it again).
bool anyActionPressed(const PlayerInput& input);
// The overlays for the frame that has just run; view is the map's scroll origin.
void drawMatchOverlays(Game& game, Cell view, int now);
