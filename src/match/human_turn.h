// The human side's frame, one function per mode.
#pragma once

#include "match/frame_context.h"

UpdateResult runHumanMode(FrameContext& f);

// Browse: select the unit on the cursor cell (any side), build its range, remember its cell.
void selectUnitAt(FrameContext& f, int side, int index);
void browseFrame(FrameContext& f);
void unitSelectedFrame(FrameContext& f);
void movingFrame(FrameContext& f);
