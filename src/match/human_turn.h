// The human side's frame, one function per mode.
#pragma once

#include "match/frame_context.h"

UpdateResult runHumanMode(FrameContext& f);

// Browse: select the unit on the cursor cell (any side), build its range, remember its cell.
void selectUnitAt(FrameContext& f, int side, int index);
// One frame of looking over the map; true when the turn was ended from it (the mouse's button).
bool browseFrame(FrameContext& f);
void unitSelectedFrame(FrameContext& f);
void movingFrame(FrameContext& f);

// Units of the side that have not acted this turn.
bool anyUnitWaiting(const UnitLists& units, int side);
// The cursor to the next unit of the person's side that has not acted: the first after the one
// under the cursor in list order, round to the start. False, the cursor unmoved, when none waits.
bool cursorToWaitingUnit(FrameContext& f);
