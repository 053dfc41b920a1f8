// The screens before a match, played with scripted keys on a virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_folder.h"
#include "app/screens/map_select.h"
#include "app/screens/player_setup.h"
#include "app/screens/title_menu.h"
#include "config/input.h"
#include "config/key_bindings.h"
#include "data/images.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "data/rule_tables.h"
#include "data/tiled_png.h"
#include "platform/catalog.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// The three screens with the shipped tables and maps, the default bindings and a clock that only
// moves when a test moves it.
struct FrontEnd : public ::testing::Test {
    void SetUp() override {
        headless::use();
        headless::setAutoAdvance(0);
        headless::setTicks(1000);
        ASSERT_EQ(sys::init(), 0);
        ASSERT_EQ(loadTables(unitTypes, terrainTypes), 0);
        setDefaultBindings(inputs, bindings);
        newMatch(units, map, players, images, inputs);
    }
    void TearDown() override { sys::end(); }

    int titleFrame() {
        gfx::clear();
        int result = static_cast<int>(runTitleMenu(title, inputs[0]));
        gfx::present();
        return result;
    }
    int mapSelectFrame() {
        gfx::clear();
        int result = static_cast<int>(runMapSelectScreen(mapSelect, map, terrainTypes, inputs[0]));
        gfx::present();
        return result;
    }
    int setupFrame() {
        gfx::clear();
        int result = static_cast<int>(runPlayerSetupScreen(setup, players, inputs[0]));
        gfx::present();
        return result;
    }
    // Holds exactly the given key (-1: none) for the frames that follow.
    static void hold(int key) {
        headless::clearKeys();
        if (key >= 0) headless::setKey(key, true);
    }

    GameFolderCopy folder;
    TerrainTable terrainTypes;
    UnitTypeTable unitTypes;
    BindingTable bindings{};
    std::array<PlayerInput, 2> inputs;
    ImageBank images;
    UnitLists units;
    GameMap map;
    Players players;
    TitleMenuState title;
    MapSelectState mapSelect;
    PlayerSetupState setup;
};

// ---- auto-repeat, the same on all three screens -------------------------------------------------

struct Screen {
    const char* name;
    int (*frame)(FrontEnd&);
    int (*highlight)(FrontEnd&);
    int stay;  // the result of a frame without a choice
};

