// The map editor and the random map of the map list, played with scripted keys through the real
// scene loop on the headless kit, in a copy of the game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "config/input.h"
#include "data/map_check.h"
#include "data/map_file.h"
#include "data/map_generator.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        headless::setAutoAdvance(16);
        game = std::make_unique<Game>();
        ASSERT_EQ(startUp(*game), 0);
        ASSERT_TRUE(frame());
    }
    void TearDown() override { shutDown(*game); }

    bool frame(std::initializer_list<int> keys = {}) {
        headless::clearKeys();
        for (int k : keys) headless::setKey(k, true);
        const bool going = runFrame(*game);
        headless::clearKeys();
        return going;
    }
    // A press of the keys for one frame, then a frame with every key up.
    void tap(std::initializer_list<int> keys) {
        ASSERT_TRUE(frame(keys));
        ASSERT_TRUE(frame());
    }
    void tap(int key, int times = 1) {
        for (int i = 0; i < times; ++i) tap({key});
    }
    // From the title (first line highlighted) into the editor's list.
    void openEditor() {
        tap(kKeyDown, titleLineOf(TitleChoice::MapEditor));
        tap(kKeyReturn);
        ASSERT_EQ(game->scene, Scene::MapEditor);
        ASSERT_EQ(game->mapEditor.mode, EditorMode::List);
    }
    // 新しいマップ of width x height, answered in the two number inputs.
    void newMap(int width, int height) {
        openEditor();
        headless::queueLineNumber(width);
        headless::queueLineNumber(height);
        tap(kKeyReturn);
        ASSERT_EQ(game->mapEditor.mode, EditorMode::Editing);
    }
    // The editor's menu line (0 保存 ... 8 エディタの終了), chosen from the map.
    void menu(int line) {
        tap(kKeyEsc);
        ASSERT_EQ(game->mapEditor.mode, EditorMode::Menu);
        tap(kKeyDown, line);
        tap(kKeyReturn);
    }
    // The palette (FastMove pressed and let go), then steps to the right and Decide.
    void chooseTerrain(int stepsRight) {
        tap(kKeyShift);
        ASSERT_EQ(game->mapEditor.mode, EditorMode::Palette);
        tap(kKeyRight, stepsRight);
        tap(kKeyReturn);
        ASSERT_EQ(game->mapEditor.mode, EditorMode::Editing);
    }
    bool shownNow(const std::string& text) {
        frame();
        return headless::shown(text);
    }

    GameFolderCopy folder{true};
    std::unique_ptr<Game> game;
};

// Palette steps from the plains: forest 1, road 3; the water, then the buildings of nobody, of
// Red and of Blue come after the six rows of ground.
constexpr int kToForest = 1;
constexpr int kToRedHeadquarters = 6 + 2 + 3;

TEST_F(EditorTest, ANewMapIsMadeOfPlainsAtTheSizeAsked) {
    newMap(20, 15);
    const MapEditorState& editor = game->mapEditor;
    EXPECT_EQ(editor.grid, plainMap(20, 15));
    EXPECT_EQ(editor.name, "");
    EXPECT_FALSE(editor.changed);
    ASSERT_EQ(headless::lineInputs().size(), 2u);
    EXPECT_TRUE(headless::lineInputs()[0].number);
    EXPECT_TRUE(shownNow("大きさ 20×15"));
}

TEST_F(EditorTest, CancellingTheWidthLeavesTheListAsItWas) {
    openEditor();
    headless::queueLineNumber(kNewMapLargest + 1);  // what the number input answers to Esc
    tap(kKeyReturn);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::List);
    EXPECT_EQ(headless::lineInputs().size(), 1u);
    tap(kKeyEsc);
    EXPECT_EQ(game->scene, Scene::Title);
}

