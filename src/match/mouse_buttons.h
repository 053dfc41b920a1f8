// Buttons a player using the mouse sees in a match: the log of what happened, and in a person's own
// turn, while looking over the map, the next unit that has not acted, the end of the turn and a
// save into a named slot. They
// appear only while the mouse is in use (a player on keys or a pad has keys for all three), in a
// small bar at the bottom of the screen, which then catches the clicks over it instead of the map.
#pragma once

#include <optional>
#include <vector>

#include "data/records.h"
#include "data/view_layout.h"
#include "platform/kit.h"

enum class MatchButton { Log, NextUnit, EndTurn, SaveSlot, Graphs };

struct ButtonPlace {
    MatchButton button = MatchButton::Log;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// Narrow enough that the whole bar stays between the cell panels of the bottom corners
// (x 180 to 460), so it never hides what they say.
constexpr int kButtonWidth = 66;
constexpr int kButtonHeight = 20;
// The bar's bottom edge in a match; the replay viewer lifts it above its own lines.
constexpr int kButtonBarBottom = 478;

// The buttons shown for the side to move this frame, left to right, centred on the screen; none
// while the mouse is not in use or in a battle, only the plots' on the victory screen. ownBrowse: a
// person of this machine looks over the map in its own turn (the plots' button then gives its
// place to the turn's own).
std::vector<ButtonPlace> matchButtons(const Player& mover, bool ownBrowse, const in::Mouse& mouse,
                                      int bottom = kButtonBarBottom);
// Where the match's bar goes: at the bottom of the screen, or at the top when a unit or the cursor
// stands under the bottom one and none under the top one (the bar never hides a unit that the
// other place would leave in view).
int buttonBarBottom(const UnitLists& units, Cell cursor, const ViewPlacement& view);
// The button under the pointer; nullptr when none.
const ButtonPlace* buttonUnderPointer(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse);
// The button clicked this frame, if any: a value, so the buttons may be a temporary.
std::optional<MatchButton> buttonClicked(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse);
