#include "app/screens/map_select.h"
#include "platform/catalog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "app/screens/front_end.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/map_check.h"
#include "data/map_file.h"
#include "data/sounds.h"

namespace {

// Terrain rows come in groups of three (neutral, side 0, side 1); the headquarters' group starts
// one row before side 0's headquarters.
constexpr int kHeadquartersGroup = 6;

bool validRow(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size());
}

}  // namespace

// Under the preview: the map's size and how many cities and factories it has.
void drawMapFacts(const Grid& grid, const TerrainTable& terrainTypes) {
    if (grid.empty()) return;
    int cities = 0, factories = 0;
    for (const auto& row : grid)
        for (int terrain : row) {
            if (!validRow(terrainTypes, terrain)) continue;
            const TerrainType& t = terrainTypes[static_cast<size_t>(terrain)];
            if (t.owner == -1) continue;
            if (t.flags & kFactoryFlag)
                ++factories;
            else if (t.income == 1 && terrain - t.owner != kHeadquartersGroup)
                ++cities;
        }
    const int width = static_cast<int>(grid[0].size());
    const int height = static_cast<int>(grid.size());
    char size[32], counts[48];
    std::snprintf(size, sizeof size, "%d×%d", width, height);
    std::snprintf(counts, sizeof counts, "%s", trFormat("都市 %d  工場 %d", cities, factories).c_str());
    // Below the preview (4 pixels per cell), right-aligned with it; never past the screen.
    const int y = std::min(4 * height + 8, 440);
    for (const char* line : {size, counts}) {
        const int x = 638 - 8 * sys::cp932Length(line);
        gfx::text(x, line == size ? y : y + 18, line, white(), black());
    }
}

void drawPreview(const Grid& grid, const TerrainTable& terrainTypes) {
    for (size_t r = 0; r < grid.size(); ++r) {
        const int w = static_cast<int>(grid[r].size());
        for (int c = 0; c < w; ++c) {
            int row = grid[r][static_cast<size_t>(c)];
            if (row < 0 || row >= static_cast<int>(terrainTypes.size())) continue;
            gfx::image(639 - 4 * (w - c), 4 * static_cast<int>(r), terrainTypes[static_cast<size_t>(row)].miniImage, true);
        }
    }
}

namespace {

// Rows of names that fit under the heading: the 22nd ends at y = 476.
constexpr int kListRows = 22;

int rowY(int row) { return 40 + 20 * row; }
// ランダムマップ stands on the line between the heading and the names, and does not scroll.
constexpr int kRandomRowY = 20;

// The list scrolls only as far as needed to keep the highlight on screen.
void keepHighlightShown(MapSelectState& state, int count) {
    if (state.selected < 0) return;
    if (state.selected < state.firstShown) state.firstShown = state.selected;
    if (state.selected >= state.firstShown + kListRows) state.firstShown = state.selected - kListRows + 1;
    state.firstShown = std::clamp(state.firstShown, 0, std::max(0, count - kListRows));
}

// The colour of a map the check finds fault with.
const gfx::Color kCheckedColour = 0xFFE0A040u;

// The names from the scroll origin on, with arrows beside the first and last rows when more
// names lie beyond them.
void drawNames(const MapSelectState& state, int count) {
    const int shown = std::min(count - state.firstShown, kListRows);
    for (int row = 0; row < shown; ++row) {
        const size_t i = static_cast<size_t>(state.firstShown + row);
        // A map the check finds fault with is marked, not barred: it plays after a question.
        const bool marked = i < state.dimmed.size() && state.dimmed[i];
        if (marked) gfx::text(10, rowY(row), "!", kCheckedColour, black());
        // A long file name is cut short of the arrows beside the list.
        const gfx::TextBox box(20, rowY(row), 200, rowY(row) + 16);
        gfx::textf(20, rowY(row), marked ? kCheckedColour : white(), "%s", sys::clippedText(state.names[i], 22).c_str());
    }
    {
        const gfx::TextBox box(20, kRandomRowY, 200, kRandomRowY + 16);
        gfx::text(20, kRandomRowY, tr("ランダムマップ"), white(), black());
    }
    if (state.firstShown > 0) gfx::text(204, rowY(0), "▲", white(), black());
    if (state.firstShown + shown < count) gfx::text(204, rowY(kListRows - 1), "▼", white(), black());
    const int y = state.selected < 0 ? kRandomRowY : rowY(state.selected - state.firstShown);
    drawHighlight(20, y, 200, y + 16);
}

// The pointer on the list: ランダムマップ and the names shown, one row each. The wheel scrolls the
// names and the highlight stays on one shown (the one under the pointer, when it is over one);
// moving onto a line highlights it and a click decides it. True when a click asks for Decide.
bool pointAtList(MapSelectState& state, int count, const in::Mouse& mouse) {
    const int shown = std::min(count - state.firstShown, kListRows);
    const PointerRows rows{20, kRandomRowY, 200, 20, 1 + shown};
    const int scroll = wheelRows(mouse, 3);
    if (scroll != 0 && count > kListRows) {
        const int before = state.firstShown;
        state.firstShown = std::clamp(state.firstShown + scroll, 0, count - kListRows);
        if (state.selected >= 0)
            state.selected = std::clamp(state.selected, state.firstShown, state.firstShown + kListRows - 1);
        const int under = rowAt(mouse, rows);
        if (under > 0) state.selected = state.firstShown + under - 1;
        if (state.firstShown != before) playSound(Sound::MenuStep);
    }
    int row = state.selected < 0 ? 0 : state.selected - state.firstShown + 1;
    const MenuPointing pointing = pointAtMenu(mouse, rows, row);
    if (pointing.stepped || pointing.decide) state.selected = row == 0 ? -1 : state.firstShown + row - 1;
    if (pointing.stepped) playSound(Sound::MenuStep);
    return pointing.decide;
}

// A map that reads but fails the check is listed dimmed; one that does not read at all is
// reported when it is highlighted, as before.
void markUnplayable(MapSelectState& state, const TerrainTable& terrainTypes) {
    state.dimmed.assign(state.names.size(), 0);
    for (size_t i = 0; i < state.names.size(); ++i) {
        const Grid grid = readMapFile(state.names[i], terrainTypes, false);
        state.dimmed[i] = !grid.empty() && !checkMap(grid, terrainTypes).empty();
    }
}

}  // namespace