TEST_F(EditorTest, DecideHeldPaintsAStrokeThatUndoesAndRedoesAsOneStep) {
    newMap(6, 5);
    chooseTerrain(kToForest);
    ASSERT_TRUE(frame({kKeyReturn}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(frame({kKeyReturn, kKeyRight}));
        ASSERT_TRUE(frame({kKeyReturn}));
    }
    ASSERT_TRUE(frame());
    // Without Decide the cursor only moves.
    tap(kKeyDown);
    tap(kKeyLeft);
    const Grid painted = {{1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(game->mapEditor.grid, painted);
    EXPECT_EQ(game->mapEditor.cursor, (Cell{2, 1}));
    EXPECT_TRUE(game->mapEditor.changed);

    menu(4);  // 元に戻す: the menu stays open for more
    EXPECT_EQ(game->mapEditor.grid, plainMap(6, 5));
    EXPECT_EQ(game->mapEditor.mode, EditorMode::Menu);
    tap(kKeyDown);
    tap(kKeyReturn);  // やり直す
    EXPECT_EQ(game->mapEditor.grid, painted);
}

TEST_F(EditorTest, SymmetryAndFillAreChosenInTheMenu) {
    newMap(6, 5);
    menu(3);  // 対称: なし to 点
    tap(kKeyEsc);
    ASSERT_EQ(game->mapEditor.symmetry, Symmetry::Point);
    chooseTerrain(kToRedHeadquarters);
    tap(kKeyReturn);
    EXPECT_EQ(game->mapEditor.grid[0][0], 7);
    EXPECT_EQ(game->mapEditor.grid[4][5], 8);

    menu(2);  // 道具: 塗りつぶし
    tap(kKeyEsc);
    ASSERT_TRUE(game->mapEditor.fillTool);
    chooseTerrain(kToForest - kToRedHeadquarters + 17);  // round the palette's 17 rows to the forest
    tap(kKeyRight);
    tap(kKeyReturn);
    const Grid expected = {{7, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1},
                           {1, 1, 1, 1, 1, 8}};
    EXPECT_EQ(game->mapEditor.grid, expected);
}

TEST_F(EditorTest, SaveAsksTheNameOnceAndWritesTheMap) {
    newMap(20, 15);
    chooseTerrain(kToRedHeadquarters);
    tap(kKeyRight, 2);
    tap(kKeyReturn);
    headless::queueLineString(1, "my-map_1");
    menu(0);
    const std::string path = folder.file("mapdata/my-map_1.vmk");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(readWholeFile(path), formatMapFile(game->mapEditor.grid));
    EXPECT_EQ(game->mapEditor.name, "my-map_1");
    EXPECT_FALSE(game->mapEditor.changed);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::Editing);
    EXPECT_TRUE(shownNow("mapdata/my-map_1.vmk に保存しました"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The second time it is written under the same name without a question.
    tap(kKeyReturn);  // one more Red headquarters
    menu(0);
    EXPECT_EQ(headless::lineInputs().size(), 3u);  // the width, the height and the one name
    EXPECT_EQ(readWholeFile(path), formatMapFile(game->mapEditor.grid));
    EXPECT_TRUE(headless::messages().empty());
}

struct NameCase {
    const char* name;
    int answer;         // to the question whether to replace (0: no question expected)
    bool written;
};

class SaveNameTest : public EditorTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveNameTest, AnExistingMapIsReplacedOnlyAfterAQuestionAndABadNameIsRefused) {
    const NameCase& c = GetParam();
    const std::string valley = readWholeFile(folder.file("mapdata/01_valley.vmk"));
    newMap(5, 5);
    tap(kKeyReturn);  // nothing changes: plains on plains
    if (c.answer != 0) headless::queueMessageAnswer(c.answer);
    headless::queueLineString(1, c.name);
    menu(0);
    const std::string path = folder.file(std::string("mapdata/") + c.name + ".vmk");
    if (c.written) {
        EXPECT_EQ(readWholeFile(path), formatMapFile(plainMap(5, 5)));
        EXPECT_EQ(game->mapEditor.name, c.name);
    } else {
        EXPECT_EQ(game->mapEditor.name, "");
        if (std::string(c.name) == "01_valley") EXPECT_EQ(readWholeFile(path), valley);
        else EXPECT_FALSE(std::filesystem::exists(path));
    }
    ASSERT_EQ(headless::messages().size(), c.answer != 0 || !c.written ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveNameTest,
    ::testing::Values(NameCase{"01_valley", sys::kIdNo, false}, NameCase{"01_valley", sys::kIdYes, true},
                      NameCase{"a_new-one", 0, true}, NameCase{"bad name", 0, false}, NameCase{"../escape", 0, false},
                      NameCase{"地図", 0, false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(EditorTest, TheCheckNamesTheProblemsAndTakesTheCursorToOne) {
    newMap(8, 6);
    chooseTerrain(kToRedHeadquarters);
    tap(kKeyReturn);
    tap(kKeyRight, 3);
    tap(kKeyDown, 2);
    tap(kKeyReturn);  // a second Red headquarters at (3, 2)
    tap(kKeyLeft, 3);
    menu(6);
    ASSERT_EQ(game->mapEditor.mode, EditorMode::Problems);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(headless::shown("赤軍の司令部が2つ以上あります: (3, 2)"));
    EXPECT_TRUE(headless::shown("青軍の司令部がありません"));
    EXPECT_TRUE(headless::shown("赤軍の工場がありません"));
    // The second Red one first, where it stands; then the missing Blue one, which stands nowhere.
    ASSERT_GE(game->mapEditor.problems.size(), 2u);
    EXPECT_EQ(game->mapEditor.problems[1].text, "青軍の司令部がありません");
    tap(kKeyReturn);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::Editing);
    EXPECT_EQ(game->mapEditor.cursor, (Cell{3, 2}));
    tap(kKeyLeft);
    menu(6);
    tap(kKeyDown);
    tap(kKeyReturn);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::Editing);
    EXPECT_EQ(game->mapEditor.cursor, (Cell{2, 2}));
}

TEST_F(EditorTest, TryingAnUnplayableMapSaysWhyAndStays) {
    newMap(10, 10);
    menu(7);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, unplayableMessage(checkMap(plainMap(10, 10), game->terrainTypes)));
    EXPECT_EQ(game->scene, Scene::MapEditor);
    EXPECT_FALSE(game->mapEditor.trying);
}

// 試しに遊ぶ on a shipped map with a road painted: the setup as usual, Cancel back to the editor;
// again, a match, and back to the title from its system menu comes back to the editor too.
TEST_F(EditorTest, TryingAMapPlaysItAndComesBackToTheEditor) {
    openEditor();
    tap(kKeyDown);  // 01_valley
    tap(kKeyReturn);
    ASSERT_EQ(game->mapEditor.mode, EditorMode::Editing);
    chooseTerrain(3);
    tap(kKeyDown, 4);
    tap(kKeyReturn);
    const Grid edited = game->mapEditor.grid;
    ASSERT_EQ(edited[4][0], 4);

    menu(7);
    ASSERT_EQ(game->scene, Scene::PlayerSetup);
    ASSERT_EQ(mapHeight(game->map), 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(game->map[y][x].terrain, edited[y][x]) << x << "," << y;
    tap(kKeyEsc);
    ASSERT_EQ(game->scene, Scene::MapEditor);
    EXPECT_EQ(game->mapEditor.grid, edited);
    EXPECT_TRUE(game->mapEditor.changed);

    menu(7);
    ASSERT_EQ(game->scene, Scene::PlayerSetup);
    tap(kKeyUp);  // ゲームスタート
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::Match);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(frame());  // the turn's banner goes by
    tap(kKeyEsc);  // the system menu; its last line goes back to the title
    tap(kKeyUp);
    headless::queueMessageAnswer(sys::kIdYes);
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::MapEditor);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::Editing);
    EXPECT_EQ(game->mapEditor.grid, edited);
    EXPECT_FALSE(game->mapEditor.trying);
}

TEST_F(EditorTest, LeavingWithUnsavedChangesAsksFirst) {
    newMap(6, 6);
    chooseTerrain(kToForest);
    tap(kKeyReturn);
    headless::queueMessageAnswer(sys::kIdNo);
    menu(8);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::Menu);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].style, sys::kBoxYesNoDefaultNo);
    headless::queueMessageAnswer(sys::kIdYes);
    tap(kKeyReturn);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::List);
    EXPECT_FALSE(std::filesystem::exists(folder.file("mapdata/.vmk")));

    // Saved, it leaves without a question.
    tap(kKeyReturn);  // 新しいマップ again
    EXPECT_EQ(game->mapEditor.mode, EditorMode::List);  // no sizes queued: cancelled
    headless::queueLineNumber(5);
    headless::queueLineNumber(5);
    tap(kKeyReturn);
    tap(kKeyReturn);
    chooseTerrain(kToForest);
    tap(kKeyReturn);
    headless::queueLineString(1, "kept");
    menu(0);
    menu(8);
    EXPECT_EQ(game->mapEditor.mode, EditorMode::List);
    EXPECT_EQ(headless::messages().size(), 2u);  // the two questions before
}