const Screen kScreens[] = {
    {"title", [](FrontEnd& f) { return f.titleFrame(); }, [](FrontEnd& f) { return f.title.titleItem; }, 0},
    {"mapSelect", [](FrontEnd& f) { return f.mapSelectFrame(); }, [](FrontEnd& f) { return f.mapSelect.selected; }, 50},
    {"playerSetup", [](FrontEnd& f) { return f.setupFrame(); }, [](FrontEnd& f) { return f.setup.setupItem; }, 60},
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class RepeatTest : public FrontEnd, public ::testing::WithParamInterface<Screen> {};

TEST_P(RepeatTest, HeldDownStepsOnceAtOnceThenWhenMoreThan150MsHavePassed) {
    struct Frame {
        int ticks;
        bool down;
        bool steps;
    };
    const Frame frames[] = {
        {1000, false, false},  // the screen takes its first stamp
        {2000, true, true},    // newly pressed: at once
        {2016, true, false},
        {2150, true, false},   // exactly 150 ms after the step: not yet
        {2151, true, true},
        {2300, true, false},
        {2302, true, true},    // the stamp was renewed at 2151
        {2310, false, false},
        {2320, true, true},    // pressed anew: at once, whatever the stamp says
    };
    const Screen& screen = GetParam();
    for (const Frame& f : frames) {
        headless::setTicks(f.ticks);
        hold(f.down ? kKeyDown : -1);
        const int before = screen.highlight(*this);
        ASSERT_EQ(screen.frame(*this), screen.stay);
        EXPECT_EQ(screen.highlight(*this) != before, f.steps) << "at " << f.ticks << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RepeatTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

// ---- wrap-around ----------------------------------------------------------------------------------

struct WrapCase {
    bool title;  // else map selection (six shipped maps)
    int key;
    int from;
    int to;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << (c.title ? "title" : "map list") << " key " << c.key << " from " << c.from;
}

class WrapTest : public FrontEnd, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, TheHighlightWrapsAtBothEnds) {
    const WrapCase& c = GetParam();
    int& highlight = c.title ? title.titleItem : mapSelect.selected;
    c.title ? titleFrame() : mapSelectFrame();
    if (!c.title) {
        ASSERT_EQ(mapSelect.names.size(), 6u);
    }
    highlight = c.from;
    hold(c.key);
    c.title ? titleFrame() : mapSelectFrame();
    EXPECT_EQ(highlight, c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapTest,
                         ::testing::Values(WrapCase{true, kKeyUp, 0, 7}, WrapCase{true, kKeyDown, 7, 0},
                                           WrapCase{true, kKeyDown, 0, 1},
                                           // The title's two columns: across to the line beside,
                                           // or the last of a shorter column.
                                           WrapCase{true, kKeyRight, 1, 5}, WrapCase{true, kKeyLeft, 6, 2},
                                           WrapCase{true, kKeyRight, 3, 7}, WrapCase{true, kKeyRight, 5, 5},
                                           // ランダムマップ (-1) lies between the last map and the first.
                                           WrapCase{false, kKeyUp, 0, -1}, WrapCase{false, kKeyUp, -1, 5},
                                           WrapCase{false, kKeyDown, 5, -1}, WrapCase{false, kKeyDown, -1, 0},
                                           WrapCase{false, kKeyUp, 5, 4}));

TEST_F(FrontEnd, EveryTitleLineGivesItsResult) {
    // The three lines every player knows, then the settings, the replays, the map editor and the
    // way out; the load has a save to load.
    writeWholeFile("gamedata/savedata.vmk", "0\r\n");
    const int results[] = {10, 17, 200, 300, 500, 700, 400, -1};
    for (int line = 0; line < 8; ++line) {
        titleFrame();
        for (int step = 0; step < line; ++step) {
            hold(kKeyDown);
            titleFrame();
            hold(-1);
            titleFrame();
        }
        ASSERT_EQ(title.titleItem, line);
        hold(kKeyReturn);
        EXPECT_EQ(titleFrame(), results[line]) << "line " << line;
        hold(-1);
        // Every choice puts the highlight back on the first line.
        EXPECT_EQ(title.titleItem, 0);
    }
}

// Without a save the load line is there, dimmed, and choosing it does nothing; once a save is
// written it is lit and leads to the load.
TEST_F(FrontEnd, TheLoadLineIsDimmedAndRefusedWithNeitherASaveNorAnAutosave) {
    auto loadLineColour = [] {
        for (const auto& t : headless::texts())
            if (t.text == "セーブデータのロード") return t.color;
        return gfx::color(0, 0, 255);
    };
    titleFrame();
    hold(kKeyDown);
    titleFrame();
    hold(-1);
    titleFrame();
    ASSERT_EQ(title.titleItem, 1);
    EXPECT_EQ(loadLineColour(), gfx::color(120, 120, 120));
    hold(kKeyReturn);
    EXPECT_EQ(titleFrame(), 0);
    EXPECT_EQ(title.titleItem, 1);
    hold(-1);
    titleFrame();

    // Either the save or the autosave is something to load.
    for (const char* path : {"gamedata/savedata.vmk", "gamedata/autosave.vmk"}) {
        SCOPED_TRACE(path);
        writeWholeFile(path, "0\r\n");
        titleFrame();
        EXPECT_EQ(loadLineColour(), gfx::color(255, 255, 255));
        hold(kKeyReturn);
        EXPECT_EQ(titleFrame(), 17);
        hold(-1);
        titleFrame();
        title.titleItem = 1;
        std::remove(path);
    }
}

// ---- a Decide still held from before --------------------------------------------------------------

TEST_F(FrontEnd, ADecideHeldFromTheMatchOrTheTitleChoosesNothingUntilPressedAgain) {
    // Back from a match with Return still down: the records were reset.
    resetInput(inputs[0]);
    hold(kKeyReturn);
    for (int t = 1000; t < 1600; t += 100) {
        headless::setTicks(t);
        ASSERT_EQ(titleFrame(), 0) << t;
    }
    hold(-1);
    titleFrame();
    hold(kKeyReturn);
    ASSERT_EQ(titleFrame(), 10);

    // The same press is still down on the map list, also long after the repeat time.
    for (int t = 1600; t < 2400; t += 100) {
        headless::setTicks(t);
        ASSERT_EQ(mapSelectFrame(), 50) << t;
    }
    EXPECT_TRUE(map.empty());
    hold(-1);
    mapSelectFrame();
    hold(kKeyReturn);
    ASSERT_EQ(mapSelectFrame(), 60);
    EXPECT_EQ(mapHeight(map), 15);
    EXPECT_EQ(mapWidth(map), 20);
    EXPECT_EQ(mapSelect.selected, 0);
}

// ---- the map list ---------------------------------------------------------------------------------

TEST_F(FrontEnd, ThePreviewOfA25By15MapFillsTheTopRightCornerCellByCell) {
    // Minimap tiles whose red channel names the terrain row they stand for.
    std::filesystem::create_directory(folder.file("img"));
    ASSERT_TRUE(writeTiledPng(folder.file("img/minimapchip.png"), static_cast<int>(terrainTypes.size()), 1, 4, 4));
    loadImages(terrainTypes, unitTypes, images);
    ASSERT_GE(terrainTypes[0].miniImage, 0);

    mapSelectFrame();
    ASSERT_EQ(mapSelect.names[2], "03_twin_rivers");
    mapSelect.selected = 2;
    mapSelectFrame();

    const Grid grid = readMapFile("03_twin_rivers", terrainTypes, false);
    ASSERT_EQ(grid.size(), 15u);
    ASSERT_EQ(grid[0].size(), 25u);
    // Every picture but the screen's backdrop is a cell of the preview.
    std::vector<headless::ImageDrawn> cells;
    for (const headless::ImageDrawn& d : headless::images())
        if (d.handle != mapSelect.backdrop) cells.push_back(d);
    ASSERT_EQ(cells.size(), 25u * 15u);
    int minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (const headless::ImageDrawn& d : cells) {
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x + 3);
        minY = std::min(minY, d.y);
        maxY = std::max(maxY, d.y + 3);
    }
    EXPECT_EQ(minX, 539);
    EXPECT_EQ(maxX, 638);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 59);

    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 25; ++c) {
            const uint32_t p = headless::pixel(539 + 4 * c + 2, 4 * r + 1);
            ASSERT_EQ(p & 0xFFFF, 0x8040u) << c << "," << r;
            ASSERT_EQ(static_cast<int>(p >> 16) - 1, grid[static_cast<size_t>(r)][static_cast<size_t>(c)]) << c << "," << r;
        }
    for (int y = 0; y < 64; ++y) {
        EXPECT_EQ(headless::pixel(538, y), 0u) << y;
        EXPECT_EQ(headless::pixel(639, y), 0u) << y;
    }
    for (int x = 539; x < 640; ++x) EXPECT_EQ(headless::pixel(x, 60), 0u) << x;
}

