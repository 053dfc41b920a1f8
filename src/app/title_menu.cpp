/*
 * Runs one frame of the title menu: it samples input, moves the highlighted line with the Up and
 * Down steps or the mouse, draws the backdrop, the lines and the highlight, and on Decide returns
 * that line's result. kLines pairs each line's text with the choice it yields, so its order is
 * both the drawn order and the index kept in TitleMenuState.titleItem. titleLineOf maps a choice
 * back to that index.
 */
#include "app/title_menu.h"

#include <iterator>

#include "app/front_end.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/images.h"
#include "data/sounds.h"

namespace {

struct TitleLine {
    const char* text;
    TitleChoice result;
};

constexpr TitleLine kLines[] = {
    {"ゲームスタート", TitleChoice::NewGame},
    {"セーブデータのロード", TitleChoice::LoadSave},
    {"キーコンフィグ", TitleChoice::KeyConfig},
    // Below the three lines every player knows: the settings, and a way out without the
    // window's close button (which the whole screen does not have).
    {"設定", TitleChoice::Settings},
    {"リプレイ", TitleChoice::Replay},
    {"マップエディタ", TitleChoice::MapEditor},
    {"終了", TitleChoice::Quit},
};

constexpr int kLineCount = static_cast<int>(std::size(kLines));

}  // namespace

TitleChoice runTitleMenu(TitleMenuState& state, PlayerInput& input) {
    int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.lastStep = now;
        state.backdrop = loadWholePicture(kTitlePicture);
    }
    sampleInput(input);
    // Each step stores fresh ticks in lastStep, which later frames pass back in to time the
    // repeat.
    if (frontEndStep(input, Up, now, state.lastStep)) {
        --state.titleItem;
        state.lastStep = sys::ticks();
        playSound(Sound::MenuStep);
    }
    if (frontEndStep(input, Down, now, state.lastStep)) {
        ++state.titleItem;
        state.lastStep = sys::ticks();
        playSound(Sound::MenuStep);
    }
    if (state.titleItem < 0) state.titleItem = kLineCount - 1;
    if (state.titleItem >= kLineCount) state.titleItem = 0;
    const MenuPointing pointing = pointAtMenu(in::mouse(), {20, 20, 200, 20, kLineCount}, state.titleItem);
    if (pointing.stepped) playSound(Sound::MenuStep);

    gfx::image(0, 0, state.backdrop, false);
    for (int i = 0; i < kLineCount; ++i) gfx::text(20, 20 + 20 * i, kLines[i].text, white(), black());
    drawHighlight(20, 20 + 20 * state.titleItem, 200, 36 + 20 * state.titleItem);

    bool chosen = isPressed(input, Decide) || pointing.decide;
    // Runs on every frame before either return, so the next frame's presses compare against this
    // one.
    endInputFrame(input);
    if (!chosen) return TitleChoice::None;
    playSound(Sound::Decide);
    const TitleChoice result = kLines[state.titleItem].result;
    // Reset so the menu opens on its first line when the scene is entered again.
    state.titleItem = 0;
    return result;
}

int titleLineOf(TitleChoice choice) {
    for (int i = 0; i < kLineCount; ++i)
        if (kLines[i].result == choice) return i;
    // -1 when no line yields the choice, as for None.
    return -1;
}
