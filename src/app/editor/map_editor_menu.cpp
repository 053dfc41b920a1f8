// The editor's menu (Cancel on the map), the palette and the list of problems, and saving.
#include <algorithm>

#include "platform/catalog.h"
#include "app/screens/front_end.h"
#include "app/editor/map_editor_parts.h"
#include "app/editor/map_saving.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"

namespace {

// The enum's order is the menu's line order; kMenuLines must equal its count, and menuText's
// default case gives LeaveLine.
enum MenuLine { SaveLine, PaletteLine, ToolLine, SymmetryLine, UndoLine, RedoLine, CheckLine, TryLine, LeaveLine };
constexpr int kMenuLines = 9;
constexpr int kMenuX = 40;
constexpr int kMenuY = 40;
constexpr int kMenuWidth = 240;
constexpr const char* kCaption = trLater("マップエディタ");

std::string menuText(const MapEditorState& state, int line) {
    static const char* const kSymmetryNames[kSymmetryCount] = {trLater("なし"), trLater("点対称"), trLater("左右対称"), trLater("上下対称")};
    switch (line) {
        case SaveLine: return tr("保存");
        case PaletteLine: return tr("地形を選ぶ");
        case ToolLine: return state.fillTool ? tr("道具: 塗りつぶし") : tr("道具: ペン");
        case SymmetryLine: return tr("対称: ") + tr(kSymmetryNames[static_cast<int>(state.symmetry)]);
        // Undo and redo show how many steps wait on each history stack.
        case UndoLine: return trFormat("元に戻す (%zu)", state.history.done.size());
        case RedoLine: return trFormat("やり直す (%zu)", state.history.undone.size());
        case CheckLine: return tr("検査");
        case TryLine: return tr("試しに遊ぶ");
        default: return tr("エディタの終了");
    }
}

void drawMenu(const MapEditorState& state) {
    // With nine lines the box runs from y 40 to 236: 16 pixels of margin plus 20 per line.
    drawBox(kMenuX, kMenuY, kMenuX + kMenuWidth, kMenuY + 16 + 20 * kMenuLines);
    // Each line within its highlight.
    const gfx::TextBox box(kMenuX + 8, kMenuY, kMenuX + kMenuWidth - 8, kMenuY + 16 + 20 * kMenuLines);
    for (int line = 0; line < kMenuLines; ++line) {
        // Undo or redo is greyed while its stack is empty.
        const bool dim = (line == UndoLine && state.history.done.empty()) ||
                         (line == RedoLine && state.history.undone.empty());
        gfx::text(kMenuX + 16, kMenuY + 10 + 20 * line, menuText(state, line),
                  dim ? gfx::color(128, 128, 128) : white());
    }
    const int y = kMenuY + 10 + 20 * state.menuItem;
    drawHighlight(kMenuX + 8, y, kMenuX + kMenuWidth - 8, y + 16);
}

void changeSymmetry(MapEditorState& state, int step) {
    // Adding kSymmetryCount before the modulo makes a step back from the first value wrap to the
    // last: with four values, Off plus -1 gives (0 - 1 + 4) % 4 = 3.
    state.symmetry = static_cast<Symmetry>((static_cast<int>(state.symmetry) + step + kSymmetryCount) % kSymmetryCount);
}

// With unsaved changes only a Yes leaves, No being the default; anything else keeps the editor
// open. Leaving clears the grid and listed, so the list rereads mapdata/ on its next frame.
bool leaveEditor(MapEditorState& state) {
    if (state.changed &&
        sys::messageBox(tr("保存していない変更があります。保存せずにエディタを終了しますか?"), tr(kCaption),
                        sys::kBoxYesNoDefaultNo) != sys::kIdYes)
        return false;
    state.mode = EditorMode::List;
    state.listed = false;
    state.grid.clear();
    return true;
}

}  // namespace

// A map never saved asks its name on the strip through saveMapAs, where an empty result means
// nothing was written; a named map is written to its file. Only after a write are the name kept,
// changed cleared and the player told, so a failed save leaves the map marked changed.
bool saveEditedMap(MapEditorState& state, PlayerInput& input) {
    std::string name = state.name;
    if (name.empty()) {
        gfx::rect(0, kStripY, kPanelX, 480, boxColour(), true);
        gfx::text(4, kStripY, tr("マップの名前(半角英数字と _ - 、32文字まで):"), white());
        name = saveMapAs(state.grid, 4, kStripY + 16, tr(kCaption));
        // The Esc or Return of the line input may still be down: it must not act here too.
        resetInput(input);
        if (name.empty()) return false;
    } else if (!saveMapTo(state.grid, name)) {
        return false;
    }
    state.name = name;
    state.changed = false;
    tellOnStrip(state, trFormat("mapdata/%s.vmk に保存しました", name.c_str()));
    playSound(Sound::Save);
    return true;
}

