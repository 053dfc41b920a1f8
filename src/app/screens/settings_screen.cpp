#include "app/screens/settings_screen.h"

#include <vector>

#include <algorithm>

#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "platform/kit.h"

namespace {

constexpr Scene kStayHere = Scene::Settings;
constexpr int kValueX = 180;
constexpr int kValueRight = 356;

const char* const kHelp[] = {
    trLater("↑↓: 項目を選ぶ　←→・決定: 値を変える　「ルール説明」で決定: ルールを読む"),
    trLater("キャンセル、または「設定の終了」で決定: タイトルに戻る"),
    trLater("F11・Alt+Return: どの画面でもウィンドウとフルスクリーンを切り替え"),
};

int rowY(int row) { return 20 + 20 * row; }

// The last value the screen offers for an entry: a window scale only as far as the desktop holds.
int highestValue(const SettingEntry& entry) {
    if (entry.field == &Settings::windowScale) return std::min(entry.maxValue, sys::largestWindowScale());
    return entry.maxValue;
}

// The computer's pace shows its three words across, in the order Left and Right go through them
// (速い, ふつう, ゆっくり), so its line reads as a scale from fast to slow: where each begins, or
// nothing for the other entries, or when the words do not fit the value's column.
std::vector<int> choicesAcross(const SettingEntry& entry) {
    std::vector<int> lefts;
    if (entry.field != &Settings::computerPace || entry.valueTexts == nullptr) return lefts;
    int x = kValueX;
    for (int value = entry.minValue; value <= entry.maxValue; ++value) {
        lefts.push_back(x);
        x += 8 * sys::cp932Length(settingValueText(entry, value)) + 8;
    }
    if (x - 8 > kValueRight) lefts.clear();
    return lefts;
}

// The value of the choice under x, or -1 over none.
int choiceAt(const SettingEntry& entry, int x) {
    const std::vector<int> lefts = choicesAcross(entry);
    for (size_t i = 0; i < lefts.size(); ++i) {
        const int value = entry.minValue + static_cast<int>(i);
        const int right = lefts[i] + 8 * sys::cp932Length(settingValueText(entry, value));
        if (x >= lefts[i] - 4 && x < right + 4) return value;
    }
    return -1;
}

void drawScreen(const SettingsScreenState& state, const Settings& settings) {
    const gfx::Color white = gfx::color(255, 255, 255);
    const std::span<const SettingEntry> entries = settingEntries();
    gfx::text(0, 0, tr("設定"), white);
    for (size_t i = 0; i < entries.size(); ++i) {
        const SettingEntry& entry = entries[i];
        const int value = settings.*entry.field;
        const int y = rowY(static_cast<int>(i));
        {
            const gfx::TextBox box(0, y, kValueX - 20, y + 16);
            gfx::text(0, y, tr(entry.label), white);
        }
        if (value > entry.minValue) gfx::text(kValueX - 20, y, "←", white);
        const gfx::TextBox box(kValueX, y, kValueRight, y + 16);
        const std::vector<int> across = choicesAcross(entry);
        if (across.empty()) gfx::text(kValueX, y, settingValueText(entry, value), white);
        for (size_t k = 0; k < across.size(); ++k) {
            const int shown = entry.minValue + static_cast<int>(k);
            gfx::text(across[k], y, settingValueText(entry, shown), shown == value ? white : gfx::color(110, 110, 110));
            if (shown == value)
                gfx::rect(across[k], y + 16, across[k] + 8 * sys::cp932Length(settingValueText(entry, shown)), y + 18, white,
                          true);
        }
        if (value < highestValue(entry)) {
            const gfx::TextBox arrow(kValueRight + 4, y, 640, y + 16);
            gfx::text(kValueRight + 4, y, "→", white);
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int y = rowY(static_cast<int>(entries.size()) + k);
        const gfx::TextBox box(kValueX, y, kValueRight, y + 16);
        gfx::text(kValueX, y, k == 0 ? tr("ルール説明") : tr("設定の終了"), white);
    }
    for (size_t i = 0; i < std::size(kHelp); ++i) gfx::text(0, 420 + 20 * static_cast<int>(i), tr(kHelp[i]), white);
    gfx::setBlend(1, 128);
    gfx::rect(kValueX, rowY(state.row), kValueRight, rowY(state.row) + 16, white, true);
    gfx::setBlend(0, 255);
}

}  // namespace

void fitWindowScale(Settings& settings) {
    if (settings.windowScale > sys::largestWindowScale()) settings.windowScale = 0;
}

void applySettings(const Settings& settings) {
    sys::setWindowScale(settings.windowScale);
    sys::setFullscreen(settings.display == kDisplayFullscreen);
    snd::setVolumes(settings.musicVolume, settings.effectsVolume);
    setKeyRepeat({settings.keyRepeatDelay, settings.keyRepeatRate});
    // A catalog that cannot be read is told once each time its language is chosen, not at every
    // change of another setting; the texts then stay Japanese.
    static int refused = -1;
    if (settings.language != sys::language() && settings.language != refused) {
        const std::string problem = sys::setLanguage(settings.language);
        refused = problem.empty() ? -1 : settings.language;
        if (!problem.empty()) sys::messageBox(problem, "エラー", sys::kBoxOk);
    }
    if (settings.language == sys::language()) refused = -1;
}

Scene runSettingsScreen(SettingsScreenState& state, Settings& settings, const BindingTable& bindings,
                      const std::string& path) {
    const int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.stamp = now;
    }
    if (!state.prepared) {
        // The desktop may have shrunk since the game started (another screen).
        const int chosen = settings.windowScale;
        fitWindowScale(settings);
        if (settings.windowScale != chosen) applySettings(settings);
    }
    drawScreenBackdrop(state.backdrop);
    drawScreen(state, settings);
    AnyDeviceInput& input = state.input;
    if (!state.prepared) {
        resetAnyDevice(input);
        state.prepared = true;
    }
    sampleAnyDevice(input);
    auto steps = [&](int action) {
        return anySteps(input, bindings, action, now, state.stamp);
    };
    const std::span<const SettingEntry> entries = settingEntries();
    // After the entries, the line that opens the rules and the line that leaves.
    const int rulesRow = static_cast<int>(entries.size());
    const int leaveRow = rulesRow + 1;
    // The value the chosen row changes to, if it changes this frame.
    auto change = [&](int value) {
        const SettingEntry& entry = entries[static_cast<size_t>(state.row)];
        if (value < entry.minValue || value > highestValue(entry)) return;
        settings.*entry.field = value;
        applySettings(settings);
        // After the new volumes are in force, so the player hears what was chosen.
        playSound(Sound::MenuStep);
    };
    // The mouse: moving onto a row chooses it; a click on ← or → changes the value as Left and
    // Right do, anywhere else on the row as Decide does.
    const in::Mouse mouse = in::mouse();
    const int rowBefore = state.row;
    const MenuPointing pointing = pointAtMenu(mouse, {0, rowY(0), kValueRight + 24, 20, leaveRow + 1}, state.row);
    if (pointing.stepped) playSound(Sound::MenuStep);
    const bool onValue = pointing.decide && state.row < rulesRow;
    const bool clickedLeft = onValue && mouse.x >= kValueX - 24 && mouse.x < kValueX;
    const bool clickedRight = onValue && mouse.x >= kValueRight;
    // A click on one of the words shown across chooses it.
    const int clickedChoice =
        onValue && !clickedLeft && !clickedRight ? choiceAt(entries[static_cast<size_t>(state.row)], mouse.x) : -1;
    const bool clickedDecide = pointing.decide && !clickedLeft && !clickedRight && clickedChoice < 0;
    if (state.row != rowBefore) state.stamp = now;
    const bool cancelled = anyPressed(input, bindings, Cancel) || rightClicked(mouse);
    const bool leaving = cancelled || (state.row == leaveRow && (anyPressed(input, bindings, Decide) || clickedDecide));
    if (leaving) {
        playSound(cancelled ? Sound::Cancel : Sound::Decide);
        state.row = 0;
        state.prepared = false;
        endAnyDeviceFrame(input);
        writeSettingsFile(settings, path);
        return Scene::Title;
    }
    if (state.row == rulesRow && (anyPressed(input, bindings, Decide) || clickedDecide)) {
        playSound(Sound::Decide);
        state.prepared = false;
        endAnyDeviceFrame(input);
        return Scene::RulesReference;
    }
    if (steps(Up)) {
        if (state.row > 0) {
            --state.row;
            playSound(Sound::MenuStep);
        }
        state.stamp = now;
    } else if (steps(Down)) {
        if (state.row < leaveRow) {
            ++state.row;
            playSound(Sound::MenuStep);
        }
        state.stamp = now;
    } else if (state.row < rulesRow) {
        const SettingEntry& entry = entries[static_cast<size_t>(state.row)];
        const int value = settings.*entry.field;
        // A value between two steps (written by hand) goes to the step next to it.
        const int below = value - 1 - (value - 1 - entry.minValue) % entry.step;
        const int above = value + entry.step - (value - entry.minValue) % entry.step;
        if (steps(Left) || clickedLeft) {
            change(below);
            state.stamp = now;
        } else if (steps(Right) || clickedRight) {
            change(above);
            state.stamp = now;
        } else if (clickedChoice >= 0) {
            if (clickedChoice != value) change(clickedChoice);
            state.stamp = now;
        } else if (anyPressed(input, bindings, Decide) || clickedDecide) {
            change(value < highestValue(entry) ? std::min(above, highestValue(entry)) : entry.minValue);
            state.stamp = now;
        }
    }
    endAnyDeviceFrame(input);
    return kStayHere;
}
