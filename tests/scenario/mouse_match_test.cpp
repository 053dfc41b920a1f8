// A whole match through the real frame loop on the headless kit, in a copy of the shipped game
// folder, played with the mouse alone: no key and no joypad button is touched from the title to
// the victory screen and back to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/game.h"
#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "data/view_layout.h"
#include "match/human_turn.h"
#include "match/menu_place.h"
#include "match/system_menu.h"
#include "match/unit_commands.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

class MouseMatchScenario : public ::testing::Test {
public:
    void SetUp() override {
        folder = std::make_unique<GameFolderCopy>(true);
        headless::use();
        ASSERT_EQ(startUp(game), 0);
    }
    void TearDown() override {
        shutDown(game);
        folder.reset();
    }

    void frame() { ASSERT_TRUE(runFrame(game)); }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    Player& current() { return game.players[static_cast<size_t>(game.currentSide)]; }

    // A click takes two frames: its press, then its release.
    void click(int x, int y, uint32_t button = in::kMouseLeft) {
        headless::click(x, y, button);
        frame();
        frame();
    }
    // A click on a line of text of the last frame, wherever the screen drew it.
    void clickText(const std::string& text) {
        for (const headless::TextShown& t : headless::texts()) {
            if (t.text != text) continue;
            click(t.x + 8, t.y + 8);
            return;
        }
        FAIL() << text << " is not shown";
    }
    // A click on the middle of a cell of the map as it is drawn now.
    void clickCell(int x, int y, uint32_t button = in::kMouseLeft) {
        // A click in Browse counts only 80 ms after the last step of the cursor, as Decide does.
        idle(6);
        click(game.mapView.left + (x - game.mapView.viewX) * kTile + kTile / 2,
              game.mapView.top + (y - game.mapView.viewY) * kTile + kTile / 2, button);
    }
    // A click on the row of the open menu that holds the item of the given bit, wherever the menu
    // stands (opened by a click, beside the clicked cell), its rows 32 pixels apart.
    void clickMenuItem(int bit) {
        const int items = game.scratch.menuItems;
        ASSERT_TRUE((items >> bit) & 1) << "item " << bit << " not offered in " << items;
        int rank = 0;
        for (int b = 0; b < bit; ++b) rank += (items >> b) & 1;
        const int column = (game.mapView.left + (current().cursorX - game.mapView.viewX) * kTile + kTile / 2) / kTile;
        const MenuPlace menu = menuPlace(game.mapView.placement(), game.scratch.menuBeside, column, game.scratch.menuCount);
        click(menu.left + 32, menu.top + 32 * rank + 16);
    }
    // A right click on the map opens the system menu, and a click on 手番終了 ends the turn.
    void endTurnByMouse() {
        const int side = game.currentSide;
        clickCell(0, 0, in::kMouseRight);
        ASSERT_EQ(current().mode, SystemMenu);
        frame();  // the menu's first frame builds its items
        // Yes to the question asked when a unit has not acted.
        if (game.settings.confirmEndTurn != 0 && anyUnitWaiting(game.units, side))
            headless::queueMessageAnswer(sys::kIdYes);
        clickMenuItem(EndTurnItem);
        ASSERT_EQ(game.currentSide, 1 - side);
    }
    bool occupied(int x, int y) const {
        for (const auto& list : game.units)
            for (const Unit& u : list)
                if (u.x == x && u.y == y) return true;
        return false;
    }
    // The reachable free cell closest to the goal.
    Cell closestReachable(const Unit& u, Cell goal) {
        Cell best{u.x, u.y};
        int bestDistance = std::abs(u.x - goal[0]) + std::abs(u.y - goal[1]);
        const Grid& reach = current().reachable;
        for (int y = 0; y < static_cast<int>(reach.size()); ++y) {
            for (int x = 0; x < static_cast<int>(reach[static_cast<size_t>(y)].size()); ++x) {
                if (!reach[static_cast<size_t>(y)][static_cast<size_t>(x)] || occupied(x, y)) continue;
                const int d = std::abs(x - goal[0]) + std::abs(y - goal[1]);
                if (d < bestDistance) {
                    best = {x, y};
                    bestDistance = d;
                }
            }
        }
        return best;
    }

    Game game;
    std::unique_ptr<GameFolderCopy> folder;
};

// On the shipped 15 x 10 outpost, both sides people: Red buys infantry at its factory, marches it
// turn by turn to Blue's headquarters while Blue passes, captures it, wins, and the victory
// screen goes back to the title, every step a click.
TEST_F(MouseMatchScenario, FromTheTitleToVictoryWithTheMouseAlone) {
    idle(2);
    clickText("ゲームスタート");
    ASSERT_EQ(game.scene, Scene::MapSelect);
    idle(1);
    clickText("02_outpost");
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    idle(1);
    clickText("コンピュータ");  // Blue's type: the strong computer
    ASSERT_EQ(game.players[1].type, StrongComputer);
    clickText("コンピュータ(強)");  // and a person
    ASSERT_EQ(game.players[1].type, Human);
    clickText("ゲームスタート");
    ASSERT_EQ(game.scene, Scene::Match);
    ASSERT_EQ(game.map.size(), 10u);
    ASSERT_EQ(game.map[0].size(), 15u);

    const Cell factory{5, 1};
    const Cell blueHeadquarters{13, 8};
    ASSERT_EQ(game.map[1][5].terrain, 13);
    ASSERT_EQ(game.map[8][13].terrain, 8);
    clickCell(factory[0], factory[1]);
    ASSERT_EQ(current().mode, Production);
    idle(1);
    click(300, 64 + 16);  // the first row: infantry
    ASSERT_EQ(game.units[0].size(), 1u);
    EXPECT_EQ(game.players[0].funds, 10000 - game.unitTypes[0].price);
    endTurnByMouse();
    endTurnByMouse();
    ASSERT_EQ(game.currentSide, 0);
    EXPECT_FALSE(game.units[0][0].acted);

    int turns = 0;
    for (; turns < 12; ++turns) {
        const Unit& u = game.units[0][0];
        clickCell(u.x, u.y);
        ASSERT_EQ(current().mode, UnitSelected);
        const Cell to = closestReachable(game.units[0][0], blueHeadquarters);
        ASSERT_NE(to, (Cell{u.x, u.y})) << "stuck at " << u.x << "," << u.y;
        clickCell(to[0], to[1]);
        for (int i = 0; i < 100 && current().mode == Moving; ++i) frame();
        ASSERT_EQ(current().mode, CommandMenu);
        frame();  // the menu's first frame builds its items
        ASSERT_EQ(game.units[0][0].x, to[0]);
        ASSERT_EQ(game.units[0][0].y, to[1]);
        if (to == blueHeadquarters) break;
        clickMenuItem(WaitItem);
        EXPECT_TRUE(game.units[0][0].acted);
        endTurnByMouse();
        endTurnByMouse();
    }
    ASSERT_LT(turns, 12);
    clickMenuItem(CaptureItem);
    EXPECT_EQ(game.map[8][13].terrain, 7);
    ASSERT_EQ(current().mode, Victory);
    frame();
    EXPECT_TRUE(headless::shown("Redの勝利です"));
    idle(10);
    click(320, 240);
    EXPECT_EQ(game.scene, Scene::Title);
    idle(1);
    EXPECT_TRUE(headless::shown("ゲームスタート"));
}

}  // namespace
