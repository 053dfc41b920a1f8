#include "app/scene_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_folder.h"
#include "config/input.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "platform/headless.h"
#include "match/turn_scratch.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// A started program in a copy of the game folder, driven frame by frame.
class SceneLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        headless::setAutoAdvance(16);
        game = std::make_unique<Game>();
        ASSERT_EQ(startUp(*game), 0);
    }
    void TearDown() override { shutDown(*game); }

    // One frame with key held (or none), then every key up again.
    bool frameWith(int key) {
        if (key >= 0) headless::setKey(key, true);
        bool going = runFrame(*game);
        headless::clearKeys();
        return going;
    }
    // Presses key for one frame and gives a frame of release, so the next press is new.
    void tap(int key) {
        ASSERT_TRUE(frameWith(key));
        ASSERT_TRUE(frameWith(-1));
    }

    GameFolderCopy folder;
    std::unique_ptr<Game> game;
};

// A match on the smallest shipped map, with human side 0 to move.
void prepareMatch(Game& game) {
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    ASSERT_EQ(buildMap(game.terrainTypes, "01_valley", game.map), 0);
    game.currentSide = 0;
}

class ClosingInEveryScene : public SceneLoopTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(ClosingInEveryScene, EndsTheLoopAfterTheFramePresentedThen) {
    const Scene scene = GetParam();
    if (scene == Scene::Match) prepareMatch(*game);
    game->scene = scene;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runFrame(*game)) << "frame " << i;
    ASSERT_EQ(headless::framesPresented(), 3);

    headless::requestClose();
    EXPECT_FALSE(runFrame(*game));
    // The frame in which the close arrived was still drawn and shown.
    EXPECT_EQ(headless::framesPresented(), 4);
    EXPECT_TRUE(headless::messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ClosingInEveryScene,
                         ::testing::Values(Scene::Title, Scene::MapSelect, Scene::PlayerSetup, Scene::Match, Scene::KeyConfig,
                                           Scene::Settings, Scene::MapEditor, Scene::RulesReference,
                                           static_cast<Scene>(12345)),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             return "scene" + std::to_string(static_cast<int>(info.param));
                         });

TEST(ProgramExit, WindowClosedBeforeTheFirstFrameEndsWithZeroAndNoFrame) {
    GameFolderCopy folder;
    headless::use();
    headless::requestClose();
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(headless::framesPresented(), 0);
}

class MissingTable : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingTable, EndsWithMinusOneBeforeAnyFrameAndShowsNothing) {
    GameFolderCopy folder;
    std::filesystem::remove(folder.file(std::string("gamedata/") + GetParam()));
    std::filesystem::remove(folder.file("config.txt"));
    headless::use();

    EXPECT_EQ(runProgram(), -1);
    EXPECT_EQ(headless::framesPresented(), 0);
    EXPECT_TRUE(headless::messages().empty());
    // The program stopped before the bindings: it neither complained about nor wrote config.txt.
    EXPECT_FALSE(std::filesystem::exists(folder.file("config.txt")));
}

INSTANTIATE_TEST_SUITE_P(Tables, MissingTable, ::testing::Values("landdata.vmk", "unitdata.vmk"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 8);
                         });

TEST_F(SceneLoopTest, AScreenThatEndsTheProgramLeavesWithoutPresentingItsFrame) {
    std::filesystem::remove_all(folder.file("mapdata"));
    std::filesystem::create_directory(folder.file("mapdata"));
    game->scene = Scene::MapSelect;
    const int before = headless::framesPresented();

    EXPECT_FALSE(runFrame(*game));
    EXPECT_EQ(headless::framesPresented(), before);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, "ファイルの取得に失敗しました");
}

TEST_F(SceneLoopTest, AnUnknownSceneShowsAnEmptyFrameAndStays) {
    game->scene = static_cast<Scene>(77);
    // Leave something on the canvas first, so an empty frame is the loop's doing.
    gfx::rect(0, 0, 640, 480, gfx::color(200, 100, 50));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(frameWith(kKeyReturn));
        EXPECT_EQ(game->scene, static_cast<Scene>(77));
    }
    EXPECT_EQ(headless::framesPresented(), 5);
    EXPECT_TRUE(headless::texts().empty());
    EXPECT_TRUE(headless::images().empty());
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41) ASSERT_EQ(headless::pixel(x, y), 0u) << x << "," << y;
}

