#include "data/map_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/installed_layout.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 17;  // as many terrain rows as the game's table

// Every row has its own durability and tile, so a built cell shows which row it copied.
TerrainTable makeTerrain() {
    TerrainTable t(kRows);
    for (int i = 0; i < kRows; ++i) {
        t[static_cast<size_t>(i)].durability = i % 3 == 0 ? -1 : 10 * i;
        t[static_cast<size_t>(i)].image = 100 + i;
    }
    return t;
}

const std::string kMaps = std::string(VORTMARK_FIXTURES) + "/maps";

// Runs with the map fixtures (or a temporary folder) as working directory, on the headless kit
// so that message boxes are recorded.
class MapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = fs::current_path();
        headless::use();
        headless::reset();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override {
        sys::end();
        fs::current_path(before);
    }
    void enter(const fs::path& folder) { fs::current_path(folder); }

    fs::path before;
    TerrainTable terrain = makeTerrain();
};

TEST_F(MapFileTest, BuildsRowsOfCellsWithTheirTerrainRowsValues) {
    enter(kMaps);
    GameMap map;
    ASSERT_EQ(buildMap(terrain, "two_rows", map), 0);
    ASSERT_EQ(mapHeight(map), 2);
    ASSERT_EQ(mapWidth(map), 3);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const MapCell& c = map[y][x];
            int row = 3 * y + x;
            EXPECT_EQ(c.x, x);
            EXPECT_EQ(c.y, y);
            EXPECT_EQ(c.terrain, row);
            EXPECT_EQ(c.durability, terrain[row].durability);
            EXPECT_EQ(c.image, 100 + row);
        }
    }
    EXPECT_EQ(map[1][2].terrain, 5);
    EXPECT_TRUE(headless::messages().empty());
}

// Line breaks carry no meaning, Windows line ends included, and what follows the last cell is
// not read.
TEST_F(MapFileTest, LayoutOfTheNumbersDoesNotMatter) {
    enter(kMaps);
    const Grid expected{{0, 1, 2}, {3, 4, 5}};
    for (const char* name : {"two_rows", "one_line", "windows_lines", "extra_after"}) {
        EXPECT_EQ(readMapFile(name, terrain), expected) << name;
    }
    EXPECT_TRUE(headless::messages().empty());
}

struct DamagedMap {
    const char* name;
    int line;              // where the checker is told the fault is; 0 = the file as a whole
    const char* fragment;  // part of the description
};

class DamagedMapTest : public MapFileTest, public ::testing::WithParamInterface<DamagedMap> {};

TEST_P(DamagedMapTest, IsRefusedWithOneMessageAndLeavesTheMapAlone) {
    const DamagedMap& c = GetParam();
    MapFault fault;
    Grid grid = parseMapFile(kMaps + "/mapdata/" + c.name + ".vmk", terrain, fault);
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(fault.line, c.line);
    EXPECT_NE(fault.problem.find(c.fragment), std::string::npos) << fault.problem;

    enter(kMaps);
    GameMap map;
    map.push_back({MapCell{0, 0, 4, -1, 104}});
    EXPECT_EQ(buildMap(terrain, c.name, map), -1);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0].size(), 1u);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, "マップの読み込みに失敗しました");
    EXPECT_EQ(headless::messages()[0].caption, "エラー");
    EXPECT_EQ(headless::messages()[0].style, sys::kBoxOk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMapTest,
    ::testing::Values(DamagedMap{"missing", 0, "開けません"}, DamagedMap{"empty", 0, "幅と高さ"},
                      DamagedMap{"width_only", 1, "幅と高さ"}, DamagedMap{"width_not_number", 1, "幅と高さ"},
                      DamagedMap{"zero_width", 1, "1から256"}, DamagedMap{"negative_height", 1, "1から256"},
                      DamagedMap{"too_wide", 1, "幅257"}, DamagedMap{"too_high", 1, "高さ257"},
                      DamagedMap{"enormous", 1, "1から256"}, DamagedMap{"ends_early", 3, "マス(2, 1)"},
                      DamagedMap{"row_past_table", 3, "地形番号17は地形表にありません"},
                      DamagedMap{"negative_row", 2, "地形番号-1"}, DamagedMap{"cell_not_number", 3, "\"x\""},
                      DamagedMap{"huge_row_number", 2, "地形表にありません"}),
    [](const ::testing::TestParamInfo<DamagedMap>& info) { return std::string(info.param.name); });

