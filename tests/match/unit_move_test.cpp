// A selected unit in the frame: the blue range over the map, the choice of a destination, and
// the walk along the route one cell per frame, paying fuel for every cell entered.
#include "match/match_fixture.h"

namespace {

class UnitMoveTest : public MatchTest {};

// A corridor of forest (3 for wheels), road and plain between the sea.
const std::vector<std::string> kCorridor = {
    "~~~~~~~",
    "~.f=..~",
    "~~~~~~~",
};

TEST_F(UnitMoveTest, FourCellRouteWalksFourFramesAndPaysTheCellsEntered) {
    setMap(kCorridor);
    addUnit(0, Scout, 1, 1);
    selectAt(1, 1);
    me().cursorX = 4;
    step({kKeyReturn});
    ASSERT_EQ(me().mode, Moving);
    ASSERT_EQ(scratch().path.size(), 4u);
    EXPECT_EQ(scratch().pathRemaining, 4);
    EXPECT_EQ(scratch().path.front(), (Cell{4, 1}));
    EXPECT_EQ(scratch().path.back(), (Cell{1, 1}));

    struct Walk {
        int x;
        int fuel;
    };
    // The start cell is the first step and free; then forest 3, road 1, plain 1.
    const Walk walk[] = {{1, 80}, {2, 77}, {3, 76}, {4, 75}};
    for (const Walk& w : walk) {
        step();
        EXPECT_EQ(me().mode, Moving);
        EXPECT_EQ(unit(0, 0).x, w.x);
        EXPECT_EQ(unit(0, 0).fuel, w.fuel);
        EXPECT_EQ(me().cursorX, w.x);
        EXPECT_EQ(me().cursorY, 1);
    }
    step();
    EXPECT_EQ(me().mode, CommandMenu);
    EXPECT_EQ(unit(0, 0).fuel, 75);
    EXPECT_EQ(me().savedX, 1);
    EXPECT_EQ(me().savedFuel, 80);
}

TEST_F(UnitMoveTest, OwnCellLeadsToTheMenuWithoutMoveOrFuel) {
    setMap(kCorridor);
    addUnit(0, Scout, 2, 1);  // on the forest
    selectAt(2, 1);
    step({kKeyReturn});
    ASSERT_EQ(me().mode, Moving);
    EXPECT_EQ(scratch().path, (Route{{2, 1}}));
    step();
    EXPECT_EQ(me().mode, Moving);
    step();
    EXPECT_EQ(me().mode, CommandMenu);
    EXPECT_EQ(unit(0, 0).fuel, 80);
    EXPECT_EQ(unit(0, 0).x, 2);
}

// Units of the own side can be walked through and their cells are shown as reachable, but no
// move may end on them; an enemy closes the corridor.
TEST_F(UnitMoveTest, OwnUnitsArePassedButNotStoppedOnAndEnemiesBlock) {
    setMap(kCorridor);
    addUnit(0, Scout, 1, 1);
    addUnit(0, Infantry, 2, 1);
    selectAt(1, 1);
    EXPECT_EQ(me().reachable[1][2], 1);
    EXPECT_EQ(me().reachable[1][3], 1);
    me().cursorX = 2;
    step({kKeyReturn});
    EXPECT_EQ(me().mode, UnitSelected);
    EXPECT_EQ(unit(0, 0).x, 1);
    step();
    me().cursorX = 3;
    step({kKeyReturn});
    EXPECT_EQ(me().mode, Moving);
    EXPECT_EQ(scratch().path.size(), 3u);

    game.units = {};
    addUnit(0, Scout, 1, 1);
    addUnit(1, Infantry, 3, 1);
    me().mode = Browse;
    step({}, 100);
    selectAt(1, 1);
    EXPECT_EQ(me().reachable[1][2], 1);
    EXPECT_EQ(me().reachable[1][3], 0);
    EXPECT_EQ(me().reachable[1][4], 0);
    me().cursorX = 4;
    step({kKeyReturn});
    EXPECT_EQ(me().mode, UnitSelected);
}

// The range is tinted blue at 100 of 255 over the terrain, only inside the window, aligned with
// the view as it scrolls.
TEST_F(UnitMoveTest, RangeOverlayTintsReachableCellsInsideTheWindow) {
    setPlainMap(40, 15);
    addUnit(0, Scout, 19, 7);  // 8 cells of movement on plain
    me().cursorX = 19;
    me().cursorY = 7;
    step({}, 100);
    ASSERT_EQ(game.mapView.viewX, 0);
    step({kKeyReturn}, 100);
    step();
    ASSERT_EQ(me().mode, UnitSelected);
    const uint32_t plain = tileColour(kTerrainTile + Plain);
    auto tinted = [&](int screenCol, int screenRow, uint32_t under) {
        uint32_t p = headless::pixel(screenCol * 32 + 8, screenRow * 32 + 8);
        return std::abs(redOf(p) - blended(0, redOf(under), 100)) <= 1 &&
               std::abs(greenOf(p) - blended(0, greenOf(under), 100)) <= 1 &&
               std::abs(blueOf(p) - blended(255, blueOf(under), 100)) <= 1;
    };
    auto bare = [&](int screenCol, int screenRow) {
        return headless::pixel(screenCol * 32 + 8, screenRow * 32 + 8) == plain;
    };
    EXPECT_TRUE(tinted(11, 7, plain));  // 8 to the left
    EXPECT_TRUE(bare(10, 7));           // 9 to the left
    EXPECT_TRUE(tinted(19, 3, plain));
    EXPECT_TRUE(tinted(15, 10, plain));
    EXPECT_TRUE(bare(15, 12));
    EXPECT_TRUE(bare(0, 6));  // far left, clear of the status strip at the top

    step({kKeyRight});  // onto column 20: the next frame's view scrolls by one
    step();
    ASSERT_EQ(game.mapView.viewX, 1);
    EXPECT_TRUE(tinted(10, 7, plain));  // map column 11
    EXPECT_TRUE(bare(9, 7));            // map column 10
    // Map column 19, the unit's own cell: the tint lies over the unit too.
    EXPECT_TRUE(tinted(18, 7, tileColour(kUnitTile + 2 * Scout)));
}

// Ranges that cannot be used say so by their colour: an own unit that has acted shows grey, an
// enemy's range (its threat) red; an own unit that may still move keeps the blue.
TEST_F(UnitMoveTest, RangeColourTellsWhetherTheUnitCanMove) {
    struct Case {
        const char* name;
        int side;
        bool acted;
        int r, g, b;
    };
    const Case cases[] = {
        {"own unit ready", 0, false, 0, 0, 255},
        {"own unit that has acted", 0, true, 128, 128, 128},
        {"enemy unit", 1, false, 255, 0, 0},
        {"enemy unit that has acted", 1, true, 255, 0, 0},
    };
    const uint32_t plain = tileColour(kTerrainTile + Plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.units = {};
        setPlainMap(10, 10);
        me().mode = Browse;
        addUnit(c.side, Infantry, 4, 4);
        unit(c.side, 0).acted = c.acted;
        selectAt(4, 4);
        step();
        const uint32_t p = headless::pixel(screenOf(5, 4)[0] + 8, screenOf(5, 4)[1] + 8);
        EXPECT_NEAR(redOf(p), blended(c.r, redOf(plain), 100), 1);
        EXPECT_NEAR(greenOf(p), blended(c.g, greenOf(plain), 100), 1);
        EXPECT_NEAR(blueOf(p), blended(c.b, blueOf(plain), 100), 1);
        step({kKeyEsc});
    }
}

}  // namespace
