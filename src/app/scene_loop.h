// The entry point's work: start-up, one frame of the current scene at a time, shut-down.
#pragma once

#include "app/game.h"
#include "session/running_match.h"

// Opens the kit, loads tables, pictures and bindings. 0 to enter the frame loop; 1 when the
// window was closed before the first frame; -1 when the program must end with -1.
int startUp(Game& game);
// One pass of the frame loop. False when the loop ends (window closed or a screen gave -1).
bool runFrame(Game& game);
// One frame of the match: the map view, the update of the side to move, the panels over them.
void runMatchFrame(Game& game);
// The match as it stands, drawn without moving it on (a paused replay).
void showMatchStill(Game& game);
void shutDown(Game& game);
// All of the above; the program's exit code.
int runProgram();