// Player setup names the map it sets up, with its size; Cancel there comes back to the list with
// that map still highlighted.
TEST_F(SceneLoopTest, SetupNamesTheChosenMapAndTheListComesBackToIt) {
    ASSERT_TRUE(frameWith(-1));
    tap(kKeyReturn);  // ゲームスタート
    ASSERT_EQ(game->scene, Scene::MapSelect);
    tap(kKeyDown);  // 02_outpost, the second map
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::PlayerSetup);
    ASSERT_TRUE(frameWith(-1));
    EXPECT_TRUE(headless::shown("02_outpost  15×10"));
    tap(kKeyEsc);
    ASSERT_EQ(game->scene, Scene::MapSelect);
    EXPECT_EQ(game->mapSelect.selected, 1);
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::PlayerSetup);
    ASSERT_TRUE(frameWith(-1));
    EXPECT_TRUE(headless::shown("02_outpost  15×10"));
}

TEST_F(SceneLoopTest, EndingATurnInTheMatchHandsOverToTheOtherSide) {
    prepareMatch(*game);
    Player& second = game->players[1];
    second.type = Human;  // so the second side waits for its player
    // Side 1's cursor rests on its own unit, where a new Decide would select it.
    game->units[1].push_back(Unit{.x = 3, .y = 3, .type = 0, .hp = 10, .fuel = 99, .ammo = 9});
    second.cursorX = 3;
    second.cursorY = 3;
    second.lastActionTime = -100000;
    // Side 1's record was last read with nothing down.
    sampleInput(game->inputs[1]);
    endInputFrame(game->inputs[1]);
    game->scene = Scene::Match;

    ASSERT_TRUE(frameWith(-1));
    tap(kKeyEsc);  // the system menu; its first line ends the turn
    ASSERT_EQ(game->players[0].mode, SystemMenu);
    headless::setKey(kKeyReturn, true);
    ASSERT_TRUE(runFrame(*game));
    EXPECT_EQ(game->currentSide, 1);
    EXPECT_EQ(game->scene, Scene::Match);

    // Return is still down in side 1's first frames: its record was reset, so it is not new.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runFrame(*game));
    EXPECT_EQ(second.mode, Browse);
    headless::clearKeys();
    ASSERT_TRUE(runFrame(*game));
    ASSERT_TRUE(frameWith(kKeyReturn));
    EXPECT_EQ(second.mode, UnitSelected);
    EXPECT_EQ(game->currentSide, 1);
}

TEST_F(SceneLoopTest, LeavingTheVictoryScreenReturnsToTheTitleKeepingTheMatch) {
    prepareMatch(*game);
    game->units[0].push_back(Unit{.x = 1, .y = 1, .type = 0, .hp = 10});
    game->currentSide = 1;
    game->players[1].mode = Victory;
    game->players[1].lastActionTime = 0;
    game->scene = Scene::Match;
    headless::setTicks(5000);
    ASSERT_TRUE(frameWith(-1));
    ASSERT_TRUE(frameWith(kKeyReturn));

    EXPECT_EQ(game->scene, Scene::Title);
    EXPECT_EQ(game->currentSide, 0);
    for (const PlayerInput& input : game->inputs) {
        EXPECT_EQ(input.padPrev, 0xFFFFFFFFu);
        EXPECT_EQ(input.keysPrev[kKeyReturn], 1);
        EXPECT_EQ(input.keysNow[kKeyReturn], 0);
    }
    EXPECT_EQ(mapHeight(game->map), 15);
    EXPECT_EQ(game->units[0].size(), 1u);
    // The Return that left the match does not choose in the title.
    headless::setKey(kKeyReturn, true);
    ASSERT_TRUE(runFrame(*game));
    EXPECT_EQ(game->scene, Scene::Title);
    headless::clearKeys();
}

struct TitleLineCase {
    int downs;  // presses of the down arrow before Decide
    Scene scene;  // the scene that follows
};

