#include "app/dialog.h"
#include "platform/catalog.h"

#include <algorithm>
#include <vector>

#include "config/any_device_input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "platform/kit.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kPadding = 16;
constexpr int kLine = 16;
// The widest line, in CP932 bytes at 8 px each; longer lines are broken.
constexpr int kMostBytes = 70;
constexpr int kButtonWidth = 64;

struct Layout {
    std::vector<std::string> lines;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The first UTF-8 character of text from byte i.
std::string characterAt(const std::string& text, size_t i) {
    size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(i, end - i);
}

// Splits at the line breaks and breaks lines that would not fit the box.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size();) {
        std::string c = characterAt(text, i);
        i += c.size();
        if (c == "\n") {
            lines.emplace_back();
            continue;
        }
        if (sys::cp932Length(lines.back() + c) > kMostBytes) lines.emplace_back();
        lines.back() += c;
    }
    return lines;
}

Layout layOut(const std::string& text, const std::string& caption) {
    Layout l;
    l.lines = linesOf(text);
    int widest = sys::cp932Length(caption);
    for (const std::string& line : l.lines) widest = std::max(widest, sys::cp932Length(line));
    l.width = std::max(8 * widest, 2 * kButtonWidth + kPadding) + 2 * kPadding;
    // Caption, a gap, the lines, a gap, the buttons.
    l.height = 2 * kPadding + kLine + 8 + kLine * static_cast<int>(l.lines.size()) + kPadding + kLine;
    l.x = (kScreenWidth - l.width) / 2;
    l.y = (kScreenHeight - l.height) / 2;
    return l;
}

// The top of the buttons' line.
int buttonsY(const Layout& l) { return l.y + kPadding + kLine + 8 + kLine * static_cast<int>(l.lines.size()) + kPadding; }

// Where each answer's button lies; kIdOk alone in an OK box.
int buttonX(const Layout& l, int answer) {
    const int middle = l.x + l.width / 2;
    if (answer == sys::kIdYes) return middle - kButtonWidth - 8;
    if (answer == sys::kIdNo) return middle + 8;
    return middle - kButtonWidth / 2;
}

// The answer whose button is under the pointer; 0 over none.
int buttonAt(const in::Mouse& mouse, const Layout& l, bool yesNo) {
    const int y = buttonsY(l);
    for (int answer : yesNo ? std::vector<int>{sys::kIdYes, sys::kIdNo} : std::vector<int>{sys::kIdOk})
        if (pointerIn(mouse, buttonX(l, answer), y, buttonX(l, answer) + kButtonWidth, y + kLine)) return answer;
    return 0;
}

// The whole frame behind the box is dimmed once, when the box opens.
void dimScreen() {
    gfx::setBlend(1, 128);
    gfx::rect(0, 0, kScreenWidth, kScreenHeight, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
}

void drawButton(int x, int y, const std::string& label, bool highlighted) {
    const gfx::Color white = gfx::color(255, 255, 255);
    if (highlighted) {
        gfx::setBlend(1, 128);
        gfx::rect(x, y, x + kButtonWidth, y + kLine, white, true);
        gfx::setBlend(0, 255);
    }
    const int textX = x + (kButtonWidth - 8 * sys::cp932Length(label)) / 2;
    const gfx::TextBox box(x, y, x + kButtonWidth, y + kLine);
    gfx::text(textX, y, label, white);
}

// The box is opaque, so drawing it again over itself shows the moved highlight.
void drawBox(const Layout& l, const std::string& caption, bool yesNo, int choice) {
    const gfx::Color white = gfx::color(255, 255, 255);
    gfx::rect(l.x, l.y, l.x + l.width, l.y + l.height, gfx::color(16, 24, 48), true);
    gfx::rect(l.x, l.y, l.x + l.width, l.y + l.height, white, false);
    const gfx::TextBox box(l.x + kPadding, l.y, l.x + l.width - kPadding, l.y + l.height);
    int y = l.y + kPadding;
    gfx::text(l.x + kPadding, y, caption, gfx::color(255, 224, 128));
    y += kLine + 8;
    for (const std::string& line : l.lines) {
        gfx::text(l.x + kPadding, y, line, white);
        y += kLine;
    }
    y += kPadding;
    if (yesNo) {
        drawButton(buttonX(l, sys::kIdYes), y, tr("はい"), choice == sys::kIdYes);
        drawButton(buttonX(l, sys::kIdNo), y, tr("いいえ"), choice == sys::kIdNo);
    } else {
        drawButton(buttonX(l, sys::kIdOk), y, "OK", true);
    }
}

}  // namespace

int runDialog(const std::string& text, const std::string& caption, int style, const BindingTable& bindings) {
    const bool yesNo = style == sys::kBoxYesNoDefaultNo;
    const int fallback = yesNo ? sys::kIdNo : sys::kIdOk;
    const Layout layout = layOut(text, caption);
    int choice = fallback;
    // Whatever is down as the box opens (the Decide that asked for it) must be let go first.
    AnyDeviceInput input;
    resetAnyDevice(input);
    dimScreen();
    for (;;) {
        sampleAnyDevice(input);
        auto pressed = [&](int action) { return anyPressed(input, bindings, action); };
        // The mouse: moving onto a button highlights it, a click on one answers it, a right
        // click anywhere is Cancel.
        const in::Mouse mouse = in::mouse();
        const int pointed = buttonAt(mouse, layout, yesNo);
        if (pressed(Cancel) || rightClicked(mouse)) {
            playSound(Sound::Cancel);
            return fallback;
        }
        if (pointed != 0 && leftClicked(mouse)) {
            playSound(Sound::Decide);
            return pointed;
        }
        if (pressed(Decide)) {
            playSound(Sound::Decide);
            return choice;
        }
        const int before = choice;
        if (pointed != 0 && mouse.moved) choice = pointed;
        if (yesNo && (pressed(Left) || pressed(Up))) choice = sys::kIdYes;
        if (yesNo && (pressed(Right) || pressed(Down))) choice = sys::kIdNo;
        if (choice != before) playSound(Sound::MenuStep);
        endAnyDeviceFrame(input);
        drawBox(layout, caption, yesNo, choice);
        gfx::present();
        if (sys::pump() == -1) return fallback;
    }
}

void useWindowDialogs(const BindingTable& bindings) {
    sys::setDialogHandler([&bindings](const std::string& text, const std::string& caption, int style) {
        return runDialog(text, caption, style, bindings);
    });
}
