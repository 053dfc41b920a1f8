#include "match/mouse_buttons.h"

#include "config/pointer.h"
#include "match/turn_scratch.h"

std::vector<ButtonPlace> matchButtons(const Player& mover, bool ownBrowse, const in::Mouse& mouse, int bottom) {
    std::vector<ButtonPlace> buttons;
    if (!mouse.inUse || mover.mode == Battle || mover.mode == Victory) return buttons;
    std::vector<MatchButton> shown{MatchButton::Log};
    if (ownBrowse) {
        shown.push_back(MatchButton::NextUnit);
        shown.push_back(MatchButton::EndTurn);
        shown.push_back(MatchButton::SaveSlot);
    }
    constexpr int kGap = 2;
    const int width = static_cast<int>(shown.size()) * kButtonWidth + (static_cast<int>(shown.size()) - 1) * kGap;
    int x = (640 - width) / 2;
    for (MatchButton b : shown) {
        buttons.push_back(ButtonPlace{b, x, bottom - kButtonHeight, x + kButtonWidth, bottom});
        x += kButtonWidth + kGap;
    }
    return buttons;
}

const ButtonPlace* buttonUnderPointer(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse) {
    if (!mouse.inside) return nullptr;
    for (const ButtonPlace& b : buttons)
        if (mouse.x >= b.x1 && mouse.x < b.x2 && mouse.y >= b.y1 && mouse.y < b.y2) return &b;
    return nullptr;
}

const ButtonPlace* buttonClicked(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse) {
    if (!leftClicked(mouse)) return nullptr;
    return buttonUnderPointer(buttons, mouse);
}
