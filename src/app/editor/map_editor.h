// Scene 400, the map editor: a list to open a map of mapdata/ or start a new one, then the map
// with a cursor, the palette of every terrain row and the map's facts beside it, and a menu
// (Cancel) to save, choose the terrain, the tool and the symmetry, undo and redo, check the map,
// try it in a match and leave.
#pragma once

#include "app/hud/map_scrolling.h"
#include "app/scene.h"
#include <string>
#include <vector>

#include "data/images.h"
#include "data/map_check.h"
#include "data/map_edit.h"
#include "data/records.h"

enum class EditorMode { List, Editing, Palette, Menu, Problems };

struct MapEditorState {
    EditorMode mode = EditorMode::List;
    bool started = false;
    int backdrop = kPictureNotLoaded;
    int lastStep = 0;  // stamp of the last cursor or highlight step, for the held-key repeat

    // The list: 新しいマップ, then the maps of mapdata/ (read when the list is entered).
    std::vector<std::string> names;
    bool listed = false;
    int listItem = 0;
    int listFirstShown = 0;
    std::string previewName;
    Grid preview;

    // The map being edited, its name ("" until it is first saved) and whether it has changed
    // since it was opened or saved.
    Grid grid;
    std::string name;
    bool changed = false;
    EditHistory history;
    Cell cursor{0, 0};
    Cell view{0, 0};  // the cell in the top left corner of the map area
    int terrain = 0;  // the row Decide paints
    Symmetry symmetry = Symmetry::Off;
    bool fillTool = false;
    bool stroking = false;   // Decide held since it painted: what it paints joins that step
    MapDrag drag;            // the right or middle button pulling the map along
    bool fastDown = false;   // FastMove held in the last editing frame
    bool fastUsed = false;   // something else done while it was held (so its release is no tap)
    int paletteItem = 0;
    int menuItem = 0;
    int problemItem = 0;
    int problemFirstShown = 0;
    std::vector<MapProblem> problems;
    std::string status;  // a line under the map for a while ("保存しました")
    int statusAt = 0;

    // In a match started with 試しに遊ぶ; the scene loop comes back here when it ends.
    bool trying = false;
};

// The scene's results: 400 stay, 0 back to the title, 60 試しに遊ぶ (the grid is to be played:
// the caller builds the match on it and goes to the player setup, and comes back at its end).
Scene runMapEditor(MapEditorState& state, const TerrainTable& terrainTypes, int cursorImage, PlayerInput& input);
