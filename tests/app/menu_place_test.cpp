// Where the command and system menus open: in their fixed column when the keys opened them, beside
// the clicked cell when the mouse did, so that the next click lands on the item the player sees
// under the pointer and not on whatever the fixed column happens to offer first.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <variant>

#include "app/mouse_driver.h"
#include "app/hud/forecast_panel.h"
#include "match/menu_place.h"
#include "match/system_menu.h"
#include "match/turn_scratch.h"
#include "match/unit_commands.h"

namespace {

class MenuPlaces : public MouseScreens {
public:
    // The menu the last frame showed; the test fails when it showed none.
    ShownMenu shownMenu() {
        for (const ShownItem& item : game->show.items)
            if (const auto* menu = std::get_if<ShownMenu>(&item)) return *menu;
        ADD_FAILURE() << "no menu is shown";
        return {};
    }
    // Red's infantry at from, a Blue one at enemy: the command menu after a walk to `to` offers
    // 攻撃 first when the enemy stands next to it, 待機 second.
    void unitsOnTheMap(Cell from, Cell enemy) {
        startMatch();
        game->units[0].push_back(Unit{from[0], from[1], false, 0, 10, 99, 9, -1});
        game->units[1].push_back(Unit{enemy[0], enemy[1], false, 0, 10, 99, 9, -1});
        idle(2);
    }
    void waitForMenu() {
        for (int i = 0; i < 30 && red().mode != CommandMenu; ++i) frame();
        ASSERT_EQ(red().mode, CommandMenu);
        frame();
    }
    // The middle of cell (x, y) on the screen: the match's map fills it from its top left corner.
    static int middle(int cell) { return cell * 32 + 16; }
    void walkByMouse(Cell from, Cell to) {
        click(middle(from[0]), middle(from[1]));
        ASSERT_EQ(red().mode, UnitSelected);
        click(middle(to[0]), middle(to[1]));
        waitForMenu();
    }
    void walkByKeys(Cell from, Cell to) {
        red().cursorX = from[0];
        red().cursorY = from[1];
        tap(kKeyReturn);
        ASSERT_EQ(red().mode, UnitSelected);
        for (int x = from[0]; x < to[0]; ++x) tap(kKeyRight);
        for (int y = from[1]; y < to[1]; ++y) tap(kKeyDown);
        idle(10);
        tap(kKeyReturn);
        waitForMenu();
    }
};

struct MenuCase {
    const char* what;
    std::function<void(MenuPlaces&)> open;
    int left;  // where the menu must stand
    int top;
    int clickedRank;  // the row then clicked, counted from 0
    std::function<void(MenuPlaces&)> check;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.what; }

class MenuOpened : public MenuPlaces, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuOpened, StandsWhereItsOpeningAsksAndAClickOnARowChoosesThatRow) {
    const MenuCase& c = GetParam();
    c.open(*this);
    const ShownMenu menu = shownMenu();
    EXPECT_EQ(menu.left, c.left);
    EXPECT_EQ(menu.top, c.top);
    click(menu.left + 32, menu.top + 32 * c.clickedRank + 16);
    c.check(*this);
}

