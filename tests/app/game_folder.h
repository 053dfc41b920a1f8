// A throw-away copy of the shipped game folder as the working directory of one test, so the
// program can read its tables and maps and write config.txt without touching the repository.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/temp_folder.h"

inline const char* kDefaultConfig = "208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n";

class GameFolderCopy {
public:
    // Copies gamedata/ and mapdata/ (the pictures too with withPictures; most screens under test
    // draw without them) and writes the default config.txt, so start-up shows no message about a
    // missing file. The sounds are only read, so the shipped folder stands in for a copy.
    explicit GameFolderCopy(bool withPictures = false) {
        namespace fs = std::filesystem;
        const fs::path game = fs::path(VORTMARK_SOURCE_DIR) / "game";
        fs::copy(game / "gamedata", temp_.path / "gamedata", fs::copy_options::recursive);
        fs::copy(game / "mapdata", temp_.path / "mapdata", fs::copy_options::recursive);
        if (withPictures) fs::copy(game / "img", temp_.path / "img", fs::copy_options::recursive);
        fs::create_directory_symlink(game / "sound", temp_.path / "sound");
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
