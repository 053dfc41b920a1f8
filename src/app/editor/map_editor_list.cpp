// The editor's first screen: 新しいマップ, then every map of mapdata/ with the preview of the
// highlighted one.
#include <algorithm>

#include "platform/catalog.h"
#include "app/screens/front_end.h"
#include "app/editor/map_editor_parts.h"
#include "app/screens/map_select.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/map_file.h"
#include "data/sounds.h"

namespace {

constexpr int kListRows = 22;
int rowY(int row) { return 40 + 20 * row; }

void listMaps(MapEditorState& state) {
    // No map at all still leaves 新しいマップ, and the first save makes the file.
    state.names = mapNames();
    state.listed = true;
    state.previewName.clear();
    state.preview.clear();
    state.listItem = std::clamp(state.listItem, 0, static_cast<int>(state.names.size()));
}

std::string rowText(const MapEditorState& state, int item) {
    return item == 0 ? tr("新しいマップ") : state.names[static_cast<size_t>(item - 1)];
}

void drawList(const MapEditorState& state, int count) {
    gfx::text(0, 0, tr("マップエディタ: 編集するマップを選んでください"), white(), black());
    const int shown = std::min(count - state.listFirstShown, kListRows);
    for (int row = 0; row < shown; ++row)
        gfx::text(20, rowY(row), sys::clippedText(rowText(state, state.listFirstShown + row), 22), white(), black());
    if (state.listFirstShown > 0) gfx::text(204, rowY(0), "▲", white(), black());
    if (state.listFirstShown + shown < count) gfx::text(204, rowY(kListRows - 1), "▼", white(), black());
    const int row = state.listItem - state.listFirstShown;
    drawHighlight(20, rowY(row), 200, rowY(row) + 16);
}

// One number of the new map's size, asked on the bottom line; 0 when the player cancels.
int askSide(const std::string& prompt) {
    gfx::rect(0, 456, 640, 480, black(), true);
    gfx::text(20, 460, prompt, white(), black());
    const int value = in::lineNumber(20 + 8 * sys::cp932Length(prompt) + 8, 460, kNewMapSmallest, kNewMapLargest, true);
    return value >= kNewMapSmallest && value <= kNewMapLargest ? value : 0;
}

}  // namespace

Scene runEditorList(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now) {
    if (!state.listed) listMaps(state);
    const int count = static_cast<int>(state.names.size()) + 1;
    stepEditorList(input, now, state.lastStep, count, kListRows, state.listItem, state.listFirstShown);
    state.listFirstShown = std::clamp(state.listFirstShown, 0, std::max(0, count - kListRows));
    // The wheel scrolls a long list (the highlight kept on a line shown, the one under the pointer
    // when it is over one); the pointer highlights the line it moves onto, a click decides it.
    const in::Mouse mouse = in::mouse();
    const PointerRows rows{20, rowY(0), 200, 20, std::min(count - state.listFirstShown, kListRows)};
    const int scroll = wheelRows(mouse, 3);
    if (scroll != 0 && count > kListRows) {
        const int before = state.listFirstShown;
        state.listFirstShown = std::clamp(state.listFirstShown + scroll, 0, count - kListRows);
        state.listItem = std::clamp(state.listItem, state.listFirstShown, state.listFirstShown + kListRows - 1);
        const int under = rowAt(mouse, rows);
        if (under >= 0) state.listItem = state.listFirstShown + under;
        if (state.listFirstShown != before) playSound(Sound::MenuStep);
    }
    int row = state.listItem - state.listFirstShown;
    const MenuPointing pointing = pointAtMenu(mouse, rows, row);
    if (pointing.stepped || pointing.decide) state.listItem = state.listFirstShown + row;
    if (pointing.stepped) playSound(Sound::MenuStep);

    drawScreenBackdrop(state.backdrop);
    drawList(state, count);
    if (state.listItem > 0) {
        const std::string& name = state.names[static_cast<size_t>(state.listItem - 1)];
        if (name != state.previewName) {
            state.previewName = name;
            state.preview = readMapFile(name, terrainTypes, false);
        }
        drawPreview(state.preview, terrainTypes);
        drawMapFacts(state.preview, terrainTypes);
    }

    if (isPressed(input, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        state.listed = false;
        return Scene::Title;
    }
    if (!isPressed(input, Decide) && !pointing.decide) return Scene::MapEditor;
    playSound(Sound::Decide);
    if (state.listItem == 0) {
        const int width = askSide(tr("新しいマップの幅(5から128):"));
        const int height = width > 0 ? askSide(tr("新しいマップの高さ(5から128):")) : 0;
        // The Esc or Return of the line input may still be down: it must not act here too.
        resetInput(input);
        if (height > 0) startEditing(state, plainMap(width, height), "");
        return Scene::MapEditor;
    }
    const std::string name = state.names[static_cast<size_t>(state.listItem - 1)];
    Grid grid = readMapFile(name, terrainTypes, true);
    if (!grid.empty()) startEditing(state, std::move(grid), name);
    return Scene::MapEditor;
}