// Under the preview, right-aligned with it: the size, then the cities and factories (the
// headquarters are neither). The valley holds ten neutral cities, one of each side, one factory
// of each side and two neutral ones.
TEST_F(FrontEnd, TheMapChoiceTellsTheSizeAndTheCitiesAndFactories) {
    mapSelectFrame();
    ASSERT_EQ(mapSelect.names[0], "01_valley");
    mapSelectFrame();
    auto textAt = [](const std::string& text, int x, int y) {
        for (const headless::TextShown& t : headless::texts())
            if (t.text == text && t.x == x && t.y == y) return true;
        return false;
    };
    EXPECT_TRUE(textAt("20×15", 638 - 8 * 6, 4 * 15 + 8));  // × takes two bytes, as in the font
    EXPECT_TRUE(textAt("都市 12  工場 4", 638 - 8 * 15, 4 * 15 + 8 + 18));
}

TEST_F(FrontEnd, ABrokenMapIsReportedOnceWhileItStaysHighlighted) {
    namespace fs = std::filesystem;
    fs::remove_all(folder.file("mapdata"));
    fs::create_directory(folder.file("mapdata"));
    fs::copy_file(fs::path(VORTMARK_SOURCE_DIR) / "game/mapdata/01_valley.vmk", folder.file("mapdata/a.vmk"));
    writeWholeFile(folder.file("mapdata/b.vmk"), "20 15\r\n0 0 0\r\n");
    fs::copy_file(fs::path(VORTMARK_SOURCE_DIR) / "game/mapdata/01_valley.vmk", folder.file("mapdata/c.vmk"));
    const std::string kReadFailed = "マップの読み込みに失敗しました";

    mapSelectFrame();
    EXPECT_TRUE(headless::messages().empty());
    hold(kKeyDown);
    mapSelectFrame();
    ASSERT_EQ(mapSelect.selected, 1);
    for (int t = 1000; t < 1100; t += 10) {
        hold(-1);
        headless::setTicks(t);
        ASSERT_EQ(mapSelectFrame(), 50);
    }
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, kReadFailed);
    EXPECT_EQ(headless::messages()[0].caption, "エラー");

    // Highlighted anew, it is read (and reported) anew.
    hold(kKeyDown);
    mapSelectFrame();
    hold(kKeyUp);
    mapSelectFrame();
    ASSERT_EQ(mapSelect.selected, 1);
    EXPECT_EQ(headless::messages().size(), 2u);

    // Choosing it ends the program; the map stays empty.
    hold(-1);
    mapSelectFrame();
    hold(kKeyReturn);
    EXPECT_EQ(mapSelectFrame(), -1);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(headless::messages().size(), 3u);
}

