// Scene 200: rebinding every action for the keyboard and each joypad: decide, cancel and fast move,
// the four directions, the next unit, the rules reference and the sound.
#pragma once

#include "app/scene.h"
#include <array>
#include <string>

#include "config/key_bindings.h"
#include "data/images.h"
#include "data/records.h"

// The rows of actions; the row after them leaves the screen.
constexpr int kKeyConfigRows = 10;

struct KeyConfigState {
    int row = 0;          // an action's row (key_config_screen.cpp), or kKeyConfigRows: leave
    bool capturing = false;  // a direction's row waits for the next key pressed
    int device = 0;       // 0 keyboard, 1 first joypad, 2 second joypad
    int stamp = 0;
    bool started = false;
    bool prepared = false;  // the device's input record has been reset since it was chosen
    int backdrop = kPictureNotLoaded;
};

// The name shown for a key code; empty for a code without a name.
std::string keyName(int code);
// The name shown for a pad's binding: a button by its number, a direction of the pad, or なし.
std::string padButtonName(int mask);

// Results: 200 stay, 0 back to the title (config.txt has been written).
Scene runKeyConfigScreen(KeyConfigState& state, std::array<PlayerInput, 2>& inputs, BindingTable& bindings,
                       const std::string& configPath = keyBindingsPath());
