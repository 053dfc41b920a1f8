// The panel of the cell under the cursor: which corner, what the terrain and the unit show.
#include "app/hud/cell_info_panel.h"
#include "match/match_fixture.h"

namespace {

class CellInfoPanelTest : public MatchTest {
public:
    void draw(int viewX) {
        gfx::clear();
        game.mapView.viewX = viewX;
        game.mapView.draw(game.units, game.map, me().cursorX, me().cursorY);
        // The maps here fill the screen, so the cursor's screen column is its column in the window.
        drawCellInfoPanel(me(), game.units, game.map, game.unitTypes, game.terrainTypes, me().cursorX - viewX);
    }
    bool veiled(int x, int y) {
        const uint32_t plain = tileColour(kTerrainTile + Plain);
        return std::abs(greenOf(headless::pixel(x, y)) - blended(0, greenOf(plain), 128)) <= 1;
    }
};

// Cursor in the left half of the window (screen columns 0 to 9): panels at the bottom right.
TEST_F(CellInfoPanelTest, PanelsGoToTheCornerAwayFromTheCursor) {
    struct Case {
        int viewX;
        int cursorX;
        int terrainX;
        int unitX;
    };
    for (const Case c : {Case{0, 9, 560, 460}, Case{0, 10, 0, 80}, Case{5, 14, 560, 460}, Case{5, 15, 0, 80}}) {
        SCOPED_TRACE(testing::Message() << "view " << c.viewX << " cursor " << c.cursorX);
        game.units = {};
        setPlainMap(40, 15);
        addUnit(0, Tank, c.cursorX, 4);
        me().cursorX = c.cursorX;
        me().cursorY = 4;
        draw(c.viewX);
        EXPECT_TRUE(textAt("平地", c.terrainX, 380));
        EXPECT_TRUE(textAt("戦車", c.unitX, 380));
        EXPECT_TRUE(veiled(c.terrainX + 70, 470));
        EXPECT_TRUE(veiled(c.unitX + 90, 470));
        const int otherTerrainX = c.terrainX == 0 ? 560 : 0;
        EXPECT_EQ(headless::pixel(otherTerrainX + 70, 470), tileColour(kTerrainTile + Plain));
    }
}

TEST_F(CellInfoPanelTest, TerrainPanelShowsNameCoverAndDurability) {
    struct Case {
        int row;
        int durability;
        const char* shown;
    };
    for (const Case c : {Case{Forest, -1, "--"}, Case{City1, 12, "12"}, Case{Hq0, 50, "50"}, Case{Ruins, -1, "--"}}) {
        SCOPED_TRACE(c.row);
        setPlainMap(20, 15);
        setCell(3, 3, c.row, c.durability);
        me().cursorX = 3;
        me().cursorY = 3;
        draw(0);
        const TerrainType& t = game.terrainTypes[static_cast<size_t>(c.row)];
        EXPECT_TRUE(textAt(t.name, 560, 380));
        EXPECT_TRUE(drawnAt(t.image, 560, 396));
        EXPECT_TRUE(drawnAt(tile(kInfoTile + 0), 560, 428));
        EXPECT_TRUE(textAt(std::to_string(t.defence), 576, 428));
        EXPECT_TRUE(drawnAt(tile(kInfoTile + 2), 560, 444));
        EXPECT_TRUE(textAt(c.shown, 576, 444));
        // No unit: the unit panel is neither veiled nor written.
        EXPECT_FALSE(veiled(550, 470));
        EXPECT_EQ(headless::texts().size(), 3u);
    }
}

// Both lists are searched, side 0's first.
TEST_F(CellInfoPanelTest, UnitPanelOfEitherSide) {
    setPlainMap(20, 15);
    me().cursorX = 15;
    me().cursorY = 2;
    const int blue = addUnit(1, Scout, 15, 2);
    unit(1, blue).hp = 7;
    unit(1, blue).ammo = 3;
    unit(1, blue).fuel = 41;
    draw(0);
    EXPECT_TRUE(textAt("偵察車", 80, 380));
    EXPECT_TRUE(drawnAt(tile(kUnitTile + 2 * Scout + 1), 80, 396));
    struct Field {
        int icon;
        int x, y;
        const char* value;
    };
    const Field fields[] = {
        {0, 80, 428, "40"},   // type's defence
        {1, 80, 444, "50"},   // type's attack
        {3, 80, 460, "7"},    // hit points
        {4, 130, 428, "3"},   // ammunition
        {5, 130, 444, "41"},  // fuel
    };
    for (const Field& f : fields) {
        EXPECT_TRUE(drawnAt(tile(kInfoTile + f.icon), f.x, f.y)) << "icon " << f.icon;
        EXPECT_TRUE(textAt(f.value, f.x + 16, f.y)) << f.value;
    }

    addUnit(0, Infantry, 15, 2);
    draw(0);
    EXPECT_TRUE(textAt("歩兵", 80, 380));
    EXPECT_FALSE(textAt("偵察車", 80, 380));
}

}  // namespace
