#include "app/screens/title_menu.h"

#include <algorithm>
#include <iterator>

#include "app/screens/front_end.h"
#include "config/input.h"
#include "config/save_file.h"
#include "config/settings.h"
#include "config/pointer.h"
#include "data/images.h"
#include "data/sounds.h"

namespace {

struct TitleLine {
    const char* text;
    TitleChoice result;
};

constexpr TitleLine kLines[] = {
    {trLater("ゲームスタート"), TitleChoice::NewGame},
    {trLater("セーブデータのロード"), TitleChoice::LoadSave},
    {trLater("キーコンフィグ"), TitleChoice::KeyConfig},
    // Below the three lines every player knows: the settings, and a way out without the
    // window's close button (which the whole screen does not have).
    {kSettingsLine, TitleChoice::Settings},
    {trLater("リプレイ"), TitleChoice::Replay},
    {trLater("ネット対戦"), TitleChoice::Network},
    {trLater("マップエディタ"), TitleChoice::MapEditor},
    {trLater("終了"), TitleChoice::Quit},
};

constexpr int kLineCount = static_cast<int>(std::size(kLines));

// A line that has nothing behind it is dimmed and cannot be chosen: the load with neither a save
// nor an autosave.
bool lineOffered(const TitleLine& line) {
    return line.result != TitleChoice::LoadSave || savedMatchExists() || savedMatchExists(autosavePath());
}

// The lines stand in two columns in the sky above the logo: one column of all of them would run
// down over it. Up and Down still go through them in order; Left and Right cross to the line
// beside.
constexpr int kColumnLines = 4;
constexpr int kColumnLeft[] = {20, 320};
constexpr int kTop = 12;
constexpr int kPitch = 20;
constexpr int kLineWidth = 180;

int columnOf(int line) { return line / kColumnLines; }
int lineX(int line) { return kColumnLeft[columnOf(line)]; }
int lineY(int line) { return kTop + kPitch * (line % kColumnLines); }
int linesInColumn(int column) { return std::min(kColumnLines, kLineCount - column * kColumnLines); }

}  // namespace

TitleChoice runTitleMenu(TitleMenuState& state, PlayerInput& input) {
    int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.lastStep = now;
    }
    // The subtitle is part of the picture, one for each language; the language may have changed on
    // the settings screen since the title was last shown.
    if (state.backdrop < 0 || state.backdropLanguage != sys::language()) {
        state.backdropLanguage = sys::language();
        state.backdrop = loadWholePicture(sys::language() == kLanguageEnglish ? kTitlePictureEnglish : kTitlePicture);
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
    const int across = state.titleItem % kColumnLines;
    const int column = columnOf(state.titleItem);
    if ((isPressed(input, Left) && column > 0) || (isPressed(input, Right) && column == 0)) {
        const int other = 1 - column;
        state.titleItem = other * kColumnLines + std::min(across, linesInColumn(other) - 1);
        state.lastStep = now;
        playSound(Sound::MenuStep);
    }
    MenuPointing pointing;
    for (int c = 0; c < 2; ++c) {
        int row = columnOf(state.titleItem) == c ? state.titleItem % kColumnLines : -1;
        const MenuPointing here = pointAtMenu(
            in::mouse(), {kColumnLeft[c], kTop, kColumnLeft[c] + kLineWidth, kPitch, linesInColumn(c)}, row);
        if (row >= 0) state.titleItem = c * kColumnLines + row;
        pointing.stepped = pointing.stepped || here.stepped;
        pointing.decide = pointing.decide || here.decide;
    }
    if (pointing.stepped) playSound(Sound::MenuStep);

    gfx::image(0, 0, state.backdrop, false);
    for (int i = 0; i < kLineCount; ++i) {
        const gfx::TextBox box(lineX(i), lineY(i), lineX(i) + kLineWidth, lineY(i) + 16);
        gfx::text(lineX(i), lineY(i), tr(kLines[i].text), lineOffered(kLines[i]) ? white() : gfx::color(120, 120, 120),
                  black());
    }
    const int x = lineX(state.titleItem);
    const int y = lineY(state.titleItem);
    drawHighlight(x, y, x + kLineWidth, y + 16);
    // Correspondence matches on the server whose move is the player's, under ネット対戦's column.
    if (state.serverMovesWaiting > 0) {
        const int line = titleLineOf(TitleChoice::Network);
        gfx::text(lineX(line), kTop + kPitch * kColumnLines + 4, trFormat("サーバーであなたの番: %d", state.serverMovesWaiting),
                  gfx::color(255, 220, 120), black());
    }

    bool chosen = isPressed(input, Decide) || pointing.decide;
    endInputFrame(input);
    if (!chosen) return TitleChoice::None;
    if (!lineOffered(kLines[state.titleItem])) {
        playSound(Sound::Refused);
        return TitleChoice::None;
    }
    playSound(Sound::Decide);
    const TitleChoice result = kLines[state.titleItem].result;
    state.titleItem = 0;
    return result;
}

int titleLineOf(TitleChoice choice) {
    for (int i = 0; i < kLineCount; ++i)
        if (kLines[i].result == choice) return i;
    return -1;
}
