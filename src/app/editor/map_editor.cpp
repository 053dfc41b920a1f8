#include "app/editor/map_editor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/screens/front_end.h"
#include "app/editor/map_editor_parts.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"

namespace {

int gridWidth(const Grid& grid) { return grid.empty() ? 0 : static_cast<int>(grid[0].size()); }

// The view moves only as far as the cursor needs, and never shows space past the map's edges.
void keepCursorInView(MapEditorState& state) {
    const int limits[2] = {gridWidth(state.grid), static_cast<int>(state.grid.size())};
    const int shown[2] = {kEditColumns, kEditRows};
    for (int axis = 0; axis < 2; ++axis) {
        int& origin = state.view[static_cast<size_t>(axis)];
        const int c = state.cursor[static_cast<size_t>(axis)];
        if (c < origin) origin = c;
        if (c >= origin + shown[axis]) origin = c - shown[axis] + 1;
        origin = std::clamp(origin, 0, std::max(0, limits[axis] - shown[axis]));
    }
}

// The cursor's steps: as in a match, held keys repeat after 150 ms, and after 40 ms with
// FastMove held too; two directions held move diagonally.
bool moveEditorCursor(MapEditorState& state, const PlayerInput& input, int now) {
    const bool fast = isHeld(input, FastMove);
    auto fires = [&](int action) {
        if (isPressed(input, action)) return true;
        return isHeld(input, action) && elapsedSince(now, state.lastStep) > (fast ? 40 : 150);
    };
    const Cell before = state.cursor;
    const int width = gridWidth(state.grid);
    const int height = static_cast<int>(state.grid.size());
    if (fires(Up) && state.cursor[1] > 0) --state.cursor[1];
    if (fires(Left) && state.cursor[0] > 0) --state.cursor[0];
    if (fires(Down) && state.cursor[1] < height - 1) ++state.cursor[1];
    if (fires(Right) && state.cursor[0] < width - 1) ++state.cursor[0];
    if (state.cursor == before) return false;
    state.lastStep = now;
    if (fast) state.fastUsed = true;
    playSound(Sound::CursorStep);
    return true;
}

// Decide with the pen paints the cell (and its mirror); held, the cells the cursor passes join
// the same step. With the fill tool it fills the cursor's area.
void applyTool(MapEditorState& state, const TerrainTable& terrainTypes, bool continuing) {
    EditStep step = state.fillTool ? fillArea(state.grid, terrainTypes, state.cursor, state.terrain, state.symmetry)
                                   : paintCell(state.grid, terrainTypes, state.cursor, state.terrain, state.symmetry);
    if (step.empty()) return;
    recordStep(state.history, std::move(step), continuing);
    state.changed = true;
    if (!continuing) playSound(state.fillTool ? Sound::BuildRepair : Sound::Decide);
}

ScrolledView editorView(const MapEditorState& state) {
    return {kEditColumns, kEditRows, gridWidth(state.grid), static_cast<int>(state.grid.size())};
}

// The cell of the map under the pointer; false off the map area or past the map's edge.
bool editorCellAt(const MapEditorState& state, const in::Mouse& mouse, Cell& cell) {
    if (!pointerIn(mouse, 0, 0, kEditColumns * kEditTile, kEditRows * kEditTile)) return false;
    cell = {state.view[0] + mouse.x / kEditTile, state.view[1] + mouse.y / kEditTile};
    return cell[0] < gridWidth(state.grid) && cell[1] < static_cast<int>(state.grid.size());
}

// The pointer moved over the map takes the cursor along; while a stroke is painted, every cell
// on the way joins it, so a quick hand leaves no gaps.
void cursorFollowsPointer(MapEditorState& state, const TerrainTable& terrainTypes, const in::Mouse& mouse, bool painting) {
    Cell target{0, 0};
    if (!mouse.moved || !editorCellAt(state, mouse, target) || target == state.cursor) return;
    while (state.cursor != target) {
        // One step along the longer way still to go, so the cells passed touch one another.
        const int dx = target[0] - state.cursor[0];
        const int dy = target[1] - state.cursor[1];
        if (std::abs(dx) >= std::abs(dy)) state.cursor[0] += dx > 0 ? 1 : -1;
        else state.cursor[1] += dy > 0 ? 1 : -1;
        if (painting) applyTool(state, terrainTypes, true);
    }
    playSound(Sound::CursorStep);
}

// The row of the palette under the pointer; -1 over none.
int paletteSpotAt(const PaletteLayout& palette, const in::Mouse& mouse) {
    for (size_t i = 0; i < palette.spots.size(); ++i) {
        const PaletteSpot& spot = palette.spots[i];
        if (pointerIn(mouse, spot.x, spot.y, spot.x + kEditTile, spot.y + kEditTile)) return static_cast<int>(i);
    }
    return -1;
}

void openPalette(MapEditorState& state, const TerrainTable& terrainTypes) {
    const PaletteLayout palette = paletteLayout(terrainTypes);
    state.paletteItem = 0;
    for (size_t i = 0; i < palette.spots.size(); ++i)
        if (palette.spots[i].row == state.terrain) state.paletteItem = static_cast<int>(i);
    state.mode = EditorMode::Palette;
    playSound(Sound::Decide);
}

void runEditing(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now) {
    // FastMove let go without a step taken while it was held is a tap: it opens the palette.
    const bool fastNow = isHeld(input, FastMove);
    if (fastNow && !state.fastDown) state.fastUsed = false;
    const bool tapped = !fastNow && state.fastDown && !state.fastUsed;
    state.fastDown = fastNow;

    // The mouse: the wheel and a right or middle drag move the view, the pointer takes the
    // cursor along, a left click paints as Decide does (held, it paints on where the pointer
    // goes) and a click on the palette chooses the terrain.
    const in::Mouse mouse = in::mouse();
    if (scrollByMouse(state.view, state.drag, editorView(state), mouse, wheelSideways()))
        keepCursorUnderPointer(state.cursor, state.view, editorView(state), mouse);
    const bool decideHeld = isHeld(input, Decide) || (mouse.held & in::kMouseLeft) != 0;
    Cell clicked{0, 0};
    const bool clickedOnMap = leftClicked(mouse) && editorCellAt(state, mouse, clicked);
    if (!clickedOnMap) cursorFollowsPointer(state, terrainTypes, mouse, decideHeld && state.stroking);
    const bool moved = moveEditorCursor(state, input, now);
    if (clickedOnMap) state.cursor = clicked;
    keepCursorInView(state);
    if (isPressed(input, Decide) || clickedOnMap) {
        applyTool(state, terrainTypes, false);
        state.stroking = !state.fillTool;
    } else if (decideHeld && state.stroking && moved) {
        applyTool(state, terrainTypes, true);
    }
    if (decideHeld) state.fastUsed = true;
    if (!decideHeld) state.stroking = false;
    const PaletteLayout palette = paletteLayout(terrainTypes);
    const int spot = leftClicked(mouse) ? paletteSpotAt(palette, mouse) : -1;
    if (spot >= 0) {
        state.terrain = palette.spots[static_cast<size_t>(spot)].row;
        playSound(Sound::Decide);
    }

    if (tapped) {
        openPalette(state, terrainTypes);
        return;
    }
    if (isPressed(input, Cancel) || rightClicked(mouse)) {
        state.mode = EditorMode::Menu;
        state.menuItem = 0;
        playSound(Sound::Decide);
    }
}

}  // namespace

