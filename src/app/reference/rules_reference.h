// Scene 600: the rules reference (app/rules_pages.h), opened with F1 in a match and from the
// settings screen. Left and Right turn the pages, Up and Down scroll a page longer than the
// screen; Decide, Cancel or F1 go back to where it was opened, a match waiting as it was left.
// Any device answers (config/any_device_input.h).
#pragma once

#include <vector>

#include "app/reference/rules_pages.h"
#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/images.h"
#include "data/records.h"

struct RulesReferenceState {
    Scene returnTo = Scene::Title;  // the screen it was opened from
    int page = 0;
    int firstLine = 0;              // the line of the page on the top row
    int stamp = 0;
    bool prepared = false;          // input reset since the screen was opened
    bool rulesKeyDown = false;      // the Rules action (F1) as the frame loop last saw it
    AnyDeviceInput input;
    std::vector<RulesPage> pages;   // made from the tables when first opened
    int backdrop = kPictureNotLoaded;
};

// Rows of a page on the screen.
constexpr int kRulesRows = 22;

// The reference is opened over the screen `from` in this frame: the keys down now (F1, or the
// Decide that chose it) must be let go before they count, but a key that goes down in the very next
// frame is a press like any other.
void openRulesReference(RulesReferenceState& state, Scene from);

// Whether F1 has just gone down (the frame loop asks once a frame, on every screen), unless the
// player has bound it to one of the keyboard's actions.
bool takeRulesKey(RulesReferenceState& state, const BindingTable& bindings);

Scene runRulesReference(RulesReferenceState& state, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                        const BindingTable& bindings);
