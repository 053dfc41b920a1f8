// Maps kept from the editor and the random map: the names they may have, the file written and
// read back, what vortmark-check says of it, and a save killed half-way.
#include "config/map_save.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/kill_while_writing.h"
#include "config/temp_folder.h"
#include "data/map_edit.h"
#include "data/map_file.h"
#include "data/rule_tables.h"
#include "platform/installed_layout.h"

namespace fs = std::filesystem;

namespace {

TEST(ValidMapName, TakesLettersDigitsUnderscoreAndHyphenUpTo32) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"a", true}, {"My_Map-2", true}, {"abcdefghijklmnopqrstuvwxyz012345", true},
        {"abcdefghijklmnopqrstuvwxyz0123456", false}, {"", false}, {"two words", false},
        {"../up", false}, {"a/b", false}, {"a.vmk", false}, {"地図", false}, {"-", true},
    };
    for (const Case& c : cases) EXPECT_EQ(validMapName(c.name), c.valid) << c.name;
}

// In a copy of the game's tables with an empty mapdata/ as the working directory.
class MapSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = fs::current_path();
        fs::copy(fs::path(VORTMARK_SOURCE_DIR) / "game", folder.path / "game", fs::copy_options::recursive);
        fs::remove_all(folder.path / "game/mapdata");
        fs::create_directory(folder.path / "game/mapdata");
        fs::remove(folder.path / "game/gamedata/savedata.vmk");
        fs::current_path(folder.path / "game");
        std::vector<TableProblem> problems;
        UnitTypeTable unitTypes;
        ASSERT_EQ(readTables("gamedata", unitTypes, terrain, problems), TableStatus::Ok);
    }
    void TearDown() override { fs::current_path(before); }

    TempFolder folder;
    fs::path before;
    TerrainTable terrain;
};

TEST_F(MapSaveTest, ASavedMapReadsBackAsItWasAndSavesAgainToTheSameBytes) {
    MapFault fault;
    Grid grid = parseMapFile(std::string(VORTMARK_SOURCE_DIR) + "/game/mapdata/03_twin_rivers.vmk", terrain, fault);
    ASSERT_FALSE(grid.empty());
    // Kept unchanged, a shipped map is written as it was shipped.
    ASSERT_TRUE(writeMapFile("twin", grid));
    EXPECT_EQ(readWholeFile("mapdata/twin.vmk"),
              readWholeFile(std::string(VORTMARK_SOURCE_DIR) + "/game/mapdata/03_twin_rivers.vmk"));

    paintCell(grid, terrain, {3, 4}, 11, Symmetry::Point);
    ASSERT_TRUE(writeMapFile("twin", grid));
    const std::string first = readWholeFile("mapdata/twin.vmk");
    const Grid back = readMapFile("twin", terrain, false);
    EXPECT_EQ(back, grid);
    ASSERT_TRUE(writeMapFile("twin", back));
    EXPECT_EQ(readWholeFile("mapdata/twin.vmk"), first);
    EXPECT_FALSE(fs::exists(temporaryPathFor("mapdata/twin.vmk")));
    EXPECT_TRUE(mapFileExists("twin"));
    EXPECT_FALSE(mapFileExists("other"));

    // Tables past 99 rows still read back: the numbers only grow wider.
    const Grid wide = {{0, 123}, {7, 8}};
    TerrainTable many(124);
    ASSERT_TRUE(writeMapFile("wide", wide));
    EXPECT_EQ(readMapFile("wide", many, false), wide);
}

TEST_F(MapSaveTest, ABadNameOrAnEmptyMapWritesNothing) {
    EXPECT_FALSE(writeMapFile("../escape", plainMap(5, 5)));
    EXPECT_FALSE(writeMapFile("empty", Grid{}));
    EXPECT_TRUE(fs::is_empty("mapdata"));
    EXPECT_FALSE(fs::exists("../escape.vmk"));
}

TEST_F(MapSaveTest, AMapMadeFromNothingAndSavedPassesTheDataCheck) {
    // Point symmetry makes the other side's half as the first is painted.
    Grid grid = plainMap(12, 9);
    paintCell(grid, terrain, {1, 1}, 7, Symmetry::Point);
    paintCell(grid, terrain, {2, 1}, 13, Symmetry::Point);
    paintCell(grid, terrain, {1, 2}, 10, Symmetry::Point);
    fillArea(grid, terrain, {6, 0}, 1, Symmetry::Off);
    paintCell(grid, terrain, {5, 4}, 3, Symmetry::Point);
    ASSERT_TRUE(writeMapFile("made", grid));
    const std::string command = std::string(VORTMARK_CHECK) + " . > check.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readWholeFile("check.txt");
    EXPECT_EQ(readMapFile("made", terrain, false), grid);
}

// Installed, a map is saved into the player's folder, never among the shipped maps: one saved under
// a shipped map's name is asked about as any existing map, and stands in its place.
TEST_F(MapSaveTest, InstalledAMapIsSavedInThePlayersFolderOnly) {
    InstalledLayout installed;
    const fs::path shipped = fs::path(installed.folders().shipped) / "mapdata";
    fs::create_directories(shipped);
    writeWholeFile((shipped / "01_valley.vmk").string(), formatMapFile(plainMap(6, 5)));
    const std::string before = readWholeFile((shipped / "01_valley.vmk").string());

    EXPECT_TRUE(mapFileExists("01_valley"));
    EXPECT_FALSE(mapFileExists("mine"));
    Grid painted = plainMap(6, 5);
    paintCell(painted, terrain, {1, 1}, 3, Symmetry::Off);
    ASSERT_TRUE(writeMapFile("01_valley", painted));
    ASSERT_TRUE(writeMapFile("mine", plainMap(7, 7)));

    const fs::path own = installed.folders().playerMaps;
    EXPECT_EQ(readWholeFile((own / "01_valley.vmk").string()), formatMapFile(painted));
    EXPECT_EQ(readWholeFile((own / "mine.vmk").string()), formatMapFile(plainMap(7, 7)));
    EXPECT_EQ(readWholeFile((shipped / "01_valley.vmk").string()), before);
    EXPECT_FALSE(fs::exists(shipped / "mine.vmk"));
    EXPECT_EQ(readMapFile("01_valley", terrain, false), painted);
    // The working directory (the checkout's game folder in this fixture) is left alone.
    EXPECT_TRUE(fs::is_empty("mapdata"));
}

// A save killed at any moment leaves the whole old map or the whole new one.
TEST_F(MapSaveTest, ASaveKilledHalfWayLeavesTheOldMapWhole) {
    const Grid old = plainMap(kNewMapLargest, kNewMapLargest);
    Grid next = old;
    fillArea(next, terrain, {0, 0}, 14, Symmetry::Off);
    const std::string oldText = formatMapFile(old);
    const std::string nextText = formatMapFile(next);
    const std::string path = "mapdata/big.vmk";

    const long saveMicroseconds = microsecondsOfOneWrite([&] { writeMapFile("big", next); });
    ASSERT_EQ(readWholeFile(path), nextText);
    const int killedWithATemporaryFile = killWhileWriting(
        path, oldText, saveMicroseconds, 25u,
        [&] {
            writeMapFile("big", next);
            writeMapFile("big", old);
        },
        [&](const std::string& left) {
            ASSERT_TRUE(left == oldText || left == nextText) << "a map of " << left.size() << " bytes";
        });
    EXPECT_GT(killedWithATemporaryFile, 0);
    ASSERT_TRUE(writeMapFile("big", next));
    EXPECT_EQ(readWholeFile(path), nextText);
}

}  // namespace
