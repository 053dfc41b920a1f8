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
// Whether some action is newly pressed on the input record, or a mouse button, this frame, asked
// without using up the frame's input (the side's update samples it again).
bool anyActionPressed(const PlayerInput& input);
// Counts everything as already held, so a key still down from the previous turn or screen does
// not act until it has been released once; a mouse button down then comes up without a click.
void resetInput(PlayerInput& input);

// Keys and joypad buttons with a fixed meaning beside the bound actions: in a match, Tab and
// joypad button 4 put the cursor on the next unit that has not acted, and F1 opens the rules.
constexpr int kNextUnitKey = 15;              // Tab
constexpr uint32_t kNextUnitButton = 1u << 7;  // joypad button 4
constexpr int kRulesKey = 59;                 // F1

// Newly down in this frame's sample, like isPressed. A key or button one of the actions is bound
// to means that action only, and the keyboard is not looked at while a joypad button is down.
bool isFixedKeyPressed(const PlayerInput& input, int keyCode);
bool isFixedButtonPressed(const PlayerInput& input, uint32_t button);