Scene runEditorMenu(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now) {
    // Up and Down wrap round the nine lines; all four directions share lastStep, so a held key
    // repeats at editorStep's pace.
    for (const auto& [action, step] : {std::pair{Up, -1}, std::pair{Down, 1}}) {
        if (!editorStep(input, action, now, state.lastStep)) continue;
        state.menuItem = (state.menuItem + step + kMenuLines) % kMenuLines;
        state.lastStep = now;
        playSound(Sound::MenuStep);
    }
    // Left and Right act only on the tool and symmetry lines, though they stamp lastStep on any
    // line.
    for (const auto& [action, step] : {std::pair{Left, -1}, std::pair{Right, 1}}) {
        if (!editorStep(input, action, now, state.lastStep)) continue;
        if (state.menuItem == ToolLine) state.fillTool = !state.fillTool;
        if (state.menuItem == SymmetryLine) changeSymmetry(state, step);
        if (state.menuItem == ToolLine || state.menuItem == SymmetryLine) playSound(Sound::MenuStep);
        state.lastStep = now;
    }
    // The pointer highlights the line it moves onto; a click decides the line it lands on.
    const in::Mouse mouse = in::mouse();
    const MenuPointing pointing = pointAtMenu(mouse, {kMenuX, kMenuY + 8, kMenuX + kMenuWidth, 20, kMenuLines}, state.menuItem);
    if (pointing.stepped) playSound(Sound::MenuStep);
    // Drawn after the keys and pointer are read, so this frame already shows the moved highlight.
    drawMenu(state);
    // Cancel is checked before Decide and goes back to the map without acting.
    if (isPressed(input, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        state.mode = EditorMode::Editing;
        return Scene::MapEditor;
    }
    if (!isPressed(input, Decide) && !pointing.decide) return Scene::MapEditor;
    switch (state.menuItem) {
        case SaveLine:
            playSound(Sound::Decide);
            // A cancelled or failed save keeps the menu open.
            if (saveEditedMap(state, input)) state.mode = EditorMode::Editing;
            break;
        case PaletteLine: {
            playSound(Sound::Decide);
            const PaletteLayout palette = paletteLayout(terrainTypes);
            // The palette opens on the current terrain's tile, or on the first tile when that row
            // is not in the layout.
            state.paletteItem = 0;
            for (size_t i = 0; i < palette.spots.size(); ++i)
                if (palette.spots[i].row == state.terrain) state.paletteItem = static_cast<int>(i);
            state.mode = EditorMode::Palette;
            break;
        }
        case ToolLine:
            state.fillTool = !state.fillTool;
            playSound(Sound::MenuStep);
            break;
        case SymmetryLine:
            changeSymmetry(state, 1);
            playSound(Sound::MenuStep);
            break;
        // The menu stays open, so one Decide after another goes back or forth many steps.
        case UndoLine:
        case RedoLine: {
            const bool done = state.menuItem == UndoLine ? undoStep(state.history, state.grid)
                                                         : redoStep(state.history, state.grid);
            // Any step taken marks the map changed, even one that brings it back to how it was
            // saved; a step not taken plays Refused.
            if (done) state.changed = true;
            playSound(done ? Sound::Decide : Sound::Refused);
            break;
        }
        case CheckLine:
            playSound(Sound::Decide);
            state.problems = checkMap(state.grid, terrainTypes);
            // Each check starts its list at the top; the problems are kept for the Problems mode
            // to draw and follow.
            state.problemItem = 0;
            state.problemFirstShown = 0;
            state.mode = EditorMode::Problems;
            break;
        case TryLine: {
            playSound(Sound::Decide);
            // A map with problems is refused with a box listing them and the menu stays open.
            // Otherwise the mode is set to Editing first, so the return from the match lands on
            // the map, and trying tells the scene loop to come back here.
            const std::vector<MapProblem> problems = checkMap(state.grid, terrainTypes);
            if (!problems.empty()) {
                sys::messageBox(unplayableMessage(problems), tr(kCaption), sys::kBoxOk);
                break;
            }
            state.mode = EditorMode::Editing;
            state.trying = true;
            return Scene::PlayerSetup;
        }
        default:
            playSound(Sound::Decide);
            // The scene stays either way; a refused leave keeps the menu, an accepted one shows
            // the list.
            if (leaveEditor(state)) return Scene::MapEditor;
            break;
    }
    return Scene::MapEditor;
}

void runEditorPalette(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now) {
    // Rebuilt each frame from the table, so the tiles match what drawEditorPanel draws.
    const PaletteLayout palette = paletteLayout(terrainTypes);
    const int count = static_cast<int>(palette.spots.size());
    // With no tiles there is nothing to choose, and the palette closes at once.
    if (count == 0) {
        state.mode = EditorMode::Editing;
        return;
    }
    int& item = state.paletteItem;
    // Clamped so the spot lookups below stay in range.
    item = std::clamp(item, 0, count - 1);
    const int before = item;
    // Left and Right walk the tiles in layout order, wrapping across lines and groups.
    if (editorStep(input, Left, now, state.lastStep)) item = (item + count - 1) % count;
    if (editorStep(input, Right, now, state.lastStep)) item = (item + 1) % count;
    // Up and Down: the tile of the line above or below that stands nearest across.
    for (const auto& [action, step] : {std::pair{Up, -1}, std::pair{Down, 1}}) {
        if (!editorStep(input, action, now, state.lastStep)) continue;
        const PaletteSpot& from = palette.spots[static_cast<size_t>(item)];
        // Lines are numbered from 0 without gaps, so the last spot's line plus one is their count,
        // and the step wraps between the bottom and top lines.
        const int lines = palette.spots.back().line + 1;
        const int line = (from.line + step + lines) % lines;
        int best = item;
        for (int i = 0; i < count; ++i) {
            const PaletteSpot& s = palette.spots[static_cast<size_t>(i)];
            if (s.line != line) continue;
            // The first tile on the target line replaces the start, then any tile nearer across;
            // the strict comparison keeps the leftmost of two equally near. Down from the fourth
            // column onto a line of two tiles gives distances 114 and 76, so the second tile wins.
            if (best == item || std::abs(s.x - from.x) < std::abs(palette.spots[static_cast<size_t>(best)].x - from.x))
                best = i;
        }
        item = best;
    }
    // The pointer: moved onto a tile it highlights it, a click takes it.
    const in::Mouse mouse = in::mouse();
    bool clicked = false;
    for (int i = 0; i < count; ++i) {
        const PaletteSpot& spot = palette.spots[static_cast<size_t>(i)];
        if (!pointerIn(mouse, spot.x, spot.y, spot.x + kEditTile, spot.y + kEditTile)) continue;
        // Only the tile under the pointer sets clicked; moving onto a tile highlights it, and a
        // click also takes it.
        clicked = leftClicked(mouse);
        if (mouse.moved || clicked) item = i;
    }
    if (item != before) {
        state.lastStep = now;
        // A click plays Decide below, so it skips the step sound.
        if (!clicked) playSound(Sound::MenuStep);
    }
    if (isPressed(input, Decide) || clicked) {
        state.terrain = palette.spots[static_cast<size_t>(item)].row;
        state.mode = EditorMode::Editing;
        playSound(Sound::Decide);
    } else if (isPressed(input, Cancel) || rightClicked(mouse)) {
        state.mode = EditorMode::Editing;
        playSound(Sound::Cancel);
    }
}

void runEditorProblems(MapEditorState& state, PlayerInput& input, int now) {
    constexpr int kShown = 17;
    const int count = static_cast<int>(state.problems.size());
    if (count > 0) {
        stepEditorList(input, now, state.lastStep, count, kShown, state.problemItem, state.problemFirstShown);
    }
    const int shown = std::min(count - state.problemFirstShown, kShown);
    // With 17 rows shown the box ends at y 412 (32 + 40 + 20 × 17); with no problems it keeps one
    // row's height for the message.
    drawBox(16, 32, 464, 32 + 40 + 20 * std::max(shown, 1));
    const gfx::TextBox box(32, 32, 464 - 8, 32 + 40 + 20 * std::max(shown, 1));
    gfx::text(32, 40, count == 0 ? tr("検査: 問題はありません。このマップで遊べます") : tr("検査: このマップの問題"), gfx::color(255, 224, 128));
    for (int row = 0; row < shown; ++row) {
        const MapProblem& p = state.problems[static_cast<size_t>(state.problemFirstShown + row)];
        gfx::text(32, 64 + 20 * row, sys::clippedText(p.text, 52), white());
    }
    // The pointer highlights the problem it moves onto; a click goes to its cell.
    const in::Mouse mouse = in::mouse();
    int row = state.problemItem - state.problemFirstShown;
    const MenuPointing pointing = pointAtMenu(mouse, {24, 62, 456, 20, shown}, row);
    if (pointing.stepped || pointing.decide) state.problemItem = state.problemFirstShown + row;
    if (pointing.stepped) playSound(Sound::MenuStep);
    // With no problems there is no row to highlight.
    if (count > 0) {
        const int y = 64 + 20 * (state.problemItem - state.problemFirstShown);
        drawHighlight(24, y, 456, y + 16);
    }
    if (isPressed(input, Cancel) || rightClicked(mouse)) {
        state.mode = EditorMode::Editing;
        playSound(Sound::Cancel);
        return;
    }
    if (!isPressed(input, Decide) && !pointing.decide) return;
    playSound(Sound::Decide);
    // A problem at a cell puts the cursor on it; the others (a missing building) have no place.
    if (count > 0) {
        const Cell cell = state.problems[static_cast<size_t>(state.problemItem)].cell;
        // A problem whose cell has a negative coordinate, such as a missing building, only closes
        // the list.
        if (cell[0] >= 0 && cell[1] >= 0) state.cursor = cell;
    }
    state.mode = EditorMode::Editing;
}
