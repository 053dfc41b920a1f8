// The command menu after a move: which items are offered where, how the menu is drawn and
// moved through, and what capture, build, repair, attack, wait and the two ways back do.
#include "match/match_fixture.h"

namespace {

constexpr int kCapture = 1 << CaptureItem;
constexpr int kBuildRepair = 1 << BuildRepairItem;
constexpr int kAttack = 1 << AttackItem;
constexpr int kAlways = (1 << WaitItem) | (1 << CancelMoveItem);

struct Neighbour {
    int side, x, y;
};

struct ItemCase {
    const char* name;
    int side;
    int kind;
    int row;         // terrain under the unit at (2,2)
    int durability;  // of that cell; -1 keeps the row's own
    int ammo;        // -1 keeps the type's
    std::vector<Neighbour> others;
    int items;
};

const ItemCase kItemCases[] = {
    {"InfantryOnNeutralCity", 0, Infantry, CityNeutral, -1, -1, {}, kCapture | kAlways},
    {"InfantryOnEnemyCity", 0, Infantry, City1, -1, -1, {}, kCapture | kAlways},
    {"InfantryOnOwnCity", 0, Infantry, City0, -1, -1, {}, kAlways},
    {"InfantryOnPlain", 0, Infantry, Plain, -1, -1, {}, kAlways},
    {"BlueInfantryOnRedHeadquarters", 1, Infantry, Hq0, -1, -1, {}, kCapture | kAlways},
    {"BlueInfantryOnOwnFactory", 1, Infantry, Factory1, -1, -1, {}, kAlways},
    {"TankOnNeutralCity", 0, Tank, CityNeutral, -1, -1, {}, kAlways},
    {"EngineerOnBuildingLot", 0, Engineer, Lot, -1, -1, {}, kBuildRepair | kAlways},
    {"EngineerOnRuins", 1, Engineer, Ruins, -1, -1, {}, kBuildRepair | kAlways},
    {"EngineerOnOwnDamagedCity", 0, Engineer, City0, 12, -1, {}, kBuildRepair | kAlways},
    {"EngineerOnOwnWholeCity", 0, Engineer, City0, -1, -1, {}, kAlways},
    {"EngineerOnEnemyDamagedCity", 0, Engineer, City1, 12, -1, {}, kAlways},
    {"BlueEngineerOnOwnDamagedFactory", 1, Engineer, Factory1, 5, -1, {}, kBuildRepair | kAlways},
    {"TankNextToEnemy", 0, Tank, Plain, -1, -1, {{1, 3, 2}}, kAttack | kAlways},
    {"TankWithoutAmmunitionNextToEnemy", 0, Tank, Plain, -1, 0, {{1, 3, 2}}, kAlways},
    {"TankWithEnemyDiagonal", 0, Tank, Plain, -1, -1, {{1, 3, 3}}, kAlways},
    {"TankNextToOwnUnit", 0, Tank, Plain, -1, -1, {{0, 2, 1}}, kAlways},
    {"BlueTankNextToRedUnit", 1, Tank, Plain, -1, -1, {{0, 2, 3}}, kAttack | kAlways},
    {"InfantryOnEnemyCityNextToEnemy", 0, Infantry, City1, -1, -1, {{1, 1, 2}}, kCapture | kAttack | kAlways},
};

class CommandItemsTest : public MatchTest, public ::testing::WithParamInterface<ItemCase> {};

// The menu is built on its first frame and drawn at x 540 (cursor in the left half), one picture
// per offered item from y 40 down, in bit order.
TEST_P(CommandItemsTest, OfferedItemsAndTheirPictures) {
    const ItemCase& c = GetParam();
    // A map that fills the screen, so the unit at (2, 2) is in its left half.
    setPlainMap(20, 15);
    setCell(2, 2, c.row, c.durability == -1 ? game.terrainTypes[static_cast<size_t>(c.row)].durability : c.durability);
    game.currentSide = c.side;
    const int index = addUnit(c.side, c.kind, 2, 2);
    if (c.ammo != -1) unit(c.side, index).ammo = c.ammo;
    for (const Neighbour& n : c.others) addUnit(n.side, Infantry, n.x, n.y);
    openCommandMenu(2, 2, 2, 2);
    EXPECT_EQ(scratch().menuItems, c.items);
    EXPECT_EQ(scratch().menuCount, __builtin_popcount(static_cast<unsigned>(c.items)));
    int y = 40;
    for (int bit = 0; bit < 5; ++bit) {
        if (!((c.items >> bit) & 1)) continue;
        EXPECT_TRUE(drawnAt(tile(kCommandTile + bit), 540, y)) << "item " << bit;
        y += 32;
    }
    int commandPictures = 0;
    for (int h : drawnHandles())
        if (h >= tile(kCommandTile) && h <= tile(kCommandTile + 4)) ++commandPictures;
    EXPECT_EQ(commandPictures, scratch().menuCount);
}

INSTANTIATE_TEST_SUITE_P(Conditions, CommandItemsTest, ::testing::ValuesIn(kItemCases),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

class CommandMenuTest : public MatchTest {};

// Only the first 64 units of a side are looked at for an attack.
TEST_F(CommandMenuTest, AttackLooksAtTheFirst64EnemyUnitsOnly) {
    for (const int before : {63, 64}) {
        SCOPED_TRACE(before);
        game.units = {};
        game.scratch = TurnScratch{};
        me().mode = Browse;
        setPlainMap(20, 15);
        addUnit(0, Tank, 2, 2);
        for (int i = 0; i < before; ++i) addUnit(1, Infantry, 6 + i % 10, 6 + i / 10 % 8);
        addUnit(1, Infantry, 3, 2);
        openCommandMenu(2, 2, 2, 2);
        EXPECT_EQ((scratch().menuItems & kAttack) != 0, before == 63);
    }
}

// Highlight: a white box of 64 x 32 at 100 of 255, on the row of the highlighted item; the menu
// sits on the side of the window away from the cursor.
TEST_F(CommandMenuTest, MenuColumnAndHighlightBox) {
    struct Case {
        int mapWidth;
        int viewX;
        int cursorX;
        int menuX;
    };
    for (const Case c : {Case{20, 0, 9, 540}, Case{20, 0, 10, 90}, Case{40, 10, 19, 540}, Case{40, 10, 20, 90}}) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursorX << " view " << c.viewX);
        game.units = {};
        me().mode = Browse;
        setPlainMap(c.mapWidth, 15);
        game.mapView.viewX = c.viewX;
        addUnit(0, Infantry, c.cursorX, 12);
        openCommandMenu(c.cursorX, 12, c.cursorX, 12);
        step({kKeyDown});
        ASSERT_EQ(scratch().menuSelection, 1);
        step();  // the menu is drawn before the keys are read
        EXPECT_TRUE(drawnAt(tile(kCommandTile + WaitItem), c.menuX, 40));
        EXPECT_TRUE(drawnAt(tile(kCommandTile + CancelMoveItem), c.menuX, 72));
        // The pictures are 32 wide here, so the right half of the box lies over the plain map.
        const uint32_t plain = tileColour(kTerrainTile + Plain);
        const uint32_t boxed = headless::pixel(c.menuX + 48, 80);
        EXPECT_NEAR(redOf(boxed), blended(255, redOf(plain), 100), 1);
        EXPECT_NEAR(greenOf(boxed), blended(255, greenOf(plain), 100), 1);
        EXPECT_EQ(headless::pixel(c.menuX + 64, 80), plain);
        EXPECT_EQ(headless::pixel(c.menuX + 48, 50), plain);
        EXPECT_EQ(headless::pixel(c.menuX + 48, 104), plain);
        step({kKeyEsc});
        step();
    }
}

