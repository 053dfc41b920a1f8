/*
 * Draws the editor's screen areas from MapEditorState, and builds the palette layout that the menu
 * code also uses to match keys and clicks to tiles. paletteLayout sorts every terrain row into
 * five groups through groupOf and gives each tile a position and a line number. drawEditorPanel
 * draws that layout, then the map's counts, the symmetry and the tool under it. drawEditorMap
 * paints the visible window of the grid with the mirror outline and the cursor. drawEditorStrip
 * shows a recent status or the cursor's cell, above a help line chosen by mode.
 */
#include <algorithm>
#include <cstdio>

#include "platform/catalog.h"
#include "app/screens/front_end.h"
#include "app/editor/map_editor_parts.h"

namespace {

// The palette starts under the title and chosen-terrain lines at y 0 and 18; four 32-pixel tiles
// at a pitch of 38 span x 487 to 633, inside the 640-pixel panel.
constexpr int kPaletteTop = 36;
constexpr int kPaletteLeft = kPanelX + 7;
constexpr int kPalettePitch = 38;
constexpr int kPaletteAcross = 4;
const char* const kOwnerName[3] = {trLater("中立"), trLater("赤軍"), trLater("青軍")};

gfx::Color grey() { return gfx::color(160, 160, 160); }
gfx::Color gold() { return gfx::color(255, 224, 128); }

bool validRow(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size());
}

// The palette group of a row: 0 ground, 1 water, 2 + owner for the buildings.
int groupOf(const TerrainType& t) {
    // Owners 0, 1 and 2 give groups 2, 3 and 4; any other row is water only when its second move
    // cost is impassable and it gives no defence, else ground.
    if (t.owner >= 0 && t.owner <= 2) return 2 + t.owner;
    return t.moveCost[1] >= kImpassable && t.defence == 0 ? 1 : 0;
}

}  // namespace

void drawBox(int x1, int y1, int x2, int y2) {
    gfx::rect(x1, y1, x2, y2, boxColour(), true);
    gfx::rect(x1, y1, x2, y2, white(), false);
}

PaletteLayout paletteLayout(const TerrainTable& terrainTypes) {
    static const char* const kGroupNames[5] = {trLater("地面"), trLater("水"), trLater("中立の建物"), trLater("赤軍の建物"), trLater("青軍の建物")};
    PaletteLayout layout;
    int y = kPaletteTop;
    int line = 0;
    for (int group = 0; group < 5; ++group) {
        std::vector<int> rows;
        for (int row = 0; row < static_cast<int>(terrainTypes.size()); ++row)
            if (groupOf(terrainTypes[static_cast<size_t>(row)]) == group) rows.push_back(row);
        if (rows.empty()) continue;
        layout.labels.push_back({kGroupNames[group], y});
        y += 16;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int column = static_cast<int>(i) % kPaletteAcross;
            if (i > 0 && column == 0) {
                y += 34;
                ++line;
            }
            layout.spots.push_back({rows[i], kPaletteLeft + kPalettePitch * column, y, line});
        }
        y += 36;
        ++line;
    }
    layout.bottom = y;
    return layout;
}

std::string terrainLabel(const TerrainTable& terrainTypes, int row) {
    if (!validRow(terrainTypes, row)) return "?";
    const TerrainType& t = terrainTypes[static_cast<size_t>(row)];
    if (t.owner < 0 || t.owner > 2) return tr(t.name);
    return tr(t.name) + "(" + tr(kOwnerName[t.owner]) + ")";
}

void drawEditorMap(const MapEditorState& state, const TerrainTable& terrainTypes, int cursorImage) {
    const Grid& grid = state.grid;
    const int height = static_cast<int>(grid.size());
    const int width = height > 0 ? static_cast<int>(grid[0].size()) : 0;
    // Only cells inside both the 15 by 14 window from view and the grid are drawn; the width comes
    // from the first row, and a cell whose row is not in the table leaves what lay under it.
    for (int y = state.view[1]; y < std::min(height, state.view[1] + kEditRows); ++y)
        for (int x = state.view[0]; x < std::min(width, state.view[0] + kEditColumns); ++x) {
            const int row = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (!validRow(terrainTypes, row)) continue;
            gfx::image((x - state.view[0]) * kEditTile, (y - state.view[1]) * kEditTile,
                       terrainTypes[static_cast<size_t>(row)].image, true);
        }
    // The mirrored cell is outlined, so the player sees where the second stroke lands.
    const Cell mirror = mirrorCell(state.cursor, state.symmetry, width, height);
    if (mirror != state.cursor) {
        const int mx = (mirror[0] - state.view[0]) * kEditTile;
        const int my = (mirror[1] - state.view[1]) * kEditTile;
        // The outline is drawn only inside the map area, left of x 480 and above y 448, so an
        // off-window mirror never marks the panel or strip.
        if (mx >= 0 && my >= 0 && mx < kEditColumns * kEditTile && my < kEditRows * kEditTile) {
            gfx::rect(mx, my, mx + kEditTile, my + kEditTile, gold(), false);
            gfx::rect(mx + 1, my + 1, mx + kEditTile - 1, my + kEditTile - 1, gold(), false);
        }
    }
    gfx::image((state.cursor[0] - state.view[0]) * kEditTile, (state.cursor[1] - state.view[1]) * kEditTile,
               cursorImage, true);
}

