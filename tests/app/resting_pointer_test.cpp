// A pointer left resting over a list never takes the highlight back from the keys. On every list
// of the game the pointer is moved onto a line (which highlights it), then left still, the picture
// even moving under it (a window resized); the keys then move the highlight, and it stays where
// the keys put it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/mouse_driver.h"
#include "match/system_menu.h"
#include "match/turn_scratch.h"

namespace {

struct RestingCase {
    const char* what;
    std::function<void(MouseScreens&)> arrive;
    int x;  // the spot the pointer is moved to and left on
    int y;
    int key;
    std::function<int(MouseScreens&)> highlight;
    int pointed;  // the highlight once the pointer has moved onto its line
    int keyed;    // the highlight after the key
};

void PrintTo(const RestingCase& c, std::ostream* os) { *os << c.what; }

class RestingPointer : public MouseScreens, public ::testing::WithParamInterface<RestingCase> {};

TEST_P(RestingPointer, TheKeysMoveTheHighlightAwayFromUnderIt) {
    const RestingCase& c = GetParam();
    c.arrive(*this);
    headless::movePointer(c.x, c.y);
    frame();
    ASSERT_EQ(c.highlight(*this), c.pointed) << "moving onto a line highlights it";
    idle(5);
    headless::shiftPointer(c.x, c.y);
    idle(2);
    tap(c.key);
    EXPECT_EQ(c.highlight(*this), c.keyed);
    idle(10);
    EXPECT_EQ(c.highlight(*this), c.keyed) << "the resting pointer took the highlight back";
}

void toScene(MouseScreens& t, Scene scene) {
    t.game->scene = scene;
    t.idle(2);
}

// Two recorded matches of a person, for the replay list.
void withReplays(MouseScreens& t) {
    std::filesystem::create_directories("replays");
    for (const char* name : {"person_against_computer_outpost.vmr", "person_against_person_outpost.vmr"})
        std::filesystem::copy_file(std::string(VORTMARK_SOURCE_DIR "/tests/recorded/replays/") + name,
                                   std::string("replays/") + name, std::filesystem::copy_options::overwrite_existing);
    toScene(t, Scene::Replay);
}

// A save and an autosave, for the choice between them.
void withSaves(MouseScreens& t) {
    t.startMatch();
    t.red().mode = SystemMenu;
    t.frame();
    t.tap(kKeyDown);
    t.tap(kKeyDown);
    t.tap(kKeyReturn);
    ASSERT_TRUE(std::filesystem::exists("gamedata/savedata.vmk"));
    std::filesystem::copy_file("gamedata/savedata.vmk", "gamedata/autosave.vmk",
                               std::filesystem::copy_options::overwrite_existing);
    toScene(t, Scene::LoadSave);
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, RestingPointer,
    ::testing::Values(
        RestingCase{"title", [](MouseScreens& t) { t.idle(2); }, 100, 12 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->title.titleItem; }, 0, 1},
        RestingCase{"map list", [](MouseScreens& t) { toScene(t, Scene::MapSelect); }, 100, 40 + 20 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->mapSelect.selected; }, 1, 2},
        RestingCase{"random map sizes",
                    [](MouseScreens& t) {
                        t.game->mapSelect.random.active = true;
                        toScene(t, Scene::MapSelect);
                    },
                    100, 40 + 8, kKeyDown, [](MouseScreens& t) { return t.game->mapSelect.random.size; }, 0, 1},
        RestingCase{"player setup", [](MouseScreens& t) { t.toSetup(); }, 250, 20 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->playerSetup.setupItem; }, 1, 4},
        RestingCase{"settings", [](MouseScreens& t) { toScene(t, Scene::Settings); }, 100, 20 + 20 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->settingsScreen.row; }, 1, 2},
        RestingCase{"key configuration", [](MouseScreens& t) { toScene(t, Scene::KeyConfig); }, 100, 20 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->keyConfig.row; }, 0, 1},
        RestingCase{"load choice", withSaves, 100, 60 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->loadChoice.selected; }, 0, 1},
        RestingCase{"replay list", withReplays, 100, 40 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->replayScreen.selected; }, 0, 1},
        RestingCase{"network menu", [](MouseScreens& t) { toScene(t, Scene::Network); }, 100, 60 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->netScreen.selected; }, 0, 1},
        RestingCase{"rules reference, the pointer on the first tab",
                    [](MouseScreens& t) {
                        t.startMatch();
                        t.tap(kKeyF1);
                        ASSERT_EQ(t.game->scene, Scene::RulesReference);
                        headless::click(16 + 8 * 12 + 8, 12, in::kMouseLeft);
                        t.idle(2);
                    },
                    16 + 8 * 12 + 8, 12, kKeyRight, [](MouseScreens& t) { return t.game->rulesReference.page; }, 0, 1},
        RestingCase{"map editor list", [](MouseScreens& t) { toScene(t, Scene::MapEditor); }, 100, 40 + 8, kKeyDown,
                    [](MouseScreens& t) { return t.game->mapEditor.listItem; }, 0, 1},
        RestingCase{"map editor menu", [](MouseScreens& t) { t.startEditing(EditorMode::Menu); }, 100, 40 + 8 + 8,
                    kKeyDown, [](MouseScreens& t) { return t.game->mapEditor.menuItem; }, 0, 1},
        RestingCase{"system menu",
                    [](MouseScreens& t) {
                        t.startMatch();
                        t.tap(kKeyEsc);
                    },
                    572, 40 + 16, kKeyDown, [](MouseScreens& t) { return t.game->scratch.menuSelection; }, 0, 1},
        RestingCase{"production list",
                    [](MouseScreens& t) {
                        t.startMatch();
                        t.red().cursorX = 6;
                        t.red().cursorY = 1;
                        t.tap(kKeyReturn);
                        ASSERT_EQ(t.red().mode, Production);
                    },
                    300, 64 + 16, kKeyDown, [](MouseScreens& t) { return t.game->scratch.productionSelection; }, 0, 1}));

// The rules reference opened with F1 turns its page on a Right pressed in the very next frame.
TEST_F(MouseScreens, TheRulesReferenceTakesARightPressedAsSoonAsItIsOpen) {
    startMatch();
    headless::setKey(kKeyF1, true);
    frame();
    ASSERT_EQ(game->scene, Scene::RulesReference);
    headless::clearKeys();
    headless::setKey(kKeyRight, true);
    frame();
    headless::clearKeys();
    frame();
    EXPECT_EQ(game->rulesReference.page, 1);
}

}  // namespace