// Up from the first item goes to the last and down from the last to the first; a move ends the
// frame, so a decide pressed with it is not run; a held key repeats every 150 ms.
TEST_F(CommandMenuTest, HighlightWrapsAndRepeats) {
    setPlainMap(5, 5);
    addUnit(0, Infantry, 2, 2);
    setCell(2, 2, CityNeutral, 30);  // capture, wait, cancel move
    openCommandMenu(2, 2, 2, 2);
    ASSERT_EQ(scratch().menuCount, 3);
    step({kKeyUp});
    EXPECT_EQ(scratch().menuSelection, 2);
    step();
    step({kKeyDown, kKeyReturn});
    EXPECT_EQ(scratch().menuSelection, 0);
    EXPECT_EQ(me().mode, CommandMenu);
    EXPECT_EQ(cell(2, 2).terrain, CityNeutral);
    step();
    step({kKeyDown});
    EXPECT_EQ(scratch().menuSelection, 1);
    step({kKeyDown}, 149);
    EXPECT_EQ(scratch().menuSelection, 1);
    step({kKeyDown}, 1);
    EXPECT_EQ(scratch().menuSelection, 2);
    step({kKeyDown}, 150);
    EXPECT_EQ(scratch().menuSelection, 0);
}

struct CaptureCase {
    int side;
    int fromRow;
    int x, y;  // the captured cell
    int toRow;
    bool wins;
};

