// The installed layout inside a temporary folder, for one test: the shipped data in share/, the
// player's folders under config/ and data/, all made. The checkout's layout is back when it ends.
#pragma once

#include <filesystem>
#include <string>

#include "config/temp_folder.h"
#include "platform/game_folders.h"

class InstalledLayout {
public:
    InstalledLayout() {
        const PlayerEnvironment environment{(root_.path / "config").string(), (root_.path / "data").string(), ""};
        folders_ = installedFolders((root_.path / "share").string(), environment);
        for (const std::string& folder :
             {folders_.shipped, folders_.settings, folders_.saves, folders_.replays, folders_.playerMaps})
            std::filesystem::create_directories(folder);
        useGameFolders(folders_);
    }
    ~InstalledLayout() { useGameFolders(checkoutFolders()); }
    InstalledLayout(const InstalledLayout&) = delete;
    InstalledLayout& operator=(const InstalledLayout&) = delete;

    const GameFolders& folders() const { return folders_; }

private:
    TempFolder root_;
    GameFolders folders_;
};