void PrintTo(const TitleLineCase& c, std::ostream* os) { *os << c.downs << " down"; }

class TitleChoiceTest : public SceneLoopTest, public ::testing::WithParamInterface<TitleLineCase> {};

TEST_P(TitleChoiceTest, EveryChoiceResetsTheMatchBeforeItsSceneStarts) {
    // Leftovers of an earlier match.
    ASSERT_EQ(buildMap(game->terrainTypes, "01_valley", game->map), 0);
    game->units[0].push_back(Unit{});
    game->units[1].push_back(Unit{});
    game->players[0].name = "old";
    game->players[0].funds = 1;
    game->players[1].type = Human;
    game->players[1].cursorX = 9;
    // The load line leads somewhere only when there is a save.
    writeWholeFile(folder.file("gamedata/savedata.vmk"), "0\r\n");

    ASSERT_TRUE(frameWith(-1));
    for (int i = 0; i < GetParam().downs; ++i) tap(kKeyDown);
    ASSERT_EQ(game->scene, Scene::Title);
    ASSERT_TRUE(frameWith(kKeyReturn));

    EXPECT_EQ(game->scene, GetParam().scene);
    EXPECT_TRUE(game->map.empty());
    EXPECT_TRUE(game->units[0].empty());
    EXPECT_TRUE(game->units[1].empty());
    EXPECT_EQ(game->players[0].name, "Red");
    EXPECT_EQ(game->players[0].funds, 10000);
    EXPECT_EQ(game->players[1].name, "Blue");
    EXPECT_EQ(game->players[1].type, Computer);
    EXPECT_EQ(game->players[1].cursorX, 0);
    EXPECT_EQ(game->players[0].input, &game->inputs[0]);
    EXPECT_EQ(game->players[1].input, &game->inputs[1]);
}

INSTANTIATE_TEST_SUITE_P(Lines, TitleChoiceTest,
                         ::testing::Values(TitleLineCase{0, Scene::MapSelect}, TitleLineCase{1, Scene::LoadSave},
                                           TitleLineCase{2, Scene::KeyConfig}),
                         [](const ::testing::TestParamInfo<TitleLineCase>& info) {
                             return "scene" + std::to_string(static_cast<int>(info.param.scene));
                         });

TEST_F(SceneLoopTest, QuitInTheTitleEndsTheLoopWithoutAnotherFrame) {
    ASSERT_TRUE(frameWith(-1));
    tap(kKeyUp);  // from the first line round to the last, 終了
    const int before = headless::framesPresented();
    EXPECT_FALSE(frameWith(kKeyReturn));
    EXPECT_EQ(headless::framesPresented(), before);
}

TEST_F(SceneLoopTest, TheSettingsLineLeadsToTheSettingsAndCancelComesBackWritingThem) {
    ASSERT_TRUE(frameWith(-1));
    for (int i = 0; i < 3; ++i) tap(kKeyDown);
    ASSERT_TRUE(frameWith(kKeyReturn));
    ASSERT_EQ(game->scene, Scene::Settings);
    ASSERT_TRUE(frameWith(-1));
    tap(kKeyRight);  // the display: to the whole screen
    EXPECT_TRUE(sys::fullscreen());
    ASSERT_TRUE(frameWith(kKeyEsc));
    EXPECT_EQ(game->scene, Scene::Title);
    Settings written;
    written.display = kDisplayFullscreen;
    EXPECT_EQ(readWholeFile(folder.file("settings.txt")), formatSettings(written));
}

TEST_F(SceneLoopTest, ADisplaySwitchedByItsKeysIsKeptInTheSettingsFile) {
    ASSERT_TRUE(frameWith(-1));
    sys::setFullscreen(true);  // what F11 does in the window
    ASSERT_TRUE(frameWith(-1));
    EXPECT_EQ(game->settings.display, 1);
    EXPECT_NE(readWholeFile(folder.file("settings.txt")).find("display 1\r\n"), std::string::npos);
    sys::setFullscreen(false);
    ASSERT_TRUE(frameWith(-1));
    EXPECT_NE(readWholeFile(folder.file("settings.txt")).find("display 0\r\n"), std::string::npos);
}

