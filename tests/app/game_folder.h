// A throw-away copy of the shipped game folder as the working directory of one test, so the
// program can read its tables and maps and write config.txt without touching the repository.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/temp_folder.h"
#include "data/images.h"
#include "data/rule_tables.h"
#include "data/tiled_png.h"

inline const char* kDefaultConfig = "208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n";

// Every picture of the game folder in the size the tables ask for, and wholly transparent: the
// screens draw on black as if there were no pictures, and start-up finds nothing to report.
inline void writeBlankPictures(const std::filesystem::path& folder) {
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
    readTables((folder / "gamedata").string(), unitTypes, terrainTypes, problems);
    std::filesystem::create_directories(folder / "img");
    for (const PictureNeed& need : pictureNeeds(terrainTypes, unitTypes)) {
        const int across = need.across > 0 ? need.across : std::max(need.needed, 1);
        const int down = need.across > 0 ? need.down : 1;
        writeTiledPng((folder / need.file).string(), across, down, need.tileW, need.tileH, 0, 0, true);
    }
}

class GameFolderCopy {
public:
    // Copies gamedata/ and mapdata/ and writes the default config.txt, so start-up shows no message
    // about a missing file. The pictures are the shipped ones with withPictures, otherwise blank
    // ones (most screens under test read their pixels on black). The sounds and the font are only
    // read, so the shipped folder stands in for a copy.
    explicit GameFolderCopy(bool withPictures = false) {
        namespace fs = std::filesystem;
        const fs::path game = fs::path(VORTMARK_SOURCE_DIR) / "game";
        fs::copy(game / "gamedata", temp_.path / "gamedata", fs::copy_options::recursive);
        fs::copy(game / "mapdata", temp_.path / "mapdata", fs::copy_options::recursive);
        if (withPictures)
            fs::copy(game / "img", temp_.path / "img", fs::copy_options::recursive);
        else
            writeBlankPictures(temp_.path);
        fs::create_directory_symlink(game / "sound", temp_.path / "sound");
        fs::create_directory_symlink(game / "font", temp_.path / "font");
        std::filesystem::remove(temp_.path / "gamedata" / "savedata.vmk");
        writeWholeFile(file("config.txt"), kDefaultConfig);
        previous_ = fs::current_path();
        fs::current_path(temp_.path);
    }
    ~GameFolderCopy() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    GameFolderCopy(const GameFolderCopy&) = delete;
    GameFolderCopy& operator=(const GameFolderCopy&) = delete;

    std::string file(const std::string& name) const { return temp_.file(name); }
    const std::filesystem::path& path() const { return temp_.path; }

private:
    TempFolder temp_;
    std::filesystem::path previous_;
};