// ---- a list longer than the screen ---------------------------------------------------------------

// The default pad bits of config.txt.
constexpr uint32_t kPadDown = 1, kPadLeft = 2, kPadRight = 4, kPadUp = 8;

// A map folder of count copies of the valley named map00, map01, ...
class LongMapList : public FrontEnd {
protected:
    void fillMapFolder(int count) {
        namespace fs = std::filesystem;
        fs::remove_all(folder.file("mapdata"));
        fs::create_directory(folder.file("mapdata"));
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "mapdata/map%02d.vmk", i);
            fs::copy_file(fs::path(VORTMARK_SOURCE_DIR) / "game/mapdata/01_valley.vmk", folder.file(name));
        }
    }
    static std::string nameOf(int i) {
        char name[16];
        std::snprintf(name, sizeof name, "map%02d", i);
        return name;
    }
    // One press of a key or pad bits, then a frame with nothing held.
    void press(int key, uint32_t padBits) {
        headless::clearKeys();
        headless::setPad(1, 0);
        if (padBits != 0)
            headless::setPad(1, padBits);
        else
            hold(key);
        ASSERT_EQ(mapSelectFrame(), 50);
        hold(-1);
        headless::setPad(1, 0);
        mapSelectFrame();
    }
    // The row (0 = top) where a name is drawn, -1 if it is not.
    static int rowOf(const std::string& name) {
        for (const headless::TextShown& t : headless::texts())
            if (t.text == name && t.x == 20 && (t.y - 40) % 20 == 0) return (t.y - 40) / 20;
        return -1;
    }
    static int namesDrawn() {
        int n = 0;
        for (const headless::TextShown& t : headless::texts()) n += t.x == 20 && t.y >= 40;
        return n;
    }
    // The row the translucent bar lights (it covers the pixels right of a short name).
    static int barRow() {
        int found = -1;
        for (int row = 0; row < 22; ++row)
            if (headless::pixel(190, 40 + 20 * row + 8) != 0) {
                if (found != -1) return -2;
                found = row;
            }
        return found;
    }
};

struct Device {
    const char* name;
    int down, up;  // keys
    uint32_t padDown, padUp;
};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

