// One cell of a unit's walk along the scratch route, shared by the human and computer turns.
#pragma once

#include "match/frame_context.h"

// Moves the selected unit and the cursor to the next route cell and pays its entry cost (the
// start cell is free). Returns false, doing nothing, when no route cell is left.
bool walkOneStep(FrameContext& f);