// Red headquarters at (0,0), blue at (4,4): capturing one of them is the capturing side's win.
TEST_F(CommandMenuTest, CaptureByEachSideFromEachOwner) {
    const CaptureCase cases[] = {
        {0, CityNeutral, 2, 2, City0, false},       {0, City1, 2, 2, City0, false},
        {0, FactoryNeutral, 2, 2, Factory0, false}, {0, Factory1, 2, 2, Factory0, false},
        {0, HqNeutral, 2, 2, Hq0, false},           {0, Hq1, 4, 4, Hq0, true},
        {1, CityNeutral, 2, 2, City1, false},       {1, City0, 2, 2, City1, false},
        {1, Factory0, 2, 2, Factory1, false},       {1, Hq0, 0, 0, Hq1, true},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " takes row " << c.fromRow);
        game.units = {};
        game.scratch = TurnScratch{};
        game.currentSide = c.side;
        me().mode = Browse;
        setMap({"A....", ".....", ".....", ".....", "....B"});
        setCell(c.x, c.y, c.fromRow, 12);
        addUnit(c.side, Infantry, c.x, c.y == 0 ? 1 : c.y - 1);
        openCommandMenu(c.x, c.y == 0 ? 1 : c.y - 1, c.x, c.y);
        highlight(CaptureItem);
        step({kKeyReturn});
        EXPECT_EQ(cell(c.x, c.y).terrain, c.toRow);
        EXPECT_EQ(cell(c.x, c.y).image, tile(kTerrainTile + c.toRow));
        EXPECT_EQ(cell(c.x, c.y).durability, 12);
        EXPECT_TRUE(unit(c.side, 0).acted);
        EXPECT_EQ(me().mode, c.wins ? Victory : Browse);
        EXPECT_EQ(me().lastActionTime, now());
        EXPECT_EQ(scratch().menuItems, 0);
        EXPECT_EQ(scratch().menuSelection, 0);
        step();
        if (c.wins) {
            EXPECT_TRUE(headless::shown(me().name + "の勝利です"));
        }
    }
}

struct BuildCase {
    int side;
    int fromRow;
    int funds;
    int toRow;  // -1: nothing happens
    int fundsAfter;
};

// A building costs 20 per point of its durability (30 here: 600).
TEST_F(CommandMenuTest, BuildPaysForTheNewBuildingOrLeavesTheMenuOpen) {
    const BuildCase cases[] = {
        {0, Lot, 600, Factory0, 0},
        {0, Lot, 599, -1, 599},
        {1, Ruins, 1000, City1, 400},
        {1, Ruins, 599, -1, 599},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " funds " << c.funds);
        game.units = {};
        game.scratch = TurnScratch{};
        game.currentSide = c.side;
        me().mode = Browse;
        setPlainMap(5, 5);
        setCell(2, 2, c.fromRow, -1);
        me().funds = c.funds;
        addUnit(c.side, Engineer, 2, 1);
        openCommandMenu(2, 1, 2, 2);
        highlight(BuildRepairItem);
        const int items = scratch().menuItems;
        const int stamp = me().lastActionTime;
        step({kKeyReturn});
        EXPECT_EQ(me().funds, c.fundsAfter);
        if (c.toRow == -1) {
            EXPECT_EQ(cell(2, 2).terrain, c.fromRow);
            EXPECT_EQ(me().mode, CommandMenu);
            EXPECT_EQ(scratch().menuItems, items);
            EXPECT_FALSE(unit(c.side, 0).acted);
            EXPECT_EQ(me().lastActionTime, stamp);
        } else {
            EXPECT_EQ(cell(2, 2).terrain, c.toRow);
            EXPECT_EQ(cell(2, 2).durability, 30);
            EXPECT_EQ(cell(2, 2).image, tile(kTerrainTile + c.toRow));
            EXPECT_EQ(me().mode, Browse);
            EXPECT_EQ(scratch().menuItems, 0);
            EXPECT_TRUE(unit(c.side, 0).acted);
        }
        step();
    }
}

struct RepairCase {
    int side;
    int row;
    int funds;
    int durability;
    int durabilityAfter;
    int fundsAfter;
};

