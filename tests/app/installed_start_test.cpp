// The game started as installed, on the headless kit: the shipped data from share/vortmark (here
// links to the checkout's game folder), the system's font, and nothing written but into the
// player's folders, whatever folder it was started from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/scene_loop.h"
#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/installed_layout.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

TEST(InstalledStartUp, ReadsTheSharedDataDrawsWithTheSystemFontAndWritesOnlyThePlayersFolders) {
    InstalledLayout installed;
    const fs::path game = fs::path(VORTMARK_SOURCE_DIR) / "game";
    for (const char* folder : {"gamedata", "mapdata", "img", "sound"})
        fs::create_directory_symlink(game / folder, fs::path(installed.folders().shipped) / folder);
    // Started from a folder laid out like the checkout's game/, with a damaged font where the
    // checkout keeps its copy: an installed game looks at none of it.
    TempFolder started;
    fs::create_directories(started.path / "font");
    fs::create_directories(started.path / "gamedata");
    writeWholeFile((started.path / "font" / "unifont_jp.otf").string(), "not a font");
    const fs::path previous = fs::current_path();
    fs::current_path(started.path);

    headless::use();
    headless::setAutoAdvance(16);
    auto running = std::make_unique<Game>();
    ASSERT_EQ(startUp(*running), 0);
    EXPECT_TRUE(headless::messages().empty()) << headless::messages().front().text;
    const gfx::FontInUse font = gfx::fontInUse();
    EXPECT_TRUE(fs::path(font.ownFile).is_absolute()) << font.ownFile;
    EXPECT_EQ(font.path, font.ownFile);
    EXPECT_FALSE(running->unitTypes.empty());
    ASSERT_TRUE(runFrame(*running));
    EXPECT_TRUE(headless::shown("ゲームスタート"));
    shutDown(*running);
    fs::current_path(previous);

    const fs::path settings = installed.folders().settings;
    EXPECT_EQ(readWholeFile((settings / "config.txt").string()),
              "208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n15 59 50 128 0 0 128 0 0\r\n");
    EXPECT_FALSE(readWholeFile((settings / "settings.txt").string()).empty());
    EXPECT_TRUE(fs::is_empty(started.path / "gamedata"));
    EXPECT_EQ(std::distance(fs::directory_iterator(started.path), fs::directory_iterator()), 2);
}

}  // namespace
