#include "data/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/temp_folder.h"
#include "data/tiled_png.h"

namespace fs = std::filesystem;

namespace {

TerrainTable terrainRows(int count) {
    TerrainTable t(static_cast<size_t>(count));
    for (TerrainType& row : t) row.battleImage = 0;
    return t;
}

// Pictures are written into a fresh game folder; loadImages reads that folder.
class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path / "img");
        headless::use();
        headless::reset();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }

    void picture(const std::string& name, int across, int down, int tileW, int tileH, int extraW = 0,
                 int extraH = 0) {
        ASSERT_TRUE(writeTiledPng(folder.file("img/" + name), across, down, tileW, tileH, extraW, extraH));
    }
    static void expectSize(int handle, int w, int h) {
        int width = 0;
        int height = 0;
        ASSERT_EQ(gfx::imageSize(handle, &width, &height), 0);
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }

    TempFolder folder;
    UnitTypeTable noUnits;
    ImageBank bank;
};

// The two pictures with one tile per terrain row: tile i goes to row i, numbered across the
// first line of tiles and then the next; rows the picture cannot serve get the kit's stand-in, and
// the picture is named.
struct RowPicture {
    const char* label;
    const char* file;
    int TerrainType::*field;
    int tile;
    int across, down;
    int extraW, extraH;
    int rows;
};

class RowPictureTest : public ImagesTest, public ::testing::WithParamInterface<RowPicture> {};

TEST_P(RowPictureTest, RowIGetsTileI) {
    const RowPicture& c = GetParam();
    picture(c.file, c.across, c.down, c.tile, c.tile, c.extraW, c.extraH);
    TerrainTable terrain = terrainRows(c.rows);
    const LoadProblems problems = loadImages(terrain, noUnits, bank, folder.path.string());
    const int tiles = c.across * c.down;
    for (int i = 0; i < c.rows; ++i) {
        int handle = terrain[static_cast<size_t>(i)].*c.field;
        EXPECT_EQ(tileShown(handle), i < tiles ? i : -1) << "row " << i;
        if (i < tiles)
            expectSize(handle, c.tile, c.tile);
        else
            EXPECT_EQ(handle, gfx::placeholderImage(c.tile, c.tile)) << "row " << i;
    }
    const std::string path = folder.file(std::string("img/") + c.file);
    const bool named = std::any_of(problems.begin(), problems.end(), [&](const LoadProblem& p) {
        return p.file == path && p.problem.find(std::to_string(c.rows) + "枚必要です") != std::string::npos;
    });
    EXPECT_EQ(named, tiles < c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowPictureTest,
    ::testing::Values(
        // 320 x 64: rows 0 to 9 on the first line of tiles, rows 10 to 19 on the second.
        RowPicture{"MapTwoLines", "mapchip.png", &TerrainType::image, 32, 10, 2, 0, 0, 20},
        RowPicture{"MapTooFewTiles", "mapchip.png", &TerrainType::image, 32, 10, 2, 0, 0, 25},
        RowPicture{"MapStrayPixels", "mapchip.png", &TerrainType::image, 32, 3, 3, 17, 5, 9},
        RowPicture{"MapNarrowerThanATile", "mapchip.png", &TerrainType::image, 32, 0, 2, 31, 0, 3},
        RowPicture{"MiniSquare", "minimapchip.png", &TerrainType::miniImage, 4, 5, 4, 0, 0, 17},
        RowPicture{"MiniOneLine", "minimapchip.png", &TerrainType::miniImage, 4, 17, 1, 0, 0, 17}),
    [](const ::testing::TestParamInfo<RowPicture>& info) { return std::string(info.param.label); });

TEST_F(ImagesTest, UnitTypeJGetsTilesTwoJAndTwoJPlusOne) {
    struct Case {
        int across, down;
        std::vector<std::array<int, 2>> expected;
    };
    for (const Case& c : {Case{4, 2, {{0, 1}, {2, 3}, {4, 5}}}, Case{3, 1, {{0, 1}, {2, -1}, {-1, -1}}}}) {
        picture("unitchip.png", c.across, c.down, 32, 32);
        TerrainTable terrain;
        UnitTypeTable units(3);
        loadImages(terrain, units, bank, folder.path.string());
        for (size_t j = 0; j < units.size(); ++j) {
            EXPECT_EQ(tileShown(units[j].images[0]), c.expected[j][0]) << c.across << "x" << c.down << " type " << j;
            EXPECT_EQ(tileShown(units[j].images[1]), c.expected[j][1]) << c.across << "x" << c.down << " type " << j;
        }
    }
}

// Every backdrop is cut; a row shows the tile its backdrop number names, or the stand-in when the
// picture has no such tile.
TEST_F(ImagesTest, BackdropNumberChoosesTheBattleTile) {
    picture("battle.png", 3, 2, 200, 200);
    const std::vector<int> backdrops{3, 0, 5, 6, -1, 2};
    const std::vector<int> expected{3, 0, 5, -1, -1, 2};
    TerrainTable terrain = terrainRows(static_cast<int>(backdrops.size()));
    for (size_t i = 0; i < backdrops.size(); ++i) terrain[i].battleImage = backdrops[i];
    loadImages(terrain, noUnits, bank, folder.path.string());
    for (size_t i = 0; i < backdrops.size(); ++i)
        EXPECT_EQ(tileShown(terrain[i].battleImage), expected[i]) << "backdrop " << backdrops[i];
    expectSize(terrain[0].battleImage, 200, 200);
    EXPECT_EQ(terrain[3].battleImage, gfx::placeholderImage(200, 200));
}

TEST_F(ImagesTest, MenuPicturesFillTheBankInTileOrder) {
    picture("command.png", 1, 5, 64, 32);
    picture("menu.png", 1, 4, 64, 32);
    picture("infochip.png", 6, 1, 16, 16);
    picture("cursor.png", 1, 1, 32, 32);
    picture("command_en.png", 1, 5, 64, 32);
    picture("menu_en.png", 1, 4, 64, 32);
    TerrainTable terrain = terrainRows(2);
    loadImages(terrain, noUnits, bank, folder.path.string());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tileShown(bank.command[i]), i) << "command " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tileShown(bank.menu[i]), i) << "menu " << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tileShown(bank.info[i]), i) << "info " << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tileShown(bank.commandEnglish[i]), i) << "English command " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tileShown(bank.menuEnglish[i]), i) << "English menu " << i;
    expectSize(bank.command[4], 64, 32);
    expectSize(bank.info[5], 16, 16);
    EXPECT_EQ(tileShown(bank.cursor), 0);
    expectSize(bank.cursor, 32, 32);
}

