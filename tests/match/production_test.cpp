// Buying units at an own factory: the list, the purchase, its refusals and the highlight.
#include "match/match_fixture.h"

namespace {

class ProductionTest : public MatchTest {
public:
    // Red's factory at (6,0), Blue's at (8,0).
    void SetUp() override {
        MatchTest::SetUp();
        setMap({"A.....X.Y.", "..........", "..........", "..........", "..........", ".........B"});
    }
    void openAt(int x) {
        me().cursorX = x;
        me().cursorY = 0;
        step({}, 100);
        step({kKeyReturn}, 100);
        ASSERT_EQ(me().mode, Production);
        step();
    }
    void highlightRow(int row) {
        for (int i = 0; i < 10 && scratch().productionSelection < row; ++i) {
            step({kKeyDown});
            step();
        }
        ASSERT_EQ(scratch().productionSelection, row);
    }
};

TEST_F(ProductionTest, BuyingPlacesAnActedUnitOnTheFactoryAndCharges) {
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        game.currentSide = side;
        const int factoryX = side == 0 ? 6 : 8;
        openAt(factoryX);
        highlightRow(Scout);
        step({kKeyReturn});
        EXPECT_EQ(me().mode, Browse);
        EXPECT_EQ(me().funds, 10000 - 4000);
        EXPECT_EQ(me().lastActionTime, now());
        EXPECT_EQ(scratch().productionSelection, 0);
        ASSERT_EQ(game.units[static_cast<size_t>(side)].size(), 1u);
        const Unit& u = unit(side, 0);
        EXPECT_EQ(u.x, factoryX);
        EXPECT_EQ(u.y, 0);
        EXPECT_TRUE(u.acted);
        EXPECT_EQ(u.type, Scout);
        EXPECT_EQ(u.hp, 10);
        EXPECT_EQ(u.fuel, 80);
        EXPECT_EQ(u.ammo, 9);
        EXPECT_EQ(u.image, tile(kUnitTile + 2 * Scout + side));

        // The frame of the choice still shows the funds before the purchase, and every row of
        // the table in the side's colours.
        EXPECT_TRUE(textAt("資金", 160, 32));
        EXPECT_TRUE(textAt(" 10000", 364, 32));
        for (int i = 0; i < 4; ++i) {
            const int y = 72 + 32 * i;
            const UnitType& t = game.unitTypes[static_cast<size_t>(i)];
            EXPECT_TRUE(textAt(t.name, 192, y)) << t.name;
            char price[16];
            std::snprintf(price, sizeof price, "%6d", t.price);
            EXPECT_TRUE(textAt(price, 364, y)) << price;
            EXPECT_TRUE(drawnAt(tile(kUnitTile + 2 * i + side), 160, y - 8));
        }
        // The new unit is drawn dimmed on the next frame.
        me().cursorX = 0;
        step();
        const uint32_t drawn = headless::pixel(screenOf(factoryX, 0)[0] + 8, screenOf(factoryX, 0)[1] + 8);
        EXPECT_NEAR(redOf(drawn), redOf(tileColour(kUnitTile + 2 * Scout + side)) * 128 / 255, 1);
    }
}

TEST_F(ProductionTest, TooLittleMoneyBuysNothing) {
    me().funds = 3999;
    openAt(6);
    highlightRow(Scout);
    step({kKeyReturn});
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ(me().funds, 3999);
    EXPECT_TRUE(game.units[0].empty());
    EXPECT_EQ(scratch().productionSelection, 0);
}

// A side reaches at most 63 units by production.
TEST_F(ProductionTest, SixtyThirdUnitIsTheLast) {
    for (const int before : {62, 63}) {
        SCOPED_TRACE(before);
        game.units = {};
        me().funds = 10000;
        for (int i = 0; i < before; ++i) addUnit(0, Infantry, i % 10, 1 + i / 10 % 5);
        openAt(6);
        step({kKeyReturn});
        EXPECT_EQ(me().mode, Browse);
        EXPECT_EQ(game.units[0].size(), 63u);
        EXPECT_EQ(me().funds, before == 62 ? 9000 : 10000);
        EXPECT_EQ(game.units[0].back().x, before == 62 ? 6 : (62 % 10));
    }
}

// The highlight goes back to the first row after any purchase, and stays after a cancel. The
// list neither wraps nor runs past its ends, and a held key repeats every 150 ms.
TEST_F(ProductionTest, HighlightAfterPurchaseCancelAndAtTheEnds) {
    openAt(6);
    highlightRow(2);
    step({kKeyEsc});
    EXPECT_EQ(me().mode, Browse);
    openAt(6);
    EXPECT_EQ(scratch().productionSelection, 2);
    step({kKeyDown});
    EXPECT_EQ(scratch().productionSelection, 3);
    step({kKeyDown}, 150);
    EXPECT_EQ(scratch().productionSelection, 3);
    step();
    me().funds = 0;
    step({kKeyReturn});  // refused purchase
    EXPECT_EQ(me().mode, Browse);
    openAt(6);
    EXPECT_EQ(scratch().productionSelection, 0);
    step({kKeyUp});
    EXPECT_EQ(scratch().productionSelection, 0);
    step({kKeyDown}, 16);
    step({kKeyDown}, 149);
    EXPECT_EQ(scratch().productionSelection, 1);
    step({kKeyDown}, 1);
    EXPECT_EQ(scratch().productionSelection, 2);
}

// The list lies on an opaque box that hides the map; the highlighted row adds white at 128 of 255.
TEST_F(ProductionTest, HighlightBarOnTheBox) {
    openAt(6);
    highlightRow(1);
    step();
    const uint32_t box = 0x10141C;
    // The 10 x 6 map lies wholly under the box, x 160 to 480: left of it shows the frame round it.
    EXPECT_EQ(screenOf(0, 0)[0], 160);
    EXPECT_EQ(headless::pixel(300, 140), box);                                            // row 2: the box only
    EXPECT_NEAR(greenOf(headless::pixel(300, 100)), blended(255, greenOf(box), 128), 1);  // row 1
    EXPECT_EQ(headless::pixel(150, 100), 0x1C2028u);                                      // left of the box
}

}  // namespace
