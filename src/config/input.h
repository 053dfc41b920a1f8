// Actions, not raw keys: every screen asks whether an action is newly pressed or held on one
// side's input record, through the shared binding table.
#pragma once

#include "data/records.h"

// A held direction or key steps again in menus, lists and on the map: the first time once the
// delay has passed since the press, then every time the rate has passed since the step before.
// Both are the player's settings (settings.txt); the game has always stepped every 150 ms.
constexpr int kRepeatDelayMs = 150;
struct KeyRepeat {
    int delayMs = kRepeatDelayMs;
    int rateMs = kRepeatDelayMs;
};
// In force for every screen from now on (the settings are applied at start-up and on every change).
void setKeyRepeat(const KeyRepeat& repeat);
const KeyRepeat& keyRepeat();
// Whether a step is due for a held action: sinceStepMs since the last step, heldMs since the key
// (or pad bit) of the action went down. A last step no newer than the key's going down was its
// press, and the delay counts from it; a later one was a repeat, and the rate counts. moreThan: the
// screens that step only once more than the time has passed (the title and the lists before a match).
bool repeatDue(int sinceStepMs, int heldMs, bool moreThan = false);
// Pressed, or held with a repeat due since lastStep (a sys::ticks() time).
bool steps(const PlayerInput& input, int action, int now, int lastStep, bool moreThan = false);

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

// Whether the action's key or a bit of either pad's binding is down now, read straight from the kit:
// for the actions every screen answers (the rules, the sound), whoever's input record is read.
bool actionDownAnywhere(const BindingTable& table, int action);
// How long the action has been held, from the sample in which its key (or one of its pad bits) went
// down; -1 when it is not held.
int heldFor(const PlayerInput& input, int action, int now);