TEST_F(ImagesTest, BattlePicturesAreSixteenExplosionFramesAndElevenDigits) {
    picture("explosion.png", 16, 1, 32, 32);
    picture("number.png", 11, 1, 30, 30);
    std::vector<int> explosion;
    std::vector<int> numbers;
    loadBattleImages(explosion, numbers, folder.path.string());
    ASSERT_EQ(explosion.size(), 16u);
    ASSERT_EQ(numbers.size(), 11u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(tileShown(explosion[i]), i) << "frame " << i;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(tileShown(numbers[i]), i) << "digit " << i;
    expectSize(explosion[0], 32, 32);
    expectSize(numbers[10], 30, 30);
}

// With no picture at all every tile is the kit's stand-in of its size, a checkerboard that shows
// where a picture is missing, and every picture is named once.
TEST_F(ImagesTest, MissingPicturesGetStandInsAndAreNamed) {
    TerrainTable terrain = terrainRows(17);
    terrain[3].battleImage = 3;
    UnitTypeTable units(6);
    const LoadProblems problems = loadImages(terrain, units, bank, folder.path.string());
    const int tile = gfx::placeholderImage(32, 32);
    ASSERT_GE(tile, 0);
    for (const TerrainType& t : terrain) {
        EXPECT_EQ(t.image, tile);
        EXPECT_EQ(t.miniImage, gfx::placeholderImage(4, 4));
        EXPECT_EQ(t.battleImage, gfx::placeholderImage(200, 200));
    }
    for (const UnitType& u : units) EXPECT_EQ(u.images, (std::array<int, 2>{tile, tile}));
    EXPECT_EQ(bank.cursor, tile);
    for (int h : bank.command) EXPECT_EQ(h, gfx::placeholderImage(64, 32));
    for (int h : bank.menu) EXPECT_EQ(h, gfx::placeholderImage(64, 32));
    for (int h : bank.info) EXPECT_EQ(h, gfx::placeholderImage(16, 16));
    for (int h : bank.commandEnglish) EXPECT_EQ(h, gfx::placeholderImage(64, 32));
    for (int h : bank.menuEnglish) EXPECT_EQ(h, gfx::placeholderImage(64, 32));
    std::vector<std::string> named;
    for (const LoadProblem& p : problems) {
        named.push_back(p.file.substr(folder.path.string().size() + 1));
        EXPECT_NE(p.problem.find("ないか読めません"), std::string::npos) << p.problem;
    }
    EXPECT_EQ(named, (std::vector<std::string>{"img/mapchip.png", "img/minimapchip.png", "img/battle.png",
                                               "img/unitchip.png", "img/cursor.png", "img/command.png",
                                               "img/menu.png", "img/infochip.png", "img/command_en.png",
                                               "img/menu_en.png"}));

    std::vector<int> explosion{7};
    std::vector<int> numbers;
    loadBattleImages(explosion, numbers, folder.path.string());
    EXPECT_EQ(explosion, std::vector<int>(16, tile));
    EXPECT_EQ(numbers, std::vector<int>(11, gfx::placeholderImage(30, 30)));

    // Two colours in squares, neither of them the black of an empty screen.
    gfx::clear();
    gfx::image(0, 0, tile, false);
    EXPECT_NE(headless::pixel(0, 0), headless::pixel(8, 0));
    EXPECT_EQ(headless::pixel(0, 0), headless::pixel(8, 8));
    EXPECT_NE(headless::pixel(0, 0), 0u);
    EXPECT_NE(headless::pixel(8, 0), 0u);
}

// The pictures loaded when first shown are read at start-up for their faults; a whole one of
// the right size says nothing.
TEST_F(ImagesTest, PicturesShownLaterAreCheckedAtStartUp) {
    picture("title.png", 1, 1, 640, 480);
    picture("title_en.png", 1, 1, 640, 480);
    picture("screen.png", 1, 1, 320, 240);
    picture("explosion.png", 16, 1, 32, 32);
    const LoadProblems problems = checkLaterPictures(folder.path.string());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, folder.file("img/screen.png"));
    EXPECT_EQ(problems[0].problem, "大きさが320x240です: 640x480が必要です");
    EXPECT_EQ(problems[1].file, folder.file("img/number.png"));
    // The screen's backdrop is too small to be cut whole: the stand-in takes its place.
    EXPECT_EQ(loadWholePicture(kScreenPicture, folder.path.string()), gfx::placeholderImage(640, 480));
    EXPECT_EQ(tileShown(loadWholePicture(kTitlePicture, folder.path.string())), 0);
}