// A map saved in the editor is in the map list afterwards: marked while the check finds fault with
// it, and choosing it says what the check found and asks whether to play it all the same.
TEST_F(EditorTest, ASavedMapIsListedAndOneTheCheckFaultsIsMarkedAndPlayedAfterAQuestion) {
    newMap(20, 15);
    chooseTerrain(kToRedHeadquarters);
    tap(kKeyReturn);
    headless::queueLineString(1, "zz_work");
    menu(0);
    menu(8);
    tap(kKeyEsc);
    ASSERT_EQ(game->scene, Scene::Title);
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::MapSelect);
    ASSERT_EQ(game->mapSelect.names.size(), 7u);
    EXPECT_EQ(game->mapSelect.names[6], "zz_work");
    tap(kKeyUp, 2);  // ランダムマップ, then round to the last map
    ASSERT_EQ(game->mapSelect.selected, 6);
    ASSERT_TRUE(frame());
    uint32_t valleyColour = 0, workColour = 0;
    for (const headless::TextShown& t : headless::texts()) {
        if (t.text == "01_valley") valleyColour = t.color;
        if (t.text == "zz_work") workColour = t.color;
    }
    EXPECT_NE(valleyColour, 0u);
    EXPECT_NE(workColour, 0u);
    EXPECT_NE(valleyColour, workColour);

    EXPECT_TRUE(headless::shown("!")) << "the map is marked";

    // いいえ: the list stays, nothing is built.
    headless::queueMessageAnswer(sys::kIdNo);
    tap(kKeyReturn);
    EXPECT_EQ(game->scene, Scene::MapSelect);
    EXPECT_TRUE(game->map.empty());
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_NE(headless::messages()[0].text.find("青軍の司令部がありません"), std::string::npos);
    EXPECT_NE(headless::messages()[0].text.find("それでも遊びますか？"), std::string::npos);
    // はい: the setup of a match on it.
    headless::queueMessageAnswer(sys::kIdYes);
    tap(kKeyReturn);
    EXPECT_EQ(game->scene, Scene::PlayerSetup);
    EXPECT_EQ(mapWidth(game->map), 20);
    EXPECT_EQ(game->mapSelect.chosen, "zz_work");
}

