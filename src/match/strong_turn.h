// The strong computer's turn, with the same pace and look as the other computer: first the turn is
// planned, one step a frame (ai/strong_plan); then one unit at a
// time, one frame to choose, one per cell walked, one to act (and the battle shown); then its
// purchases and the end of the turn.
#pragma once

#include "match/frame_context.h"

UpdateResult runStrongComputerMode(FrameContext& f);
