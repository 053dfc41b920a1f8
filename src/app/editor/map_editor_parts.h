// What the files of the map editor share: the layout of its screen and the steps of each mode.
// Only map_editor*.cpp include this.
#pragma once

#include "app/scene.h"
#include <string>
#include <vector>

#include "app/editor/map_editor.h"
#include "platform/kit.h"

// The map area (15 x 14 cells of 32 pixels) on the left, the panel (palette, facts) on the right,
// and two lines under the map: the cell under the cursor or what just happened, and the keys.
constexpr int kEditColumns = 15;
constexpr int kEditRows = 14;
constexpr int kEditTile = 32;
constexpr int kPanelX = 480;
constexpr int kStripY = 448;

// The boxes drawn over the map (menu, problems): opaque, like the dialogs.
inline gfx::Color boxColour() { return gfx::color(16, 24, 48); }
void drawBox(int x1, int y1, int x2, int y2);

// One terrain row of the palette where it is drawn; line counts the palette's lines of tiles
// from the top, so Up and Down can go from line to line.
struct PaletteSpot {
    int row;
    int x;
    int y;
    int line;
};
struct PaletteLabel {
    const char* text;
    int y;
};
struct PaletteLayout {
    std::vector<PaletteSpot> spots;
    std::vector<PaletteLabel> labels;
    int bottom = 0;  // the first pixel row under it
};
// Every row of the table in groups: ground, water (what wheels cannot cross and gives no cover),
// then the buildings of nobody, of side 0 and of side 1.
PaletteLayout paletteLayout(const TerrainTable& terrainTypes);
// The name of a row with its owner, as the panel and the strip show it: "工場(赤軍)".
std::string terrainLabel(const TerrainTable& terrainTypes, int row);

// Drawing, each over what is there.
void drawEditorMap(const MapEditorState& state, const TerrainTable& terrainTypes, int cursorImage);
void drawEditorPanel(const MapEditorState& state, const TerrainTable& terrainTypes, const PaletteLayout& palette);
void drawEditorStrip(const MapEditorState& state, const TerrainTable& terrainTypes, int now);

// A step of a held key: newly pressed, or held on for more than 150 ms since the last step.
bool editorStep(const PlayerInput& input, int action, int now, int lastStep);
// Up and Down step the highlighted line of a list of count lines round, shown rows at a time from
// firstShown, which follows the highlight; the map list and the check's problems both scroll so.
void stepEditorList(const PlayerInput& input, int now, int& lastStep, int count, int shown, int& item, int& firstShown);

// The modes apart from the map itself. Each returns the scene's result (400 stays).
Scene runEditorList(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now);
Scene runEditorMenu(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now);
void runEditorPalette(MapEditorState& state, const TerrainTable& terrainTypes, PlayerInput& input, int now);
void runEditorProblems(MapEditorState& state, PlayerInput& input, int now);

// A map opened or made: the editing starts on it afresh.
void startEditing(MapEditorState& state, Grid grid, const std::string& name);
// Tells the player for a few seconds on the strip.
void tellOnStrip(MapEditorState& state, const std::string& text);
// Writes the map, asking a name the first time. True when it was written.
bool saveEditedMap(MapEditorState& state, PlayerInput& input);
