// セーブデータのロード when an autosave or a named slot is there too: the save and the autosave
// first, each with when it was written, its day and its map's size, the newer marked, then the
// named slots newest first; decide loads one.
#pragma once

#include <string>
#include <vector>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/images.h"

struct SaveSlot {
    std::string path;
    std::string label;  // セーブデータ or 自動セーブ
    std::string text;   // what the line tells of it
    long long written = 0;  // milliseconds since the epoch; 0 when the file is not there
};

struct LoadChoiceState {
    bool prepared = false;
    std::vector<SaveSlot> slots;
    int selected = 0;
    int firstShown = 0;
    int backdrop = kPictureNotLoaded;
    AnyDeviceInput input;
};

// The save and the autosave as the line shows them, then the named slots newest first.
std::vector<SaveSlot> saveSlots(const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes);
// Rows of the choice shown at once.
constexpr int kLoadRows = 9;

// One frame of the choice. Scene::LoadSave with chosen set to the file to load, Scene::Title when
// the player went back, Scene::LoadSave with chosen empty while choosing.
Scene runLoadChoice(LoadChoiceState& state, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                    const BindingTable& bindings, std::string& chosen);