TEST(SettingsAtStartUp, TheFileIsReadAndPutIntoForceBeforeTheFirstFrame) {
    GameFolderCopy folder;
    writeWholeFile(folder.file("settings.txt"), "window_scale 3\r\ndisplay 1\r\n");
    headless::use();
    Game game;
    ASSERT_EQ(startUp(game), 0);
    EXPECT_TRUE(sys::fullscreen());
    EXPECT_EQ(headless::windowScale(), 3);
    EXPECT_EQ(game.settings.windowScale, 3);
    EXPECT_TRUE(headless::messages().empty());
    shutDown(game);
}

TEST(SettingsAtStartUp, AFolderNamedLikeTheFileIsToldAsADamagedFileAndTheGameStartsOnTheDefaults) {
    GameFolderCopy folder;
    std::filesystem::remove(folder.file("settings.txt"));
    std::filesystem::create_directory(folder.file("settings.txt"));
    headless::use();
    Game game;
    ASSERT_EQ(startUp(game), 0);
    std::vector<std::string> said;
    for (const headless::MessageShown& m : headless::messages()) said.push_back(m.text);
    // Told as a damaged file is; then the folder cannot be replaced by the mended file.
    EXPECT_EQ(said, (std::vector<std::string>{"設定ファイルに読めない項目がありました。その項目はデフォルト設定を使用します",
                                              "設定ファイルの書き込みに失敗しました"}));
    EXPECT_EQ(formatSettings(game.settings), formatSettings(Settings{}));
    EXPECT_FALSE(sys::fullscreen());
    shutDown(game);
}

TEST(SettingsAtStartUp, AStoredWindowScaleTheDesktopNoLongerHoldsBecomesAutomaticWithoutAWord) {
    struct Case {
        int width, height;  // the usable desktop
        int stored, used;
    };
    const Case cases[] = {{1400, 1000, 3, 0}, {1400, 1000, 2, 2}, {640, 480, 4, 0}, {640, 480, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " on " + std::to_string(c.width) + " x " + std::to_string(c.height));
        GameFolderCopy folder;
        const std::string text = "window_scale " + std::to_string(c.stored) + "\r\nmusic_volume 3\r\n";
        writeWholeFile(folder.file("settings.txt"), text);
        headless::use();
        headless::setUsableDesktop(c.width, c.height);
        Game game;
        ASSERT_EQ(startUp(game), 0);
        EXPECT_EQ(game.settings.windowScale, c.used);
        EXPECT_EQ(headless::windowScale(), c.used);
        EXPECT_EQ(game.settings.musicVolume, 3) << "the rest of the file was not read";
        EXPECT_TRUE(headless::messages().empty());
        EXPECT_EQ(readWholeFile(folder.file("settings.txt")), text);
        shutDown(game);
    }
}

TEST(DialogsAtStartUp, AMissingConfigFileIsToldInTheWindowAndAnsweredThere) {
    GameFolderCopy folder;
    std::filesystem::remove(folder.file("config.txt"));
    headless::use();
    headless::answerDialogsInWindow(true);
    headless::atFrame(1, [] { headless::tapKey(kKeyReturn); });
    headless::atFrame(100, [] { headless::requestClose(); });
    Game game;
    ASSERT_EQ(startUp(game), 0);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, "コンフィグファイルの読み込みに失敗しました。デフォルト設定を使用します");
    // Drawn in the window: the dialog showed frames of its own, and was answered in the first.
    EXPECT_EQ(headless::framesPresented(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.file("config.txt")));
    shutDown(game);
}

