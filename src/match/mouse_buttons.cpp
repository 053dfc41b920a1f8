/*
 * Lays out the match's mouse buttons, picks whether the bar sits at the bottom or the top, and
 * hit-tests the pointer against the button rectangles. The same bottom from buttonBarBottom must
 * be passed to matchButtons wherever clicks are tested, so the buttons tested match the buttons
 * placed.
 */
#include "match/mouse_buttons.h"

#include "config/pointer.h"
#include "match/turn_scratch.h"

std::vector<ButtonPlace> matchButtons(const Player& mover, bool ownBrowse, const in::Mouse& mouse, int bottom) {
    std::vector<ButtonPlace> buttons;
    if (!mouse.inUse || mover.mode == Battle) return buttons;
    std::vector<MatchButton> shown{MatchButton::Log};
    // The victory screen shows the plots' button alone.
    if (mover.mode == Victory) shown = {MatchButton::Graphs};
    else if (!ownBrowse) shown.push_back(MatchButton::Graphs);
    // A person's own browse shows four buttons: Log, NextUnit, EndTurn, SaveSlot.
    if (ownBrowse && mover.mode != Victory) {
        shown.push_back(MatchButton::NextUnit);
        shown.push_back(MatchButton::EndTurn);
        shown.push_back(MatchButton::SaveSlot);
    }
    constexpr int kGap = 2;
    const int width = static_cast<int>(shown.size()) * kButtonWidth + (static_cast<int>(shown.size()) - 1) * kGap;
    // Four buttons take 4 × 66 + 3 × 2 = 270 pixels, so the bar starts at x 185.
    int x = (640 - width) / 2;
    for (MatchButton b : shown) {
        buttons.push_back(ButtonPlace{b, x, bottom - kButtonHeight, x + kButtonWidth, bottom});
        x += kButtonWidth + kGap;
    }
    return buttons;
}

int buttonBarBottom(const UnitLists& units, Cell cursor, const ViewPlacement& view) {
    // The widest bar, four buttons.
    constexpr int kLeft = (640 - 4 * kButtonWidth - 3 * 2) / 2;
    constexpr int kRight = 640 - kLeft;
    auto covers = [&](int bottom, Cell cell) {
        const int x = view.cellX(cell[0]);
        const int y = view.cellY(cell[1]);
        // Overlap test between a tile and the bar's rectangle, whose bottom edge is bottom.
        return x < kRight && x + kTile > kLeft && y < bottom && y + kTile > bottom - kButtonHeight;
    };
    auto clear = [&](int bottom) {
        if (covers(bottom, cursor)) return false;
        for (const auto& list : units)
            for (const Unit& u : list)
                if (covers(bottom, {u.x, u.y})) return false;
        return true;
    };
    constexpr int kTopBottom = 2 + kButtonHeight;
    // Bottom when it is clear; top only when the bottom is covered and the top is clear; bottom
    // again when both are covered.
    return clear(kButtonBarBottom) || !clear(kTopBottom) ? kButtonBarBottom : kTopBottom;
}

const ButtonPlace* buttonUnderPointer(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse) {
    if (!mouse.inside) return nullptr;
    for (const ButtonPlace& b : buttons)
        if (mouse.x >= b.x1 && mouse.x < b.x2 && mouse.y >= b.y1 && mouse.y < b.y2) return &b;
    return nullptr;
}

std::optional<MatchButton> buttonClicked(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse) {
    if (!leftClicked(mouse)) return std::nullopt;
    const ButtonPlace* under = buttonUnderPointer(buttons, mouse);
    if (!under) return std::nullopt;
    return under->button;
}