// 20 per point restored; with too little, funds div 20 points and funds mod 20 left over.
TEST_F(CommandMenuTest, RepairRestoresWhatTheFundsPayFor) {
    const RepairCase cases[] = {
        {0, City0, 1000, 10, 30, 600},
        {0, City0, 400, 10, 30, 0},
        {0, City0, 215, 10, 20, 15},
        {0, City0, 19, 10, 10, 19},
        {1, Hq1, 999, 1, 50, 19},
        {1, Hq1, 979, 1, 49, 19},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "funds " << c.funds << " durability " << c.durability);
        game.units = {};
        game.scratch = TurnScratch{};
        game.currentSide = c.side;
        me().mode = Browse;
        setPlainMap(5, 5);
        setCell(2, 2, c.row, c.durability);
        me().funds = c.funds;
        addUnit(c.side, Engineer, 2, 2);
        openCommandMenu(2, 2, 2, 2);
        highlight(BuildRepairItem);
        step({kKeyReturn});
        EXPECT_EQ(cell(2, 2).durability, c.durabilityAfter);
        EXPECT_EQ(cell(2, 2).terrain, c.row);
        EXPECT_EQ(me().funds, c.fundsAfter);
        EXPECT_TRUE(unit(c.side, 0).acted);
        EXPECT_EQ(me().mode, Browse);
        step();
    }
}

// Tank at (2,2); enemies above, left and right, in that list order; an own unit below and an
// enemy two cells away are no targets.
class TargetTest : public MatchTest {
public:
    void arrange() {
        setPlainMap(6, 6);
        setCell(5, 5, Hq1, 50);
        addUnit(0, Tank, 2, 2);
        addUnit(1, Infantry, 2, 1);
        addUnit(1, Infantry, 1, 2);
        addUnit(1, Infantry, 4, 2);  // two away
        addUnit(1, Infantry, 3, 2);
        addUnit(0, Infantry, 2, 3);
        openCommandMenu(2, 2, 2, 2);
        highlight(AttackItem);
        step({kKeyReturn});
        ASSERT_EQ(me().mode, TargetSelect);
        step();
        ASSERT_EQ(scratch().targets, (std::vector<Cell>{{2, 1}, {1, 2}, {3, 2}}));
    }
};

