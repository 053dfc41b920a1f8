// Actions, not raw keys: every screen asks whether an action is newly pressed or held on one
// side's input record, through the shared binding table.
#pragma once

#include "data/records.h"

// A held direction or key steps again in menus and lists once this many milliseconds have passed
// since the last step.
constexpr int kRepeatDelayMs = 150;

// Reads this frame's joypad bits (the record's pad) and the keyboard into the record.
void sampleInput(PlayerInput& input);
// Down now and not down in the previous frame.
bool isPressed(const PlayerInput& input, int action);
// Down now.
bool isHeld(const PlayerInput& input, int action);
// Remembers this frame so the next frame's isPressed compares against it.
void endInputFrame(PlayerInput& input);
// Counts everything as already held, so a key still down from the previous turn or screen does
// not act until it has been released once; a mouse button down then comes up without a click.
void resetInput(PlayerInput& input);
