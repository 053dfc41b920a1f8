// What the match draws over the side's own frame so a player can follow it: the turn banner, the
// status strip of a person's turn, the attack forecast, the notices and the victory panel. The
// strip, the banner and the victory panel are placed by app/panel_places.h, clear of the units.
#pragma once

#include "app/game.h"

// The overlays for the frame that has just run; view is where the map view drew the window.
void drawMatchOverlays(Game& game, const ViewPlacement& view, int now);
