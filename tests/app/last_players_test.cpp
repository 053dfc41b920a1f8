// The setup of a new match offers the players of the last match set up: names, funds and who plays
// each side, as they were when it started.
#include <gtest/gtest.h>

#include "app/mouse_driver.h"

namespace {

class LastPlayers : public MouseScreens {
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
};

TEST_F(LastPlayers, TheNextSetupOffersThePlayersOfTheMatchStartedLast) {
    titleToSetup();
    EXPECT_EQ(game->players[0].name, "Red") << "the first setup offers the usual players";
    EXPECT_EQ(game->players[1].type, Computer);
    game->players[0].name = "Aki";
    game->players[0].funds = 12000;
    game->players[1].name = "Kyo";
    game->players[1].type = StrongComputer;
    game->playerSetup.setupItem = 6;  // ゲームスタート
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::Match);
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

}  // namespace
