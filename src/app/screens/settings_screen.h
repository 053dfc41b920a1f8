// Scene 300: the settings of settings.txt, one row per entry of the settings table
// (config/settings.h) and a last row that leaves. Drawn and driven like the key configuration
// screen; any device answers (config/any_device_input.h).
#pragma once

#include "app/scene.h"
#include <string>

#include "config/any_device_input.h"
#include "config/settings.h"
#include "data/images.h"
#include "data/records.h"

struct SettingsScreenState {
    int row = 0;  // an entry of the table, or the entry count for the row that leaves
    int stamp = 0;
    bool started = false;
    bool prepared = false;  // input reset since the screen was entered
    AnyDeviceInput input;
    int backdrop = kPictureNotLoaded;
};

// Up and Down choose a row; Left and Right (or Decide, going round) change its value, which
// takes effect at once. Only the window scales that fit the desktop are offered. Decide on the last row, or Cancel on any, leaves and writes the file.
// Results: 300 stay, 0 back to the title, 500 the rules (the row after the entries).
Scene runSettingsScreen(SettingsScreenState& state, Settings& settings, const BindingTable& bindings,
                      const std::string& path = settingsPath());

// Puts into force what the kit carries out for the settings (the display and the window's size).
// Runs at start-up and after every change; an entry that the kit carries out adds its call here.
void applySettings(const Settings& settings);
// A window scale larger than the desktop now holds (one chosen on a bigger screen) becomes
// automatic. Not a fault of the file: nothing is said, and the file changes only when the
// settings are next written.
void fitWindowScale(Settings& settings);
