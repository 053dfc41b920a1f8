// Saving into a named slot (scene 900), beside the system menu's one save: S, joypad button 7 or
// the mouse's 保存… button in a person's own turn opens it over the map. The first line makes a new
// slot (its name typed, or the map and day when none is typed); the others are the slots there
// are, newest first, and choosing one replaces it once the player says yes. A name already taken
// is asked about too. Cancel goes back to the match as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "config/save_slots.h"

struct Game;

constexpr int kSlotSaveKey = 31;                // S
constexpr uint32_t kSlotSaveButton = 1u << 10;  // joypad button 7

struct SlotSaveState {
    bool prepared = false;
    bool keyDown = true;
    std::vector<SlotEntry> slots;
    int selected = 0;     // 0: a new slot; k: slots[k - 1]
    int firstShown = 0;
    int stamp = 0;
    AnyDeviceInput input;
};

// Rows of the list shown at once.
constexpr int kSlotRows = 12;

// Whether S or joypad button 7 has just gone down, unless bound to an action.
bool takeSlotSaveKey(SlotSaveState& state, const BindingTable& bindings);
// A person of this machine looks over the map in its own turn of a match played here: a slot may
// be saved now.
bool slotSaveAllowed(const Game& game);
// The name a new slot gets when the player types none: the map and the day.
std::string defaultSlotName(const Game& game);

Scene runSlotSave(Game& game);
