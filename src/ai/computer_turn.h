// The computer's turn, one step per frame: pick the next unit, plan, walk, act; then buy units
// and end the turn.
#pragma once

#include "match/frame_context.h"

UpdateResult runComputerMode(FrameContext& f);
