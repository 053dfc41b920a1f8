// Scene 50: the list of map files with a minimap preview of the highlighted one.
#pragma once

#include <string>
#include <vector>

#include "data/images.h"
#include "data/records.h"

struct MapSelectState {
    std::vector<std::string> names;  // built once, on the first frame that finds it empty
    int selected = 0;
    int firstShown = 0;  // the name on the top row; above 0 only when the list is longer than the screen
    int lastStep = 0;
    bool started = false;
    // The preview of the highlighted file, read when the highlight comes to it, so a broken
    // file is reported once rather than on every frame.
    std::string previewName;
    Grid preview;
    int backdrop = kPictureNotLoaded;
};

// Results: 50 stay, 60 the map is built, -1 end the program (the failure has been reported).
int runMapSelectScreen(MapSelectState& state, GameMap& map, const TerrainTable& terrainTypes, PlayerInput& input);