class RandomMapTest : public EditorTest {
protected:
    // From the title to the random map's choice.
    void openRandomMap() {
        tap(kKeyReturn);
        ASSERT_EQ(game->scene, Scene::MapSelect);
        tap(kKeyUp);
        ASSERT_EQ(game->mapSelect.selected, -1);
        tap(kKeyReturn);
        ASSERT_TRUE(game->mapSelect.random.active);
    }
};

TEST_F(RandomMapTest, ShowsTheMapOfItsSeedAndPlaysIt) {
    openRandomMap();
    RandomMapState& random = game->mapSelect.random;
    random.seed = 4242;
    ASSERT_TRUE(frame());
    EXPECT_EQ(random.grid, generateSeededMap(4242, 20, 15));
    EXPECT_TRUE(headless::shown("シード 4242"));
    EXPECT_TRUE(headless::shown("20×15"));

    // Right rolls another; each size shows its own map of the seed.
    tap(kKeyRight);
    EXPECT_NE(random.seed, 4242u);
    EXPECT_EQ(random.grid, generateSeededMap(random.seed, 20, 15));
    tap(kKeyDown, 2);
    EXPECT_EQ(random.grid, generateSeededMap(random.seed, 48, 36));
    tap(kKeyReturn);  // 大 48×36
    ASSERT_TRUE(random.sizeChosen);
    tap(kKeyRight);
    const Grid chosen = random.grid;
    const uint64_t seed = random.seed;
    EXPECT_EQ(chosen, generateSeededMap(random.seed, 48, 36));
    tap(kKeyReturn);  // このマップで遊ぶ
    ASSERT_EQ(game->scene, Scene::PlayerSetup);
    ASSERT_EQ(mapHeight(game->map), 36);
    ASSERT_EQ(mapWidth(game->map), 48);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(game->map[y][x].terrain, chosen[y][x]);
    // The setup names the map by its seed, with its size.
    const std::string seedName = "ランダムマップ (シード " + std::to_string(seed) + ")";
    ASSERT_TRUE(frame());
    EXPECT_TRUE(headless::shown(seedName + "  48×36"));

    // Cancel on the setup: the list again, on ランダムマップ, and the sizes first next time.
    tap(kKeyEsc);
    ASSERT_EQ(game->scene, Scene::MapSelect);
    EXPECT_FALSE(random.active);
    EXPECT_FALSE(random.sizeChosen);
    EXPECT_EQ(game->mapSelect.selected, -1);
}

