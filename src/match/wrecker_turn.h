// The wrecker's turn, played like the computers' (one frame to choose, one per cell walked, one to
// act; then its purchases): a sparring partner for the strong computer in vortmark-sim.
#pragma once

#include "match/frame_context.h"

UpdateResult runWreckerMode(FrameContext& f);
