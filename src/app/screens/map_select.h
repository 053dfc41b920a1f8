// Scene 50: the list of map files with a minimap preview of the highlighted one, and above them
// ランダムマップ (app/random_map.h). Maps that cannot be played are dimmed.
#pragma once

#include "app/scene.h"
#include <string>
#include <vector>

#include "app/screens/random_map.h"
#include "data/images.h"
#include "data/records.h"

struct MapSelectState {
    std::vector<std::string> names;  // built once, on the first frame that finds it empty
    std::vector<char> dimmed;        // per name: the map reads but fails the check (cannot be played)
    // A name, or -1 for ランダムマップ on the line above them; it stays on the map chosen last, so
    // a player coming back from setup finds it highlighted.
    int selected = 0;
    int firstShown = 0;  // the name on the top row; above 0 only when the list is longer than the screen
    int lastStep = 0;
    bool started = false;
    // The preview of the highlighted file, read when the highlight comes to it, so a broken
    // file is reported once rather than on every frame.
    std::string previewName;
    Grid preview;
    int backdrop = kPictureNotLoaded;
    RandomMapState random;
    std::string chosenName;  // the map last built for a match, as player setup names it
    std::string chosen;  // the name of the map last built, as a replay of its match names it
};

// The list is read again on its next frame (a map has been saved meanwhile).
void forgetMapList(MapSelectState& state);

// The minimap of a grid in the top right corner, 4 pixels a cell, and under it the map's size and
// its cities and factories.
void drawPreview(const Grid& grid, const TerrainTable& terrainTypes);
void drawMapFacts(const Grid& grid, const TerrainTable& terrainTypes);

// Results: MapSelect stay, PlayerSetup the map is built, Quit end the program (the failure has
// been reported).
Scene runMapSelectScreen(MapSelectState& state, GameMap& map, const TerrainTable& terrainTypes, PlayerInput& input);
