// Where the panels over the match stand: a map smaller than the screen in its middle with a frame
// round it, and the status strip, the turn banner, the cell panel and the victory panel never over
// a unit, wherever on the map it stands.
#include "match/match_fixture.h"

namespace {

struct MapSize {
    int width;
    int height;
    Cell origin;  // where cell (0, 0) is drawn
};

const MapSize kSizes[] = {
    {15, 10, {80, 80}},  // the outpost's size: framed in the middle
    {20, 15, {0, 0}},    // the whole screen
};

class PanelLayoutTest : public MatchTest {
public:
    // The unit's tile is solid: any panel over it, however see-through, changes its pixels.
    bool unitInView(Cell origin, int x, int y) {
        const uint32_t tile = tileColour(kUnitTile + 2 * Infantry + 1);
        const int left = origin[0] + 32 * x;
        const int top = origin[1] + 32 * y;
        for (const Cell at : {Cell{2, 2}, Cell{29, 2}, Cell{2, 29}, Cell{29, 29}, Cell{16, 16}})
            if (headless::pixel(left + at[0], top + at[1]) != tile) return false;
        return true;
    }
};

// Blue's infantry at each corner, in the middle of each edge and in the middle of the map, Red's
// cursor near the middle (on a cell of its own: the cursor is drawn over what it points at): the
// turn's first frame (banner and strip), the next (strip and cell panel) and the victory all leave
// the unit in view.
TEST_F(PanelLayoutTest, NoPanelCoversAUnitAtAnyCornerOrEdge) {
    for (const MapSize& size : kSizes) {
        const int w = size.width;
        const int h = size.height;
        const Cell places[] = {{0, 0},         {w - 1, 0},     {0, h - 1},     {w - 1, h - 1}, {w / 2, 0},
                               {0, h / 2},     {w - 1, h / 2}, {w / 2, h - 1}, {w / 2, h / 2}};
        for (const Cell place : places) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << ", unit at " << place[0] << "," << place[1]);
            setPlainMap(w, h);
            game.units = {};
            game.tally = MatchTally{};
            addUnit(1, Infantry, place[0], place[1]);
            me().mode = Browse;
            me().cursorX = w / 2 - 2;
            me().cursorY = h / 2 + 1;
            game.banner = TurnBanner{};
            game.banner.pending = true;

            loopFrame({}, 400);
            ASSERT_TRUE(game.banner.showing);
            EXPECT_TRUE(headless::shown("資金 10000"));
            EXPECT_TRUE(unitInView(size.origin, place[0], place[1])) << "banner and strip";
            loopFrame({}, kBannerMs);
            ASSERT_FALSE(game.banner.showing);
            EXPECT_TRUE(headless::shown("平地"));
            EXPECT_TRUE(unitInView(size.origin, place[0], place[1])) << "strip and cell panel";
            me().mode = Victory;
            loopFrame({}, 16);
            EXPECT_TRUE(headless::shown("Redの勝利です"));
            EXPECT_TRUE(unitInView(size.origin, place[0], place[1])) << "victory";
            me().mode = Browse;
        }
    }
}

// The map smaller than the screen is drawn from its middle, with the frame round it; one of the
// window's size fills the screen as it always has.
TEST_F(PanelLayoutTest, ASmallMapIsCentredInAFrame) {
    for (const MapSize& size : kSizes) {
        SCOPED_TRACE(size.width);
        setPlainMap(size.width, size.height);
        game.units = {};
        me().cursorX = 0;
        me().cursorY = 0;
        loopFrame({}, 100);
        const int right = size.origin[0] + 32 * (size.width - 1);
        const int bottom = size.origin[1] + 32 * (size.height - 1);
        EXPECT_TRUE(drawnAt(tile(kTerrainTile + Plain), size.origin[0], size.origin[1]));
        EXPECT_TRUE(drawnAt(tile(kTerrainTile + Plain), right, bottom));
        EXPECT_TRUE(drawnAt(tile(kCursorTile), size.origin[0], size.origin[1]));
        // Left of the map, the frame's ground; just outside the cells, its rim.
        if (size.origin[0] > 0) {
            EXPECT_EQ(headless::pixel(10, 240), 0x1C2028u);
            EXPECT_EQ(headless::pixel(size.origin[0] - 3, 240), 0x968460u);
        }
    }
}

// On a map that fills the screen the strip leaves the top when a unit stands under its first
// place, and the cell panel rises to the top when a unit stands under its corner.
TEST_F(PanelLayoutTest, StripAndCellPanelStepAsideFromAUnit) {
    setPlainMap(20, 15);
    me().cursorX = 3;  // left half: the strip goes top right, the cell panel bottom right
    me().cursorY = 7;
    addUnit(1, Infantry, 15, 0);
    addUnit(1, Infantry, 18, 13);
    loopFrame({}, 100);
    EXPECT_TRUE(unitInView({0, 0}, 15, 0));
    EXPECT_TRUE(unitInView({0, 0}, 18, 13));
    // Not at its first place (top right, x 336): the top left is clear.
    EXPECT_TRUE(textAt("1日目 Redのターン", 10, 2));
    // The cell panel in the top right corner: its terrain part at x 560, y 0.
    EXPECT_TRUE(textAt("平地", 560, 0));
}

}  // namespace
