#include "app/title_menu.h"

#include "app/front_end.h"
#include "config/input.h"
#include "data/images.h"

namespace {

struct TitleLine {
    const char* text;
    int result;
};

constexpr TitleLine kLines[] = {
    {"ゲームスタート", 10},
    {"セーブデータのロード", 17},
    {"キーコンフィグ", 200},
};

}  // namespace

int runTitleMenu(TitleMenuState& state, PlayerInput& input) {
    int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.lastStep = now;
        state.backdrop = gfx::loadImage(kTitlePicture.file);
    }
    sampleInput(input);
    if (frontEndStep(input, Up, now, state.lastStep)) {
        --state.titleItem;
        state.lastStep = sys::ticks();
    }
    if (frontEndStep(input, Down, now, state.lastStep)) {
        ++state.titleItem;
        state.lastStep = sys::ticks();
    }
    if (state.titleItem < 0) state.titleItem = 2;
    if (state.titleItem > 2) state.titleItem = 0;

    gfx::image(0, 0, state.backdrop, false);
    for (int i = 0; i < 3; ++i) gfx::text(20, 20 + 20 * i, kLines[i].text, white(), black());
    drawHighlight(20, 20 + 20 * state.titleItem, 200, 36 + 20 * state.titleItem);

    bool chosen = isPressed(input, Decide);
    endInputFrame(input);
    if (!chosen) return 0;
    int result = kLines[state.titleItem].result;
    state.titleItem = 0;
    return result;
}
