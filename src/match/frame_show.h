// What a frame of the side to move shows over the map, in the order the frame decided it, each as
// it stood at that moment of the frame: the match draws nothing itself. The match screen draws
// these after the update (app/hud/frame_show_draw.h); a match without a screen leaves them.
#pragma once

#include <variant>
#include <vector>

#include "data/records.h"

// The cursor's picture on a cell.
struct ShownCursor {
    Cell cell{0, 0};
};
// The selected unit's reachable cells, tinted by whose the unit is and whether it has acted.
enum class RangeTint { Own, Acted, Enemy };
struct ShownRange {
    Grid reachable;
    RangeTint tint = RangeTint::Own;
};
// The command menu (kind 0) or the system menu (kind 1) at its top left corner, its items and
// highlight.
struct ShownMenu {
    int kind = 0;
    int left = 0;
    int top = 40;
    int items = 0;
    int selection = 0;
};
// The production list of a side with its funds, its highlighted row.
struct ShownProduction {
    int side = 0;
    int funds = 0;
    int selection = 0;
};
// A frame of the battle being shown: its state as the frame found it, as its scene or on the map
// between the two cells.
struct ShownBattle {
    int frame = 0;
    int before[2] = {0, 0};
    int after[2] = {0, 0};
    int shown[2] = {0, 0};
    int backdrop[2] = {-1, -1};
    int picture[2] = {-1, -1};
    bool onMap = false;
    Cell attacker{0, 0};
    Cell defender{0, 0};
};

using ShownItem = std::variant<ShownCursor, ShownRange, ShownMenu, ShownProduction, ShownBattle>;

struct FrameShow {
    std::vector<ShownItem> items;
};