Scene runMapSelectScreen(MapSelectState& state, GameMap& map, const TerrainTable& terrainTypes, PlayerInput& input) {
    int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.lastStep = now;
    }
    sampleInput(input);
    if (state.names.empty()) {
        if (!listMapNames(state.names)) return Scene::Quit;
        markUnplayable(state, terrainTypes);
    }
    if (state.random.active) {
        bool saved = false;
        const uint64_t seed = state.random.seed;
        const Scene next = runRandomMap(state.random, state.backdrop, map, terrainTypes, input, now, state.lastStep, saved);
        if (saved) forgetMapList(state);
        if (next == Scene::PlayerSetup) {
            state.selected = -1;
            state.chosenName = trFormat("ランダムマップ (シード %llu)", static_cast<unsigned long long>(seed));
            state.chosen = "random-" + std::to_string(seed);
        }
        endInputFrame(input);
        return next;
    }

    if (frontEndStep(input, Up, now, state.lastStep)) {
        --state.selected;
        state.lastStep = sys::ticks();
        playSound(Sound::MenuStep);
    }
    if (frontEndStep(input, Down, now, state.lastStep)) {
        ++state.selected;
        state.lastStep = sys::ticks();
        playSound(Sound::MenuStep);
    }
    const int count = static_cast<int>(state.names.size());
    // Round from the last name to ランダムマップ (-1) and on to the first name.
    if (state.selected < -1) state.selected = count - 1;
    if (state.selected >= count) state.selected = -1;
    // A page at a time through a long list; a page stops at the ends rather than wrapping, so a
    // held key comes to rest on the first or the last name.
    for (const auto& [action, pageStep] : {std::pair{Left, -kListRows}, std::pair{Right, kListRows}}) {
        if (count <= kListRows || !frontEndStep(input, action, now, state.lastStep)) continue;
        state.selected = std::clamp(state.selected + pageStep, 0, count - 1);
        state.lastStep = sys::ticks();
        playSound(Sound::MenuStep);
    }
    keepHighlightShown(state, count);
    const in::Mouse mouse = in::mouse();
    const bool decide = isPressed(input, Decide) || pointAtList(state, count, mouse);
    const bool cancel = isPressed(input, Cancel) || rightClicked(mouse);

    drawScreenBackdrop(state.backdrop);
    gfx::text(0, 0, tr("マップファイルを選択してください"), white(), black());
    drawNames(state, count);

    if (state.selected < 0) {
        if (decide) {
            playSound(Sound::Decide);
            state.random.active = true;
        } else if (cancel) {
            endInputFrame(input);
            return Scene::Title;
        }
        endInputFrame(input);
        return Scene::MapSelect;
    }

    const std::string& name = state.names[static_cast<size_t>(state.selected)];
    if (name != state.previewName) {
        state.previewName = name;
        state.preview = readMapFile(name, terrainTypes, true);
    }
    drawPreview(state.preview, terrainTypes);
    drawMapFacts(state.preview, terrainTypes);

    const size_t chosen = static_cast<size_t>(state.selected);
    // What the editor's check finds is told, and the player decides: a map without a factory or
    // with its headquarters apart plays as well as the rules let it.
    bool playAnyway = false;
    if (decide && chosen < state.dimmed.size() && state.dimmed[chosen]) {
        std::string text = tr("検査でこのマップに見つかったこと:");
        for (const MapProblem& p : checkMap(state.preview, terrainTypes)) text += tr("\n・") + p.text;
        text += tr("\nそれでも遊びますか？");
        playAnyway = sys::messageBox(text, tr("マップ"), sys::kBoxYesNoDefaultNo) == sys::kIdYes;
        resetInput(input);
        if (!playAnyway) return Scene::MapSelect;
    }
    if (decide) {
        playSound(Sound::Decide);
        if (buildMap(terrainTypes, name, map) != 0) return Scene::Quit;
        state.chosenName = name;
        state.chosen = name;
        endInputFrame(input);
        return Scene::PlayerSetup;
    }
    // The way back: the title, whose new match set-up runs again on its next choice.
    if (cancel) {
        endInputFrame(input);
        return Scene::Title;
    }
    endInputFrame(input);
    return Scene::MapSelect;
}

void forgetMapList(MapSelectState& state) {
    state.names.clear();
    state.dimmed.clear();
    state.previewName.clear();
    state.preview.clear();
    state.selected = 0;
    state.firstShown = 0;
}
