// The map view under every match frame: the scroll origin following the cursor, the visible
// cells, and the units, dimmed once they have acted.
#include "app/hud/map_view.h"

#include "match/match_fixture.h"

namespace {

GameMap plainMap(int width, int height) {
    GameMap map(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map[static_cast<size_t>(y)].push_back(MapCell{x, y, 0, -1, -1});
    return map;
}

struct ScrollCase {
    const char* name;
    int width, height;
    Cell start;
    Cell cursor;
    Cell origin;
};

TEST(MapViewScroll, OriginFollowsTheCursor) {
    const ScrollCase cases[] = {
        {"a 20 x 15 map never scrolls", 20, 15, {3, 2}, {19, 14}, {0, 0}},
        {"nor does a smaller one", 12, 9, {0, 0}, {11, 8}, {0, 0}},
        {"21 x 15 does", 21, 15, {0, 0}, {20, 0}, {1, 0}},
        {"20 x 16 does", 20, 16, {0, 0}, {0, 15}, {0, 1}},
        {"stepping off the right edge", 40, 30, {0, 0}, {20, 0}, {1, 0}},
        {"stepping off the left edge", 40, 30, {10, 5}, {9, 5}, {9, 5}},
        {"stepping off the top edge", 40, 30, {10, 5}, {10, 4}, {10, 4}},
        {"stepping off the bottom edge", 40, 30, {10, 5}, {12, 20}, {10, 6}},
        {"both edges at once", 40, 30, {10, 5}, {30, 20}, {11, 6}},
        {"inside the window", 40, 30, {10, 5}, {29, 19}, {10, 5}},
        {"a jump re-centres, unclamped", 40, 30, {10, 5}, {0, 0}, {-10, -7}},
        {"a jump across the map", 40, 30, {0, 0}, {35, 25}, {25, 18}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameMap map = plainMap(c.width, c.height);
        MapView view;
        view.viewX = c.start[0];
        view.viewY = c.start[1];
        followCursor(view, map, c.cursor[0], c.cursor[1]);
        EXPECT_EQ((Cell{view.viewX, view.viewY}), c.origin);
    }
}

TEST(MapViewScroll, WalkingTheCursorScrollsOneCellAtATime) {
    const GameMap map = plainMap(40, 30);
    MapView view;
    for (int x = 0; x < 40; ++x) {
        followCursor(view, map, x, 0);
        EXPECT_EQ(view.viewX, std::max(0, x - 19)) << x;
    }
    for (int x = 39; x >= 0; --x) followCursor(view, map, x, 0);
    EXPECT_EQ(view.viewX, 0);
    EXPECT_EQ(view.viewY, 0);
}

class MapViewTest : public MatchTest {
public:
    Cell draw() {
        gfx::clear();
        return game.mapView.draw(game.units, game.map, me().cursorX, me().cursorY);
    }
};

// Cells are drawn at ((x - viewX) x 32, (y - viewY) x 32), only those inside the map.
TEST_F(MapViewTest, OnlyTheMapPartOfTheWindowIsDrawn) {
    setPlainMap(40, 30);
    setCell(0, 0, Forest, -1);
    game.mapView.viewX = 10;
    game.mapView.viewY = 5;
    me().cursorX = 0;
    me().cursorY = 0;
    EXPECT_EQ(draw(), (Cell{-10, -7}));
    EXPECT_EQ(headless::images().size(), 10u * 8u);
    EXPECT_TRUE(drawnAt(tile(kTerrainTile + Forest), 320, 224));
    EXPECT_EQ(headless::pixel(300, 300), 0u);  // left of the map: empty
    EXPECT_EQ(headless::pixel(400, 200), 0u);  // above it
    EXPECT_EQ(headless::pixel(330, 230), tileColour(kTerrainTile + Forest));
    EXPECT_EQ(headless::pixel(630, 470), tileColour(kTerrainTile + Plain));

    me().cursorX = 25;
    me().cursorY = 20;
    EXPECT_EQ(draw(), (Cell{15, 13}));
    EXPECT_EQ(headless::images().size(), 20u * 15u);
    EXPECT_EQ(headless::images().front().x, 0);
    EXPECT_EQ(headless::images().front().y, 0);
}

// Side 0's units, then side 1's, each in list order, only inside the window; an acted unit at
// half brightness, the next one at full brightness again.
TEST_F(MapViewTest, UnitsInOrderAndDimmedOnceTheyHaveActed) {
    setPlainMap(40, 15);
    addUnit(1, Tank, 2, 1);
    addUnit(0, Infantry, 1, 1);
    addUnit(0, Scout, 3, 1);
    addUnit(0, Tank, 25, 1);  // outside the window
    addUnit(1, Infantry, 4, 1);
    unit(0, 0).acted = true;
    unit(1, 1).acted = true;
    draw();
    std::vector<int> units;
    for (int h : drawnHandles())
        if (h >= tile(kUnitTile) && h < tile(kUnitTile + 8)) units.push_back(h);
    EXPECT_EQ(units, (std::vector<int>{tile(kUnitTile + 2 * Infantry), tile(kUnitTile + 2 * Scout),
                                       tile(kUnitTile + 2 * Tank + 1), tile(kUnitTile + 2 * Infantry + 1)}));
    auto colourAt = [](int cellX) { return headless::pixel(cellX * 32 + 8, 40); };
    auto expectDimmed = [&](int cellX, int k, bool dimmed) {
        const uint32_t full = tileColour(k);
        const uint32_t p = colourAt(cellX);
        const int factor = dimmed ? 128 : 255;
        EXPECT_NEAR(greenOf(p), greenOf(full) * factor / 255, 1) << "cell " << cellX;
        EXPECT_NEAR(blueOf(p), blueOf(full) * factor / 255, 1) << "cell " << cellX;
        EXPECT_NEAR(redOf(p), redOf(full) * factor / 255, 1) << "cell " << cellX;
    };
    expectDimmed(1, kUnitTile + 2 * Infantry, true);
    expectDimmed(3, kUnitTile + 2 * Scout, false);
    expectDimmed(2, kUnitTile + 2 * Tank + 1, false);
    expectDimmed(4, kUnitTile + 2 * Infantry + 1, true);
    // Whatever is drawn after the map is at full brightness.
    gfx::rect(0, 0, 10, 10, gfx::color(255, 255, 255), true);
    EXPECT_EQ(headless::pixel(5, 5), 0xFFFFFFu);
}

// A unit below its maximum shows its hit points in the corner of its tile, white on a black
// outline; a whole one shows nothing. Without the unit types the view cannot tell and shows none.
TEST_F(MapViewTest, HurtUnitsShowTheirHitPoints) {
    setPlainMap(20, 15);
    addUnit(0, Infantry, 1, 1);
    addUnit(1, Tank, 3, 2);
    addUnit(1, Scout, 5, 2);
    unit(0, 0).hp = 7;
    unit(1, 0).hp = 1;
    gfx::clear();
    game.mapView.draw(game.units, game.map, 0, 0, &game.unitTypes);
    std::vector<std::string> digits;
    for (const auto& t : headless::texts()) digits.push_back(t.text);
    EXPECT_EQ(digits, (std::vector<std::string>{"7", "1"}));
    EXPECT_TRUE(textAt("7", 1 * 32 + 23, 1 * 32 + 16));
    EXPECT_TRUE(textAt("1", 3 * 32 + 23, 2 * 32 + 16));
    // The digit is white and its outline black, over the unit's picture.
    bool white = false, black = false;
    for (int y = 2 * 32 + 16; y < 3 * 32; ++y)
        for (int x = 3 * 32 + 20; x < 4 * 32; ++x) {
            white = white || headless::pixel(x, y) == 0xFFFFFFu;
            black = black || headless::pixel(x, y) == 0x000000u;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);

    unit(0, 0).hp = 10;
    draw();
    EXPECT_TRUE(headless::texts().empty());
}

// The update draws with the origin the view has just worked out.
TEST_F(MapViewTest, MatchFrameDrawsTheCursorWithTheSameOrigin) {
    setPlainMap(40, 30);
    me().cursorX = 30;
    me().cursorY = 20;
    loopFrame({}, 100);
    EXPECT_EQ(game.mapView.viewX, 20);
    EXPECT_EQ(game.mapView.viewY, 13);
    EXPECT_TRUE(drawnAt(tile(kCursorTile), 320, 224));
    // Panels go left: the cursor is in the right half of the window.
    EXPECT_TRUE(textAt("平地", 0, 380));
}

}  // namespace