void drawEditorPanel(const MapEditorState& state, const TerrainTable& terrainTypes, const PaletteLayout& palette) {
    gfx::rect(kPanelX, 0, 640, 480, boxColour(), true);
    const gfx::TextBox box(kPanelX + 4, 0, 640 - 4, 480);
    const std::string title = (state.name.empty() ? std::string(tr("(名前なし)")) : state.name) + (state.changed ? "*" : "");
    gfx::text(kPanelX + 4, 0, sys::clippedText(title, 19), white());
    gfx::text(kPanelX + 4, 18, sys::clippedText(terrainLabel(terrainTypes, state.terrain), 19), gold());
    for (const PaletteLabel& label : palette.labels) gfx::text(kPanelX + 4, label.y, tr(label.text), grey());
    for (size_t i = 0; i < palette.spots.size(); ++i) {
        const PaletteSpot& spot = palette.spots[i];
        gfx::image(spot.x, spot.y, terrainTypes[static_cast<size_t>(spot.row)].image, true);
        // The chosen terrain gets a two-pixel gold frame just outside its tile; the palette
        // highlight is a separate fill, so the two can sit on different tiles.
        if (spot.row == state.terrain) {
            gfx::rect(spot.x - 2, spot.y - 2, spot.x + 34, spot.y + 34, gold(), false);
            gfx::rect(spot.x - 3, spot.y - 3, spot.x + 35, spot.y + 35, gold(), false);
        }
        if (state.mode == EditorMode::Palette && static_cast<int>(i) == state.paletteItem) {
            gfx::setBlend(1, 128);
            gfx::rect(spot.x, spot.y, spot.x + 32, spot.y + 32, white(), true);
            // The blend used for the highlight fill is undone at once so later drawing is not
            // affected.
            gfx::setBlend(0, 255);
        }
    }

    // The facts: size, then headquarters, cities and factories of nobody and each side.
    const MapFacts facts = mapFacts(state.grid, terrainTypes);
    int y = palette.bottom + 2;
    char line[64];
    std::snprintf(line, sizeof line, "%s", trFormat("大きさ %d×%d", facts.width, facts.height).c_str());
    gfx::text(kPanelX + 4, y, line, white());
    y += 18;
    // Counts are right-aligned on these edges at 8 pixels a character: a count of 12 under the
    // first column starts at x 560.
    const int columnRight[3] = {kPanelX + 96, kPanelX + 124, kPanelX + 152};
    for (int owner = 0; owner < 3; ++owner) {
        const std::string& head = owner == 0 ? tr("中立") : owner == 1 ? tr("赤") : tr("青");
        // Headings are measured with cp932Length so a double-width character counts as two, while
        // the digit counts below use their plain size.
        gfx::text(columnRight[owner] - 8 * sys::cp932Length(head), y, head, grey());
    }
    y += 16;
    const struct {
        const char* label;
        const std::array<int, 3>& counts;
    } rows[] = {{trLater("司令部"), facts.headquarters}, {trLater("都市"), facts.cities}, {trLater("工場"), facts.factories}};
    for (const auto& r : rows) {
        gfx::text(kPanelX + 4, y, tr(r.label), white());
        for (int owner = 0; owner < 3; ++owner) {
            const std::string count = std::to_string(r.counts[static_cast<size_t>(owner)]);
            gfx::text(columnRight[owner] - 8 * static_cast<int>(count.size()), y, count, white());
        }
        y += 16;
    }
    // Indexed by the Symmetry value, so the names must follow the enum's order.
    static const char* const kSymmetryNames[kSymmetryCount] = {trLater("なし"), trLater("点"), trLater("左右"), trLater("上下")};
    y += 4;
    gfx::text(kPanelX + 4, y, tr("対称: ") + tr(kSymmetryNames[static_cast<int>(state.symmetry)]), white());
    gfx::text(kPanelX + 4, y + 18, state.fillTool ? tr("道具: 塗りつぶし") : tr("道具: ペン"), white());
}

void drawEditorStrip(const MapEditorState& state, const TerrainTable& terrainTypes, int now) {
    gfx::rect(0, kStripY, kPanelX, 480, boxColour(), true);
    const gfx::TextBox box(4, kStripY, kPanelX - 4, 480);
    std::string first;
    // A status shows for 4000 ms after statusAt; after that, or with none, the line gives the
    // cursor's coordinates and the terrain under it, and stays blank while there is no grid.
    if (!state.status.empty() && elapsedSince(now, state.statusAt) < 4000) {
        first = state.status;
    } else if (!state.grid.empty()) {
        const int row = state.grid[static_cast<size_t>(state.cursor[1])][static_cast<size_t>(state.cursor[0])];
        char cell[32];
        std::snprintf(cell, sizeof cell, "(%d, %d) ", state.cursor[0], state.cursor[1]);
        first = cell + terrainLabel(terrainTypes, row);
    }
    gfx::text(4, kStripY, first, white());
    // Later lines override earlier ones; the fill-tool text applies only in Editing, so the other
    // modes keep their own help.
    const char* help = trLater("決定: 塗る  高速キー単押し: 地形  キャンセル: メニュー");
    if (state.mode == EditorMode::Palette) help = trLater("決定: この地形にする  キャンセル: やめる");
    if (state.mode == EditorMode::Menu) help = trLater("決定: 選ぶ  ←→: 切り替え  キャンセル: 閉じる");
    if (state.mode == EditorMode::Problems) help = trLater("決定: そのマスへ  キャンセル: 閉じる");
    if (state.mode == EditorMode::Editing && state.fillTool) help = trLater("決定: 範囲を塗る  高速キー単押し: 地形  キャンセル: メニュー");
    gfx::text(4, kStripY + 16, tr(help), grey());
}
