// The turns of the scripted sparring partners (the wrecker, and the plan a Scripted player holds),
// played like the computers' (one frame to choose, one per cell walked, one to act; then their
// purchases): sparring partners for the strong computer in vortmark-sim.
#pragma once

#include "match/frame_context.h"

UpdateResult runWreckerMode(FrameContext& f);
// A player whose plan cannot be read plays the plan of a default SparringPlan.
UpdateResult runScriptedMode(FrameContext& f);