// Hand-over between the sides on a small made-up world: a side-1 city at (0, 0), a side-0 city
// at (1, 0), plain ground at (2, 0), one unit per side on its own city, short of ammunition.
class HandOverTest : public ::testing::Test {
protected:
    enum Row { Plain = 0, City0 = 1, City1 = 2 };

    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        game.terrainTypes.resize(3);
        for (int owner = 1; owner <= 2; ++owner) {
            TerrainType& city = game.terrainTypes[static_cast<size_t>(owner)];
            city.owner = owner;
            city.income = 1;
            city.durability = 30;
        }
        game.unitTypes = {UnitType{.name = "infantry", .price = 1000, .maxFuel = 99, .maxAmmo = 8, .maxHp = 10}};
        game.map = {{MapCell{0, 0, City1, 30, -1}, MapCell{1, 0, City0, 20, -1}, MapCell{2, 0, Plain, -1, -1}}};
        for (int side = 0; side < 2; ++side) {
            Player& p = game.players[static_cast<size_t>(side)];
            p.side = side;
            p.funds = 10000;
            p.input = &game.inputs[static_cast<size_t>(side)];
        }
        game.units[0] = {Unit{.x = 1, .y = 0, .acted = true, .type = 0, .hp = 10, .fuel = 99, .ammo = 4},
                         Unit{.x = 2, .y = 0, .acted = true, .type = 0, .hp = 10, .fuel = 99, .ammo = 8}};
        game.units[1] = {Unit{.x = 0, .y = 0, .acted = true, .type = 0, .hp = 10, .fuel = 99, .ammo = 4}};
        for (PlayerInput& input : game.inputs) dirty(input);
    }
    void TearDown() override { sys::end(); }

    // A record in the middle of play: keys and pad bits down now, nothing before.
    static void dirty(PlayerInput& input) {
        input.padNow = 0x15;
        input.padPrev = 0;
        input.keysNow.fill(0);
        input.keysNow[kKeyReturn] = 1;
        input.keysPrev.fill(0);
    }
    static bool isReset(const PlayerInput& input) {
        for (size_t k = 0; k < 256; ++k)
            if (input.keysNow[k] != 0 || input.keysPrev[k] != 1) return false;
        return input.padNow == 0 && input.padPrev == 0xFFFFFFFFu;
    }

    Game game;
};

TEST_F(HandOverTest, EndOfSideZeroTurnServesSideOneWithoutIncome) {
    game.currentSide = 0;
    beginNextTurn(game);

    EXPECT_EQ(game.currentSide, 1);
    // No income: the side-0 city would have paid 200 and the side-1 city 300.
    EXPECT_EQ(game.players[0].funds, 10000);
    // Side 1's unit was resupplied for 1000 / 100.
    EXPECT_EQ(game.units[1][0].ammo, 8);
    EXPECT_EQ(game.players[1].funds, 9990);
    // Side 0's unit is not side 1's to serve.
    EXPECT_EQ(game.units[0][0].ammo, 4);

    EXPECT_FALSE(game.units[0][0].acted);
    EXPECT_FALSE(game.units[0][1].acted);
    EXPECT_TRUE(game.units[1][0].acted);

    EXPECT_TRUE(isReset(game.inputs[1]));
    EXPECT_FALSE(isReset(game.inputs[0]));
    EXPECT_EQ(game.inputs[0].keysNow[kKeyReturn], 1);
}

TEST_F(HandOverTest, EndOfSideOneTurnPaysTheRoundBeforeServingSideZero) {
    game.currentSide = 1;
    // Side 0 can only pay for the resupply with the income of this round.
    game.players[0].funds = 0;
    beginNextTurn(game);

    EXPECT_EQ(game.currentSide, 0);
    // The round paid durability x 10 to each owner, then side 0's resupply cost 10.
    EXPECT_EQ(game.players[0].funds, 200 - 10);
    EXPECT_EQ(game.units[0][0].ammo, 8);
    EXPECT_EQ(game.players[1].funds, 10000 + 300);
    EXPECT_EQ(game.units[1][0].ammo, 4);

    EXPECT_FALSE(game.units[1][0].acted);
    EXPECT_TRUE(game.units[0][0].acted);
    EXPECT_TRUE(game.units[0][1].acted);

    EXPECT_TRUE(isReset(game.inputs[0]));
    EXPECT_FALSE(isReset(game.inputs[1]));
}

TEST_F(HandOverTest, AFullRoundComesBackToSideZeroWithOneIncome) {
    game.currentSide = 0;
    beginNextTurn(game);
    beginNextTurn(game);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(game.players[0].funds, 10000 + 200 - 10);
    EXPECT_EQ(game.players[1].funds, 10000 - 10 + 300);
}

}  // namespace
