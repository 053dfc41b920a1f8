// The minimap of a map larger than the screen: where it stands, what a click on it does to the
// view, and that it is gone when hidden or on a map the screen holds whole.
#include "app/hud/minimap.h"
#include "match/match_fixture.h"

namespace {

class MinimapTest : public MatchTest {};

// A click on a cell of the minimap: the view centred there (kept within the map), the cursor on
// that cell, nothing chosen on the map below the minimap.
TEST_F(MinimapTest, AClickMovesTheViewToThatPlace) {
    setPlainMap(40, 30);
    addUnit(1, Infantry, 1, 1);  // under the minimap on the screen: a click there must not choose it
    me().mode = Browse;
    me().cursorX = 0;
    me().cursorY = 0;
    loopFrame({}, 400);
    const MinimapPlace place = minimapPlace(game.map, true);
    ASSERT_TRUE(place.shown);
    EXPECT_EQ(place.cell, 4);
    EXPECT_EQ(place.width, 160);
    EXPECT_EQ(place.height, 120);
    struct Case {
        Cell cell;
        Cell origin;
    };
    const Case cases[] = {
        {{30, 20}, {20, 13}},  // the middle of the screen
        {{39, 29}, {20, 15}},  // the far corner: the view stops at the map's edge
        {{2, 3}, {0, 0}},
        {{15, 14}, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell[0] << "," << c.cell[1]);
        headless::click(place.x + c.cell[0] * place.cell + 2, place.y + c.cell[1] * place.cell + 1, in::kMouseLeft);
        loopFrame();
        loopFrame();
        EXPECT_EQ(game.mapView.viewX, c.origin[0]);
        EXPECT_EQ(game.mapView.viewY, c.origin[1]);
        EXPECT_EQ(me().cursorX, c.cell[0]);
        EXPECT_EQ(me().cursorY, c.cell[1]);
        EXPECT_EQ(me().mode, Browse);
    }
    // Blue's unit in Blue's colour on its cell of the minimap.
    const uint32_t unit = headless::pixel(place.x + 1 * place.cell + 1, place.y + 1 * place.cell + 1);
    EXPECT_GT(unit & 0xFF, 200u) << std::hex << unit;
    EXPECT_LT((unit >> 16) & 0xFF, 100u) << std::hex << unit;
    // The view's frame on the minimap: white where the view's top left corner is.
    const int frameX = place.x + game.mapView.viewX * place.cell;
    const int frameY = place.y + game.mapView.viewY * place.cell;
    EXPECT_EQ(headless::pixel(frameX, frameY + 5) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(MinimapTest, IsNotThereHiddenOrForAMapTheScreenHoldsWhole) {
    setPlainMap(20, 15);
    EXPECT_FALSE(minimapPlace(game.map, true).shown);
    setPlainMap(21, 15);
    EXPECT_TRUE(minimapPlace(game.map, true).shown);
    EXPECT_FALSE(minimapPlace(game.map, false).shown);

    // Hidden, a click in its corner is a click on the map: the cursor goes to the cell there.
    setPlainMap(40, 30);
    game.settings.minimap = 0;
    me().mode = Browse;
    me().cursorX = 12;
    me().cursorY = 9;
    loopFrame({}, 400);
    const int viewX = game.mapView.viewX;
    const int viewY = game.mapView.viewY;
    headless::click(4 + 30 * 4 + 2, 4 + 20 * 4 + 1, in::kMouseLeft);
    loopFrame();
    loopFrame();
    EXPECT_EQ(game.mapView.viewX, viewX);
    EXPECT_EQ(game.mapView.viewY, viewY);
    EXPECT_EQ(me().cursorX, viewX + (4 + 30 * 4 + 2) / 32);
    EXPECT_EQ(me().cursorY, viewY + (4 + 20 * 4 + 1) / 32);
}

}  // namespace