class LongMapListDevice : public LongMapList, public ::testing::WithParamInterface<Device> {};

// Down name after name to the 40th and round again, then Up the whole way back: every name is
// highlighted where it is drawn, inside the screen, and the list moves only when the bar would
// leave it.
TEST_P(LongMapListDevice, EveryNameIsReachedAndDrawnUnderTheBar) {
    const Device& d = GetParam();
    fillMapFolder(40);
    mapSelectFrame();
    ASSERT_EQ(mapSelect.names.size(), 40u);
    int expectTop = 0;
    for (int step = 1; step <= 40 + 40; ++step) {
        const bool down = step <= 40;
        press(d.down ? (down ? d.down : d.up) : -1, down ? d.padDown : d.padUp);
        // Down from the last name comes to ランダムマップ above the list, which stays as it was.
        if (step == 40) {
            ASSERT_EQ(mapSelect.selected, -1);
            EXPECT_EQ(barRow(), -1);
            EXPECT_NE(headless::pixel(190, 28), 0u);
            EXPECT_EQ(rowOf(nameOf(expectTop)), 0);
            continue;
        }
        const int selected = down ? step % 40 : 40 - (step - 40);
        ASSERT_EQ(mapSelect.selected, selected % 40) << "step " << step;
        if (selected % 40 < expectTop) expectTop = selected % 40;
        if (selected % 40 > expectTop + 21) expectTop = selected % 40 - 21;
        const int row = selected % 40 - expectTop;
        EXPECT_EQ(rowOf(nameOf(selected % 40)), row) << "step " << step;
        EXPECT_EQ(barRow(), row) << "step " << step;
        EXPECT_EQ(namesDrawn(), 22) << "step " << step;
        EXPECT_EQ(rowOf(nameOf(expectTop)), 0) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, LongMapListDevice,
                         ::testing::Values(Device{"keyboard", kKeyDown, kKeyUp, 0, 0},
                                           Device{"joypad", 0, 0, kPadDown, kPadUp}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

TEST_F(LongMapList, TheLastNameIsDrawnOnTheBottomRowAndArrowsTellWhatLiesBeyond) {
    fillMapFolder(40);
    mapSelectFrame();
    auto arrowAt = [](const char* arrow, int row) {
        for (const headless::TextShown& t : headless::texts())
            if (t.text == arrow && t.x == 204 && t.y == 40 + 20 * row) return true;
        return false;
    };
    EXPECT_FALSE(headless::shown("▲"));
    EXPECT_TRUE(arrowAt("▼", 21));
    EXPECT_EQ(rowOf(nameOf(22)), -1);

    press(kKeyUp, 0);  // to ランダムマップ, then round to the last name
    press(kKeyUp, 0);
    ASSERT_EQ(mapSelect.selected, 39);
    EXPECT_EQ(rowOf(nameOf(39)), 21);
    EXPECT_EQ(rowOf(nameOf(18)), 0);
    EXPECT_EQ(rowOf(nameOf(17)), -1);
    EXPECT_TRUE(arrowAt("▲", 0));
    EXPECT_FALSE(headless::shown("▼"));

    // Somewhere in the middle both arrows show.
    for (int i = 0; i < 5; ++i) press(kKeyUp, 0);
    press(kKeyLeft, 0);
    ASSERT_EQ(mapSelect.selected, 12);
    EXPECT_TRUE(arrowAt("▲", 0));
    EXPECT_TRUE(arrowAt("▼", 21));

    // The chosen map is built, and the next visit (Cancel on the setup) finds it highlighted.
    hold(kKeyReturn);
    ASSERT_EQ(mapSelectFrame(), 60);
    hold(-1);
    mapSelectFrame();
    EXPECT_EQ(mapSelect.selected, 12);
    EXPECT_EQ(barRow(), rowOf(nameOf(12)));
}

struct PageCase {
    int count;
    int from;
    int key;
    uint32_t padBits;
    int to;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.count << " names, from " << c.from << " key " << c.key << " pad " << c.padBits;
}

class PageTest : public LongMapList, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTest, LeftAndRightTurnAPageAndStopAtTheEnds) {
    const PageCase& c = GetParam();
    fillMapFolder(c.count);
    mapSelectFrame();
    mapSelect.selected = c.from;
    mapSelectFrame();
    press(c.key, c.padBits);
    EXPECT_EQ(mapSelect.selected, c.to);
    EXPECT_EQ(rowOf(nameOf(c.to)), barRow());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageTest,
    ::testing::Values(PageCase{40, 0, kKeyRight, 0, 22}, PageCase{40, 22, kKeyRight, 0, 39},
                      PageCase{40, 39, kKeyRight, 0, 39}, PageCase{40, 30, kKeyLeft, 0, 8},
                      PageCase{40, 8, kKeyLeft, 0, 0}, PageCase{40, 0, 0, kPadLeft, 0},
                      PageCase{40, 5, 0, kPadRight, 27},
                      // A list that fits on the screen keeps its two keys: Left and Right do nothing.
                      PageCase{22, 3, kKeyRight, 0, 3}, PageCase{22, 21, kKeyLeft, 0, 21}));

// Up to 22 names the list stands still where it always stood, without arrows; the 23rd is the
// first that has to scroll.
TEST_F(LongMapList, AListThatFitsIsDrawnWhereItAlwaysWas) {
    for (const int count : {6, 22, 23}) {
        SCOPED_TRACE(count);
        fillMapFolder(count);
        mapSelect = MapSelectState{};
        mapSelectFrame();
        for (int i = 0; i + 1 < count; ++i) press(kKeyDown, 0);
        ASSERT_EQ(mapSelect.selected, count - 1);
        const int top = count > 22 ? 1 : 0;
        for (int i = 0; i < count; ++i) EXPECT_EQ(rowOf(nameOf(i)), i < top ? -1 : i - top) << i;
        EXPECT_EQ(barRow(), count - 1 - top);
        EXPECT_EQ(headless::shown("▲"), count > 22);
        EXPECT_FALSE(headless::shown("▼"));
    }
}

// ---- player setup ---------------------------------------------------------------------------------

struct MoveCase {
    int from;
    int key;
    int to;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << "key " << c.key << " from " << c.from; }

class SetupMoveTest : public FrontEnd, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SetupMoveTest, DirectionsMoveOverTheSevenItems) {
    setupFrame();
    setup.setupItem = GetParam().from;
    hold(GetParam().key);
    ASSERT_EQ(setupFrame(), 60);
    EXPECT_EQ(setup.setupItem, GetParam().to);
}

// Items: 0-2 side 0's name, funds, type; 3-5 side 1's; 6 "ゲームスタート".
INSTANTIATE_TEST_SUITE_P(
    Moves, SetupMoveTest,
    ::testing::Values(
        // Right within a row, and from the type column round to the name column.
        MoveCase{0, kKeyRight, 1}, MoveCase{1, kKeyRight, 2}, MoveCase{2, kKeyRight, 0}, MoveCase{5, kKeyRight, 3},
        // Left within a row, and from the name column round to the type column.
        MoveCase{1, kKeyLeft, 0}, MoveCase{0, kKeyLeft, 2}, MoveCase{3, kKeyLeft, 5},
        // Left and Right leave the start line where it is.
        MoveCase{6, kKeyLeft, 6}, MoveCase{6, kKeyRight, 6},
        // Up: side 1 to side 0, side 0 to the start line, the start line to side 1's name.
        MoveCase{4, kKeyUp, 1}, MoveCase{0, kKeyUp, 6}, MoveCase{2, kKeyUp, 6}, MoveCase{6, kKeyUp, 3},
        // Down: side 0 to side 1, side 1 to the start line, the start line to side 0's name.
        MoveCase{1, kKeyDown, 4}, MoveCase{3, kKeyDown, 6}, MoveCase{4, kKeyDown, 6}, MoveCase{5, kKeyDown, 6},
        MoveCase{6, kKeyDown, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) {
        const int key = info.param.key;
        const char* name = key == kKeyUp ? "Up" : key == kKeyDown ? "Down" : key == kKeyLeft ? "Left" : "Right";
        return std::string(name) + "From" + std::to_string(info.param.from);
    });

// The translucent bar over an item lights the pixels right of the item's text.
bool barAt(int x, int y) { return headless::pixel(x, y) != 0; }

TEST_F(FrontEnd, SetupOpensOnSideZeroNameEveryVisit) {
    setupFrame();
    EXPECT_EQ(setup.setupItem, 0);
    EXPECT_TRUE(barAt(188, 30));
    EXPECT_FALSE(barAt(196, 30));
    EXPECT_TRUE(headless::shown("Red"));
    EXPECT_TRUE(headless::shown("コンピュータ"));

    hold(kKeyUp);
    setupFrame();
    ASSERT_EQ(setup.setupItem, 6);
    hold(-1);
    setupFrame();
    EXPECT_TRUE(barAt(188, 70));  // under "ゲームスタート"
    hold(kKeyReturn);
    ASSERT_EQ(setupFrame(), 100);

    // The next match's setup.
    hold(-1);
    setupFrame();
    EXPECT_EQ(setup.setupItem, 0);
}

TEST_F(FrontEnd, DecideOnATypeCyclesItAndHoldingRepeatsAfterMoreThan150Ms) {
    setupFrame();
    setup.setupItem = 5;  // side 1's type, "コンピュータ"
    hold(kKeyReturn);
    headless::setTicks(2000);
    setupFrame();
    EXPECT_EQ(players[1].type, StrongComputer);
    setupFrame();  // the change shows from the next frame on
    EXPECT_TRUE(headless::shown("コンピュータ(強)"));
    EXPECT_TRUE(headless::shown("人間"));  // side 0's

    headless::setTicks(2150);
    setupFrame();
    EXPECT_EQ(players[1].type, StrongComputer);
    headless::setTicks(2151);
    setupFrame();
    EXPECT_EQ(players[1].type, Human);
    setupFrame();
    EXPECT_FALSE(headless::shown("コンピュータ"));

    hold(-1);
    setupFrame();
    hold(kKeyReturn);
    setupFrame();
    EXPECT_EQ(players[1].type, Computer);
    EXPECT_EQ(players[0].type, Human);
}

// Every type a side can have, a hosted match's network side and the longest name the column takes,
// in both languages: each fits its item's highlight.
TEST_F(FrontEnd, EveryItemOfTheSetupFitsItsHighlightInBothLanguages) {
    players[0].name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes, cut to its column
    players[0].funds = 999999;
    for (int language : {kLanguageJapanese, kLanguageEnglish}) {
        ASSERT_EQ(sys::setLanguage(language), "");
        for (int type : {Human, Computer, StrongComputer}) {
            for (bool hosting : {false, true}) {
                players[0].type = type;
                players[1].type = type;
                setup.hosting = hosting;
                setupFrame();
                for (const headless::TextShown& t : headless::overflows())
                    ADD_FAILURE() << "type " << type << (hosting ? ", hosting" : "") << ": " << headless::describeOverflow(t);
            }
        }
    }
    sys::setLanguage(kLanguageJapanese);
    setup.hosting = false;
}

struct LineCase {
    const char* name;
    int item;
    int result;        // the kit's answer: 1/2/-1 for text, the number (or cancel) for funds
    std::string text;  // typed text
    std::string expectName;
    int expectFunds;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SetupLineTest : public FrontEnd, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SetupLineTest, OnlyAConfirmedEntryInRangeChangesTheField) {
    const LineCase& c = GetParam();
    const bool number = c.item % 3 == 1;
    if (number)
        headless::queueLineNumber(c.result);
    else
        headless::queueLineString(c.result, c.text);
    setupFrame();
    setup.setupItem = c.item;
    hold(kKeyReturn);
    setupFrame();

    ASSERT_EQ(headless::lineInputs().size(), 1u);
    EXPECT_EQ(headless::lineInputs()[0].x, 60);
    EXPECT_EQ(headless::lineInputs()[0].y, 100);
    EXPECT_EQ(headless::lineInputs()[0].number, number);
    bool prompt = false;
    for (const headless::TextShown& t : headless::texts()) prompt = prompt || (t.text == "Input:" && t.x == 0 && t.y == 100);
    EXPECT_TRUE(prompt);

    const int side = c.item / 3;
    EXPECT_EQ(players[static_cast<size_t>(side)].name, c.expectName);
    EXPECT_EQ(players[static_cast<size_t>(side)].funds, c.expectFunds);
    const Player& other = players[static_cast<size_t>(1 - side)];
    EXPECT_EQ(other.name, side == 0 ? "Blue" : "Red");
    EXPECT_EQ(other.funds, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SetupLineTest,
    ::testing::Values(LineCase{"nameCancelled", 0, 2, "Zed", "Red", 10000},
                      LineCase{"nameFailed", 0, -1, "Zed", "Red", 10000},
                      LineCase{"nameConfirmed", 0, 1, "Zed", "Zed", 10000},
                      LineCase{"japaneseName", 3, 1, "青軍", "青軍", 10000},
                      LineCase{"name32Bytes", 0, 1, std::string(32, 'a'), std::string(32, 'a'), 10000},
                      LineCase{"name33Bytes", 0, 1, std::string(33, 'a'), "Red", 10000},
                      LineCase{"fundsCancelled", 1, kMaxFunds + 1, "", "Red", 10000},
                      LineCase{"fundsFailed", 1, -1, "", "Red", 10000},
                      LineCase{"fundsZero", 4, 0, "", "Blue", 0},
                      LineCase{"fundsMaximum", 4, kMaxFunds, "", "Blue", kMaxFunds},
                      LineCase{"fundsBelowRange", 1, -5, "", "Red", 10000}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- ways back, and long names ---------------------------------------------------------------------

TEST_F(FrontEnd, CancelOnTheMapListGoesBackToTheTitle) {
    ASSERT_EQ(mapSelectFrame(), 50);
    hold(kKeyEsc);
    EXPECT_EQ(mapSelectFrame(), 0);
    EXPECT_TRUE(map.empty());
}

TEST_F(FrontEnd, CancelOnPlayerSetupGoesBackToTheMapListAndTheNextVisitStartsAgain) {
    ASSERT_EQ(setupFrame(), 60);
    hold(kKeyRight);
    ASSERT_EQ(setupFrame(), 60);
    hold(-1);
    ASSERT_EQ(setupFrame(), 60);
    ASSERT_EQ(setup.setupItem, 1);
    hold(kKeyEsc);
    EXPECT_EQ(setupFrame(), 50);
    hold(-1);
    ASSERT_EQ(setupFrame(), 60);
    EXPECT_EQ(setup.setupItem, 0);
}

TEST_F(FrontEnd, TheEscThatCancelsANameEntryDoesNotAlsoLeaveTheScreen) {
    ASSERT_EQ(setupFrame(), 60);
    // Esc cancels the line input and is still down in the frames after it.
    headless::queueLineString(2, "");
    hold(kKeyReturn);
    ASSERT_EQ(setupFrame(), 60);
    ASSERT_EQ(headless::lineInputs().size(), 1u);
    hold(kKeyEsc);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(setupFrame(), 60) << i;
    EXPECT_EQ(players[0].name, "Red");
    hold(-1);
    ASSERT_EQ(setupFrame(), 60);
    hold(kKeyEsc);
    EXPECT_EQ(setupFrame(), 50);
}

TEST_F(FrontEnd, ALongNameIsClippedToItsColumn) {
    players[0].name = std::string(32, 'Z');
    ASSERT_EQ(setupFrame(), 60);
    bool found = false;
    for (const headless::TextShown& t : headless::texts()) {
        if (t.y != 20 || t.x != 0) continue;
        found = true;
        EXPECT_LE(8 * sys::cp932Length(t.text), 192) << t.text;
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(headless::shown("10000"));
}

}  // namespace