// Every size from 1 to 256 is a map; one more in either direction is not.
TEST_F(MapFileTest, SidesFromOneTo256AreAccepted) {
    TempFolder folder;
    struct Size {
        int width, height;
        bool accepted;
    };
    for (Size s : {Size{256, 256, true}, Size{1, 1, true}, Size{257, 1, false}, Size{1, 257, false}}) {
        std::string text = std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
        for (int i = 0; i < s.width * s.height; ++i) text += "4 ";
        writeWholeFile(folder.file("m.vmk"), text);
        MapFault fault;
        Grid grid = parseMapFile(folder.file("m.vmk"), terrain, fault);
        EXPECT_EQ(!grid.empty(), s.accepted) << s.width << "x" << s.height;
        if (s.accepted) {
            EXPECT_EQ(grid.size(), static_cast<size_t>(s.height));
            EXPECT_EQ(grid.back().size(), static_cast<size_t>(s.width));
        }
    }
}

// The map selection screen reads the highlighted file every frame and asks for silence after
// the first report.
TEST_F(MapFileTest, QuietReadReportsNothing) {
    enter(kMaps);
    EXPECT_TRUE(readMapFile("ends_early", terrain, false).empty());
    EXPECT_TRUE(readMapFile("missing", terrain, false).empty());
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, ListsMapFilesByNameWithoutTheirExtension) {
    TempFolder folder;
    fs::create_directories(folder.path / "mapdata" / "folder.vmk");
    for (const char* file : {"b.vmk", "a.vmk", "10_big.vmk", "notes.txt", "b.vmk.bak"})
        writeWholeFile((folder.path / "mapdata" / file).string(), "1 1 0");
    enter(folder.path);
    const fs::path inside = fs::current_path();
    std::vector<std::string> names{"left over"};
    ASSERT_TRUE(listMapNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"10_big", "a", "b"}));
    EXPECT_EQ(fs::current_path(), inside);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MapFileTest, ListingFailsWhenThereIsNoMap) {
    TempFolder folder;
    enter(folder.path);  // no mapdata folder at all
    std::vector<std::string> names;
    EXPECT_FALSE(listMapNames(names));
    fs::create_directories(folder.path / "mapdata");
    writeWholeFile((folder.path / "mapdata" / "readme.txt").string(), "no maps here");
    EXPECT_FALSE(listMapNames(names));
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(headless::messages().size(), 2u);
    for (const headless::MessageShown& m : headless::messages()) {
        EXPECT_EQ(m.text, "ファイルの取得に失敗しました");
        EXPECT_EQ(m.caption, "エラー");
        EXPECT_EQ(m.style, sys::kBoxOk);
    }
}

// Installed, the list holds the shipped maps and the player's, each name once, and a map the player
// keeps under a shipped map's name is the one read; the working directory is not looked at.
TEST_F(MapFileTest, InstalledTheListJoinsTheShippedMapsAndThePlayersOwn) {
    InstalledLayout installed;
    const fs::path shipped = fs::path(installed.folders().shipped) / "mapdata";
    const fs::path own = installed.folders().playerMaps;
    fs::create_directories(shipped);
    for (const char* name : {"01_first", "02_second"}) writeWholeFile((shipped / name).string() + ".vmk", "1 1 0");
    writeWholeFile((own / "02_second.vmk").string(), "1 1 5");
    writeWholeFile((own / "mine.vmk").string(), "2 1 7 8");
    TempFolder working;
    fs::create_directories(working.path / "mapdata");
    writeWholeFile((working.path / "mapdata" / "stray.vmk").string(), "1 1 0");
    enter(working.path);

    std::vector<std::string> names;
    ASSERT_TRUE(listMapNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"01_first", "02_second", "mine"}));
    EXPECT_EQ(readMapFile("01_first", terrain), (Grid{{0}}));
    EXPECT_EQ(readMapFile("02_second", terrain), (Grid{{5}}));
    EXPECT_EQ(readMapFile("mine", terrain), (Grid{{7, 8}}));
    EXPECT_TRUE(readMapFile("stray", terrain, false).empty());
    EXPECT_TRUE(headless::messages().empty());

    // With only the player's maps (the shipped ones gone), the list still holds them.
    fs::remove_all(shipped);
    ASSERT_TRUE(listMapNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"02_second", "mine"}));
}

}  // namespace