TEST_F(RandomMapTest, CancelGoesBackAStepAtATime) {
    openRandomMap();
    tap(kKeyReturn);
    ASSERT_TRUE(game->mapSelect.random.sizeChosen);
    tap(kKeyEsc);
    EXPECT_TRUE(game->mapSelect.random.active);
    EXPECT_FALSE(game->mapSelect.random.sizeChosen);
    tap(kKeyEsc);
    EXPECT_FALSE(game->mapSelect.random.active);
    EXPECT_EQ(game->scene, Scene::MapSelect);
    tap(kKeyEsc);
    EXPECT_EQ(game->scene, Scene::Title);
}

// The random map kept with 保存 is the file vortmark-mapgen writes for its seed and size.
TEST_F(RandomMapTest, ASavedRandomMapIsTheFileOfVortmarkMapgenForItsSeed) {
    openRandomMap();
    RandomMapState& random = game->mapSelect.random;
    random.seed = 987654321;
    tap(kKeyDown);  // 中 32×24
    tap(kKeyReturn);
    tap(kKeyDown);  // 保存
    headless::queueLineString(1, "kept_random");
    tap(kKeyReturn);
    const std::string saved = readWholeFile(folder.file("mapdata/kept_random.vmk"));
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(random.active);
    EXPECT_TRUE(shownNow("mapdata/kept_random.vmk に保存しました"));

    const std::string out = folder.file("mapgen");
    const std::string command = std::string(VORTMARK_MAPGEN) + " " + out + " --seed 987654321 --size 32x24";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readWholeFile(out + "/gen_987654321_001.vmk"), saved);

    // Back in the list, the kept map is there to choose.
    tap(kKeyEsc);
    tap(kKeyEsc);
    ASSERT_FALSE(random.active);
    ASSERT_TRUE(frame());
    const auto& names = game->mapSelect.names;
    EXPECT_NE(std::find(names.begin(), names.end(), "kept_random"), names.end());
}

}  // namespace