TEST_F(TargetTest, UpOrRightCycleForwardDownOrLeftBackward) {
    struct Case {
        std::vector<int> keys;
        Cell target;
    };
    const Case cases[] = {
        {{}, {2, 1}},
        {{kKeyRight}, {1, 2}},
        {{kKeyUp}, {1, 2}},
        {{kKeyLeft}, {3, 2}},
        {{kKeyDown}, {3, 2}},
        {{kKeyRight, kKeyRight, kKeyRight}, {2, 1}},
        {{kKeyUp, kKeyLeft}, {2, 1}},
        {{kKeyDown, kKeyDown}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, first " << (c.keys.empty() ? 0 : c.keys[0]));
        game.units = {};
        game.scratch = TurnScratch{};
        me().mode = Browse;
        arrange();
        for (int key : c.keys) {
            const Cell shownBefore{me().cursorX, me().cursorY};
            step({key});
            // The frame of a step still shows the target it started with.
            EXPECT_EQ((Cell{me().cursorX, me().cursorY}), shownBefore);
            const Cell at = screenOf(shownBefore[0], shownBefore[1]);
            EXPECT_TRUE(drawnAt(tile(kCursorTile), at[0], at[1]));
            step();
        }
        EXPECT_EQ((Cell{me().cursorX, me().cursorY}), c.target);
        step({kKeyReturn});
        EXPECT_EQ(me().mode, Battle);
        EXPECT_EQ(scratch().battleFrom, (Cell{2, 2}));
        EXPECT_EQ(scratch().battleTo, c.target);
        EXPECT_TRUE(unit(0, 0).acted);
        EXPECT_TRUE(scratch().targets.empty());
        EXPECT_EQ(scratch().menuItems, 0);
        EXPECT_EQ(scratch().menuSelection, 0);
        EXPECT_EQ(me().lastActionTime, now());
        step({}, 16);
        step({kKeyReturn});  // skip the battle
        ASSERT_EQ(me().mode, Browse);
    }
}

// A decide and a cancel in the same frame: the attack has started and is not taken back, so
// the unit cannot end up having acted without its battle.
TEST_F(TargetTest, DecideWinsOverACancelInTheSameFrame) {
    arrange();
    step({kKeyReturn, kKeyEsc});
    EXPECT_EQ(me().mode, Battle);
    EXPECT_EQ(scratch().battleTo, (Cell{2, 1}));
    EXPECT_TRUE(unit(0, 0).acted);
    step();
    EXPECT_EQ(me().mode, Battle);
    EXPECT_LT(unit(1, 0).hp, 10);
}

TEST_F(TargetTest, CancelGoesBackToTheRebuiltMenu) {
    arrange();
    const int items = scratch().menuItems;
    step({kKeyEsc});
    EXPECT_EQ(me().mode, CommandMenu);
    EXPECT_TRUE(scratch().targets.empty());
    EXPECT_EQ(scratch().menuItems, 0);
    EXPECT_FALSE(unit(0, 0).acted);
    step();
    EXPECT_EQ(scratch().menuItems, items);
    EXPECT_EQ(scratch().menuSelection, 0);
}

// One enemy next to it: the battle starts without a choice, on that enemy.
TEST_F(CommandMenuTest, SingleTargetStartsTheBattleAtOnce) {
    setPlainMap(6, 6);
    game.currentSide = 1;
    addUnit(1, Tank, 3, 3);
    addUnit(1, Infantry, 3, 4);
    addUnit(0, Infantry, 0, 0);
    addUnit(0, Infantry, 2, 3);
    openCommandMenu(3, 3, 3, 3);
    highlight(AttackItem);
    step({kKeyReturn});
    ASSERT_EQ(me().mode, TargetSelect);
    EXPECT_EQ(step(), Continue);
    EXPECT_EQ(me().mode, Battle);
    EXPECT_EQ(scratch().battleFrom, (Cell{3, 3}));
    EXPECT_EQ(scratch().battleTo, (Cell{2, 3}));
    EXPECT_EQ((Cell{me().cursorX, me().cursorY}), (Cell{2, 3}));
    EXPECT_TRUE(drawnAt(tile(kCursorTile), screenOf(2, 3)[0], screenOf(2, 3)[1]));
    EXPECT_TRUE(unit(1, 0).acted);
    // The battle is fought as the attack is carried out; the display shows it from the next frame.
    EXPECT_LT(unit(0, 1).hp, 10);
    EXPECT_EQ(game.battle.after[1], unit(0, 1).hp);
    step();
    EXPECT_EQ(game.battle.frame, 1);
}

// The cancel key goes back to the range; the CancelMove item goes back to browsing. Both put
// the unit on its start cell with the fuel it had.
TEST_F(CommandMenuTest, BothWaysBackRestoreCellAndFuel) {
    struct Case {
        bool item;
        int modeAfter;
    };
    for (const Case c : {Case{false, UnitSelected}, Case{true, Browse}}) {
        SCOPED_TRACE(c.item ? "CancelMove item" : "cancel key");
        game.units = {};
        game.scratch = TurnScratch{};
        me().mode = Browse;
        setMap({"......", ".ff...", "......"});
        addUnit(0, Scout, 0, 1);
        selectAt(0, 1);
        const Grid range = me().reachable;
        moveSelectedTo(3, 1);
        ASSERT_EQ(unit(0, 0).x, 3);
        ASSERT_LT(unit(0, 0).fuel, 80);
        const int stamp = me().lastActionTime;
        if (c.item) {
            highlight(CancelMoveItem);
            step({kKeyReturn});
        } else {
            step({kKeyEsc});
        }
        EXPECT_EQ(me().mode, c.modeAfter);
        EXPECT_EQ(unit(0, 0).x, 0);
        EXPECT_EQ(unit(0, 0).y, 1);
        EXPECT_EQ(unit(0, 0).fuel, 80);
        EXPECT_FALSE(unit(0, 0).acted);
        EXPECT_EQ(scratch().menuItems, 0);
        EXPECT_EQ(me().reachable, range);
        if (c.item)
            EXPECT_EQ(me().lastActionTime, now());
        else
            EXPECT_EQ(me().lastActionTime, stamp);
        step();
        if (!c.item) {
            // Still selected: another destination can be taken at once.
            me().cursorX = 1;
            me().cursorY = 0;
            step({kKeyReturn});
            EXPECT_EQ(me().mode, Moving);
        }
    }
}

TEST_F(CommandMenuTest, WaitMarksTheUnitAsHavingActed) {
    setPlainMap(5, 5);
    addUnit(0, Infantry, 1, 1);
    openCommandMenu(1, 1, 2, 1);
    highlight(WaitItem);
    step({kKeyReturn});
    EXPECT_EQ(me().mode, Browse);
    EXPECT_TRUE(unit(0, 0).acted);
    EXPECT_EQ(unit(0, 0).x, 2);
    EXPECT_EQ(scratch().menuItems, 0);
    // An acted unit can still be looked at but not moved again.
    step({}, 100);
    selectAt(2, 1);
    me().cursorX = 3;
    step({kKeyReturn});
    EXPECT_EQ(me().mode, UnitSelected);
}

}  // namespace
