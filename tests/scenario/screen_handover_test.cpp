// Handing over between screens, with keys held the way a player holds them: a map chosen after
// going back is the only map of the match, and the key or button that answers a question or
// leaves a screen does not act again on the screen that comes next.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/game.h"
#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "data/map_file.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

constexpr uint32_t kPadButton1 = 1u << 4;

class ScreenHandover : public ::testing::Test {
public:
    void SetUp() override {
        folder = std::make_unique<GameFolderCopy>();
        headless::use();
        headless::setPadCount(1);
        headless::answerDialogsInWindow(true);
        ASSERT_EQ(startUp(game), 0);
    }
    void TearDown() override {
        shutDown(game);
        folder.reset();
    }

    // One frame with these keys (and pad 1 bits) down, everything else up.
    void frame(const std::vector<int>& keys = {}, uint32_t pad = 0) {
        headless::clearKeys();
        for (int k : keys) headless::setKey(k, true);
        headless::setPad(1, pad);
        ASSERT_TRUE(runFrame(game));
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    void tap(int key) {
        frame({key});
        frame();
    }
    // A key held over several frames, as a finger holds it for a tenth of a second or more.
    void hold(int key, int frames) {
        for (int i = 0; i < frames; ++i) frame({key});
        frame();
    }
    Player& side0() { return game.players[0]; }

    // Title, the first map, both sides persons, into the match.
    void startMatch() {
        idle(2);
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::MapSelect);
        idle(1);
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::PlayerSetup);
        idle(1);
        for (int key : {kKeyUp, kKeyReturn}) tap(key);  // from the start line back up, then start
        ASSERT_EQ(game.scene, Scene::Match);
        // The turn banner goes with the first key; let it and the repeat times pass.
        idle(120);
    }

    std::unique_ptr<GameFolderCopy> folder;
    Game game;
};

TEST_F(ScreenHandover, AMapChosenAfterGoingBackIsTheOnlyMapOfTheMatch) {
    std::vector<std::string> names;
    ASSERT_TRUE(listMapNames(names));
    ASSERT_GE(names.size(), 2u);
    const Grid first = readMapFile(names[0], game.terrainTypes);
    const Grid second = readMapFile(names[1], game.terrainTypes);
    ASSERT_NE(first.size(), second.size()) << "the fixture needs two maps of different sizes";

    idle(2);
    tap(kKeyReturn);
    idle(1);
    tap(kKeyReturn);  // the first map
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    idle(1);
    tap(kKeyEsc);  // back to the list
    ASSERT_EQ(game.scene, Scene::MapSelect);
    idle(1);
    tap(kKeyDown);
    tap(kKeyReturn);  // the second map
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    idle(1);
    tap(kKeyUp);
    tap(kKeyReturn);  // start
    ASSERT_EQ(game.scene, Scene::Match);

    ASSERT_EQ(game.map.size(), second.size());
    for (size_t y = 0; y < second.size(); ++y) {
        ASSERT_EQ(game.map[y].size(), second[y].size()) << "row " << y;
        for (size_t x = 0; x < second[y].size(); ++x) {
            EXPECT_EQ(game.map[y][x].terrain, second[y][x]) << x << "," << y;
            EXPECT_EQ(game.map[y][x].x, static_cast<int>(x));
            EXPECT_EQ(game.map[y][x].y, static_cast<int>(y));
        }
    }
    for (const auto& list : game.units) EXPECT_TRUE(list.empty());
    EXPECT_EQ(game.tally.day, 1);
}

TEST_F(ScreenHandover, AnEscHeldToAnswerNoDoesNotOpenTheSystemMenuAgain) {
    startMatch();
    tap(kKeyEsc);
    ASSERT_EQ(side0().mode, SystemMenu);
    tap(kKeyUp);  // wraps to タイトル, the last line
    ASSERT_EQ(game.scratch.menuSelection, 3);
    // Decide asks; the dialog's first frame lets the Return go, and after a look at the question
    // Esc goes down and is held.
    const int asked = headless::framesPresented() + 1;
    headless::atFrame(asked, [] { headless::clearKeys(); });
    headless::atFrame(asked + 5, [] { headless::setKey(kKeyEsc, true); });
    frame({kKeyReturn});
    ASSERT_EQ(headless::messages().size(), 1u);
    // The dialog took the Esc in its frame; the finger is still on it for a while.
    for (int i = 0; i < 7; ++i) {
        frame({kKeyEsc});
        EXPECT_EQ(side0().mode, Browse) << "frame " << i << " after the answer";
    }
    idle(3);
    EXPECT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(side0().mode, Browse);
}

TEST_F(ScreenHandover, APadButtonThatAnswersAFailedSaveLeavesBrowseAsItWas) {
    startMatch();
    // A folder where the save should be: the save cannot replace it and fails.
    std::filesystem::create_directories(folder->file("gamedata/savedata.vmk/inside"));
    // The cursor on an own factory, where a new Decide would open production.
    int factoryX = -1, factoryY = -1;
    for (const auto& row : game.map)
        for (const MapCell& cell : row) {
            const TerrainType& t = game.terrainTypes[static_cast<size_t>(cell.terrain)];
            if ((t.flags & kFactoryFlag) && t.owner == 1 && factoryX < 0) {
                factoryX = cell.x;
                factoryY = cell.y;
            }
        }
    ASSERT_GE(factoryX, 0);
    side0().cursorX = factoryX;
    side0().cursorY = factoryY;
    idle(10);

    tap(kKeyEsc);
    ASSERT_EQ(side0().mode, SystemMenu);
    tap(kKeyDown);
    tap(kKeyDown);  // セーブ
    const int asked = headless::framesPresented() + 1;
    headless::atFrame(asked, [] { headless::clearKeys(); });
    // Long enough after the menu's Decide that Browse would take a new Decide.
    headless::atFrame(asked + 5, [] { headless::setPad(1, kPadButton1); });
    frame({kKeyReturn});
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, "セーブに失敗しました");
    for (int i = 0; i < 8; ++i) {
        frame({}, kPadButton1);
        EXPECT_EQ(side0().mode, Browse) << "frame " << i << " after the answer";
    }
    idle(3);
    EXPECT_EQ(side0().mode, Browse);
    EXPECT_TRUE(game.units[0].empty());
}

TEST_F(ScreenHandover, LeavingTheSettingsWithAPadButtonDoesNotStartAGame) {
    idle(2);
    for (int i = 0; i < 3; ++i) tap(kKeyDown);  // 設定
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Settings);
    idle(2);
    // Down to the last line, 設定の終了, whatever the number of settings.
    for (int i = 0; i < 20; ++i) tap(kKeyDown);
    ASSERT_EQ(game.scene, Scene::Settings);
    for (int i = 0; i < 8; ++i) frame({}, kPadButton1);
    EXPECT_EQ(game.scene, Scene::Title);
    idle(3);
    EXPECT_EQ(game.scene, Scene::Title);
}

}  // namespace