// 攻撃, 待機, 移動取消: the second row waits, and the enemy beside the unit is left unhurt.
void waitedAt(MenuPlaces& t, Cell cell) {
    EXPECT_EQ(t.red().mode, Browse);
    ASSERT_EQ(t.game->units[0].size(), 1u);
    EXPECT_TRUE(t.game->units[0][0].acted);
    EXPECT_EQ(t.game->units[0][0].x, cell[0]);
    EXPECT_EQ(t.game->units[0][0].y, cell[1]);
    ASSERT_EQ(t.game->units[1].size(), 1u);
    EXPECT_EQ(t.game->units[1][0].hp, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, MenuOpened,
    ::testing::Values(
        // The destination (3, 2) clicked: the menu leaves the enemy's cell (4, 2) free and stands
        // after it, its rows running down from the cell's top.
        MenuCase{"command menu, destination clicked",
                 [](MenuPlaces& t) {
                     t.unitsOnTheMap({2, 2}, {4, 2});
                     t.walkByMouse({2, 2}, {3, 2});
                 },
                 3 * 32 + 64, 2 * 32, 1, [](MenuPlaces& t) { waitedAt(t, {3, 2}); }},
        // By the keys the same walk opens the menu in its column away from the cursor.
        MenuCase{"command menu, destination by the keys",
                 [](MenuPlaces& t) {
                     t.unitsOnTheMap({2, 2}, {4, 2});
                     t.walkByKeys({2, 2}, {3, 2});
                 },
                 540, 40, 1, [](MenuPlaces& t) { waitedAt(t, {3, 2}); }},
        // Clicked in the bottom right corner: left of the cell, leaving its neighbour free, and
        // raised so that its three rows stay on the screen.
        MenuCase{"command menu, bottom right corner clicked",
                 [](MenuPlaces& t) {
                     t.unitsOnTheMap({19, 13}, {18, 14});
                     t.walkByMouse({19, 13}, {19, 14});
                 },
                 19 * 32 - 32 - 64, 480 - 3 * 32, 1, [](MenuPlaces& t) { waitedAt(t, {19, 14}); }},
        MenuCase{"system menu, right click on a cell",
                 [](MenuPlaces& t) {
                     t.startMatch();
                     headless::click(MenuPlaces::middle(5), MenuPlaces::middle(5), in::kMouseRight);
                     t.idle(3);
                     ASSERT_EQ(t.red().mode, SystemMenu);
                 },
                 5 * 32 + 64, 5 * 32, SaveItem,
                 [](MenuPlaces& t) {
                     EXPECT_EQ(t.red().mode, Browse);
                     EXPECT_TRUE(std::filesystem::exists("gamedata/savedata.vmk"));
                 }},
        MenuCase{"system menu, Esc",
                 [](MenuPlaces& t) {
                     t.startMatch();
                     t.tap(kKeyEsc);
                     ASSERT_EQ(t.red().mode, SystemMenu);
                 },
                 540, 40, SaveItem,
                 [](MenuPlaces& t) {
                     EXPECT_EQ(t.red().mode, Browse);
                     EXPECT_TRUE(std::filesystem::exists("gamedata/savedata.vmk"));
                 }}));

// Beside a clicked cell the attack's forecast stands by the menu, not over the menu, the attacker
// or its target.
TEST_F(MenuPlaces, TheForecastBesideAClickedMenuCoversNeitherTheMenuNorTheTwoUnits) {
    struct Case {
        Cell cell;
        int rows;
    };
    const ViewPlacement view{0, 0, 0, 0};
    for (const Case c : {Case{{3, 2}, 3}, Case{{12, 7}, 3}, Case{{19, 14}, 3}, Case{{0, 0}, 5}}) {
        const MenuPlace menu = menuPlace(view, c.cell, 0, c.rows);
        const auto [x, y] = forecastPanelCorner(menu, 100);
        const int menuBottom = menu.top + 32 * c.rows;
        const bool overMenu = x < menu.left + 64 && menu.left < x + 152 && y < menuBottom && menu.top < y + 100;
        EXPECT_FALSE(overMenu) << c.cell[0] << "," << c.cell[1];
        EXPECT_GE(x, 0);
        EXPECT_LE(x + 152, 640);
        // The unit's cell and its neighbours on either side stay clear.
        const int cellLeft = c.cell[0] * 32;
        const int cellTop = c.cell[1] * 32;
        for (int nx = cellLeft - 32; nx <= cellLeft + 32; nx += 32) {
            const bool overCell = x < nx + 32 && nx < x + 152 && y < cellTop + 32 && cellTop < y + 100;
            EXPECT_FALSE(overCell) << c.cell[0] << "," << c.cell[1] << " covers the cell at x " << nx;
            const bool menuOverCell = menu.left < nx + 32 && nx < menu.left + 64 && menu.top < cellTop + 32 &&
                                      cellTop < menuBottom;
            EXPECT_FALSE(menuOverCell) << c.cell[0] << "," << c.cell[1] << " menu covers the cell at x " << nx;
        }
    }
}

}  // namespace