// A picture is held to its size as its header claims it before it is decoded: one larger than
// its tiles ask for is refused at once with the size's own message (these files are a header
// alone: had they been decoded, they would have been named as damaged), and its tiles are the
// stand-in. (One too small is still decoded for the tiles it holds: RowPictureTest.)
TEST_F(ImagesTest, APictureOfTheWrongSizeIsRefusedByItsHeaderWithoutDecoding) {
    writeWholeFile(folder.file("img/title.png"), pngHeaderOnly(12000, 12000));
    writeWholeFile(folder.file("img/command.png"), pngHeaderOnly(64, 2000000000));
    writeWholeFile(folder.file("img/mapchip.png"), pngHeaderOnly(31, 100000));
    TerrainTable terrain = terrainRows(4);
    const LoadProblems problems = loadImages(terrain, noUnits, bank, folder.path.string());
    const auto saidOf = [&](const std::string& file) {
        for (const LoadProblem& p : problems)
            if (p.file == folder.file(file)) return p.problem;
        return std::string("(nothing)");
    };
    EXPECT_EQ(saidOf("img/command.png"), "大きさが64x2000000000です: 64x160が必要です");
    EXPECT_EQ(saidOf("img/mapchip.png"), "32x32のタイルが0枚しかありません(31x100000): 地形表の4行に1枚ずつ、4枚必要です");
    for (int h : bank.command) EXPECT_EQ(h, gfx::placeholderImage(64, 32));
    EXPECT_EQ(terrain[0].image, gfx::placeholderImage(32, 32));

    const LoadProblems later = checkLaterPictures(folder.path.string());
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0].file, folder.file("img/title.png"));
    EXPECT_EQ(later[0].problem, "大きさが12000x12000です: 640x480が必要です");
    EXPECT_EQ(loadWholePicture(kTitlePicture, folder.path.string()), gfx::placeholderImage(640, 480));
}

}  // namespace
