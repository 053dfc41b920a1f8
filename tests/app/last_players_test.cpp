// What a new match and the load screen remember of the matches before: the setup offers the
// players of the last match set up, and a save names the map its match began on.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/mouse_driver.h"
#include "match/turn_scratch.h"

namespace {

class LastMatch : public MouseScreens {
public:
    // From the title through the map list (its first map) to the player setup, by the keys.
    void titleToSetup() {
        game->scene = Scene::Title;
        idle(2);
        game->title.titleItem = 0;
        tap(kKeyReturn);
        ASSERT_EQ(game->scene, Scene::MapSelect);
        tap(kKeyReturn);
        ASSERT_EQ(game->scene, Scene::PlayerSetup);
    }
    void startFromSetup() {
        game->playerSetup.setupItem = 6;  // ゲームスタート
        tap(kKeyReturn);
        ASSERT_EQ(game->scene, Scene::Match);
    }
};

TEST_F(LastMatch, TheNextSetupOffersThePlayersOfTheMatchStartedLast) {
    titleToSetup();
    EXPECT_EQ(game->players[0].name, "Red") << "the first setup offers the usual players";
    EXPECT_EQ(game->players[1].type, Computer);
    game->players[0].name = "Aki";
    game->players[0].funds = 12000;
    game->players[1].name = "Kyo";
    game->players[1].type = StrongComputer;
    startFromSetup();
    // Changed after the start, in the match, they are not what is offered.
    game->players[0].name = "Changed";

    titleToSetup();
    EXPECT_EQ(game->players[0].name, "Aki");
    EXPECT_EQ(game->players[0].funds, 12000);
    EXPECT_EQ(game->players[0].type, Human);
    EXPECT_EQ(game->players[1].name, "Kyo");
    EXPECT_EQ(game->players[1].funds, 10000);
    EXPECT_EQ(game->players[1].type, StrongComputer);
}

// A match saved from the system menu is offered on the load screen by its map's name, and loaded
// it goes on being known by it.
TEST_F(LastMatch, TheLoadScreenNamesTheMapOfTheSavedMatch) {
    titleToSetup();
    startFromSetup();
    idle(10);
    tap(kKeyEsc);
    ASSERT_EQ(red().mode, SystemMenu);
    tap(kKeyDown);
    tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_TRUE(std::filesystem::exists("gamedata/savedata.vmk"));
    std::filesystem::copy_file("gamedata/savedata.vmk", "gamedata/autosave.vmk",
                               std::filesystem::copy_options::overwrite_existing);
    game->scene = Scene::LoadSave;
    idle(2);
    bool named = false;
    for (const headless::TextShown& t : headless::texts())
        if (t.text.find("1日目　01_valley 20×15") != std::string::npos) named = true;
    EXPECT_TRUE(named) << "the save's line names its map";
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::Match);
    EXPECT_EQ(game->mapName, "01_valley");
}

}  // namespace
