#include "app/title_menu.h"

#include <iterator>

#include "app/front_end.h"
#include "config/input.h"
#include "data/images.h"
#include "data/sounds.h"

namespace {

struct TitleLine {
    const char* text;
    int result;
};

constexpr TitleLine kLines[] = {
    {"ゲームスタート", 10},
    {"セーブデータのロード", 17},
    {"キーコンフィグ", 200},
    // Below the three lines every player knows: the settings, and a way out without the
    // window's close button (which the whole screen does not have).
    {"設定", 300},
    {"マップエディタ", 400},
    {"終了", -1},
};

constexpr int kLineCount = static_cast<int>(std::size(kLines));

}  // namespace

int runTitleMenu(TitleMenuState& state, PlayerInput& input) {
    int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.lastStep = now;
        state.backdrop = loadWholePicture(kTitlePicture);
    }
    sampleInput(input);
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

    gfx::image(0, 0, state.backdrop, false);
    for (int i = 0; i < kLineCount; ++i) gfx::text(20, 20 + 20 * i, kLines[i].text, white(), black());
    drawHighlight(20, 20 + 20 * state.titleItem, 200, 36 + 20 * state.titleItem);

    bool chosen = isPressed(input, Decide);
    endInputFrame(input);
    if (!chosen) return 0;
    playSound(Sound::Decide);
    int result = kLines[state.titleItem].result;
    state.titleItem = 0;
    return result;
}