bool editorStep(const PlayerInput& input, int action, int now, int lastStep) {
    return frontEndStep(input, action, now, lastStep);
}

void stepEditorList(const PlayerInput& input, int now, int& lastStep, int count, int shown, int& item, int& firstShown) {
    for (const auto& [action, step] : {std::pair{Up, -1}, std::pair{Down, 1}}) {
        if (!editorStep(input, action, now, lastStep)) continue;
        item = (item + step + count) % count;
        lastStep = now;
        playSound(Sound::MenuStep);
    }
    if (item < firstShown) firstShown = item;
    if (item >= firstShown + shown) firstShown = item - shown + 1;
}

void tellOnStrip(MapEditorState& state, const std::string& text) {
    state.status = text;
    state.statusAt = sys::ticks();
}

void startEditing(MapEditorState& state, Grid grid, const std::string& name) {
    state.grid = std::move(grid);
    state.name = name;
    state.changed = false;
    state.history = EditHistory{};
    state.cursor = {0, 0};
    state.view = {0, 0};
    state.stroking = false;
    state.problems.clear();
    state.status.clear();
    state.mode = EditorMode::Editing;
}

Scene runMapEditor(MapEditorState& state, const TerrainTable& terrainTypes, int cursorImage, PlayerInput& input) {
    const int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.lastStep = now;
    }
    sampleInput(input);
    if (state.mode == EditorMode::List) {
        const Scene result = runEditorList(state, terrainTypes, input, now);
        endInputFrame(input);
        return result;
    }
    // Back from a match (or anything that left the grid empty): the list again.
    if (state.grid.empty() || state.grid[0].empty()) {
        state.mode = EditorMode::List;
        endInputFrame(input);
        return Scene::MapEditor;
    }
    // One mode acts per frame: the key that opened the menu must not also act in it.
    const EditorMode mode = state.mode;
    if (mode == EditorMode::Editing) runEditing(state, terrainTypes, input, now);

    const PaletteLayout palette = paletteLayout(terrainTypes);
    drawEditorMap(state, terrainTypes, cursorImage);
    drawEditorPanel(state, terrainTypes, palette);
    drawEditorStrip(state, terrainTypes, now);

    Scene result = Scene::MapEditor;
    if (mode == EditorMode::Palette) runEditorPalette(state, terrainTypes, input, now);
    else if (mode == EditorMode::Menu) result = runEditorMenu(state, terrainTypes, input, now);
    else if (mode == EditorMode::Problems) runEditorProblems(state, input, now);
    endInputFrame(input);
    return result;
}
