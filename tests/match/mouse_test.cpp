// The mouse in a person's turn, through the real frame loop on the headless kit: the pointer
// takes the cursor, a left click is Decide on its cell, a right click is Cancel, the wheel and a
// drag move the view; keys and a still mouse leave each other alone; the computer ignores it.
#include <string>
#include <vector>

#include "data/sounds.h"
#include "data/view_layout.h"
#include "match/match_fixture.h"

namespace {

class MouseTest : public MatchTest {
public:
    void SetUp() override {
        MatchTest::SetUp();
        loadSounds(std::string(VORTMARK_SOURCE_DIR) + "/game");
        headless::clearSounds();
    }
    // The middle of a cell's pixels with the view at the map's corner.
    static int px(int cell) { return cell * kTile + 16; }
    void frame(int ms = 16) { ASSERT_TRUE(loopFrame({}, ms)); }
    // The first frames, with the music and the turn's sound they start.
    void begin() {
        frame(100);
        headless::clearSounds();
    }
    // A click takes two frames: its press, then its release.
    void click(int x, int y, uint32_t button = in::kMouseLeft) {
        headless::click(x, y, button);
        frame();
        frame();
    }
    void clickCell(int x, int y) { click(px(x), px(y)); }
    static std::vector<std::string> heard() {
        std::vector<std::string> names;
        for (const headless::SoundPlayed& s : headless::sounds()) names.push_back(s.name);
        return names;
    }
    Cell cursor() { return {me().cursorX, me().cursorY}; }
    Cell view() const { return {game.mapView.viewX, game.mapView.viewY}; }
};

TEST_F(MouseTest, AMovedPointerTakesTheCursorAndAStillOneLeavesItToTheKeys) {
    setPlainMap(20, 15);
    begin();
    headless::movePointer(px(5), px(3));
    frame();
    EXPECT_EQ(cursor(), (Cell{5, 3}));
    EXPECT_EQ(heard(), std::vector<std::string>{"cursor"});
    EXPECT_TRUE(headless::pointerShown());

    ASSERT_TRUE(loopFrame({kKeyRight}));
    frame();
    EXPECT_EQ(cursor(), (Cell{6, 3}));
    EXPECT_FALSE(headless::pointerShown()) << "the pointer stays in sight while the keys steer";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(cursor(), (Cell{6, 3})) << "a mouse that has not moved pulled the cursor back";
    // The window changes size under the still pointer: the picture moves, the mouse does not.
    headless::shiftPointer(px(9), px(9));
    frame();
    EXPECT_EQ(cursor(), (Cell{6, 3}));
    EXPECT_FALSE(headless::pointerShown());

    headless::movePointer(px(2), px(8));
    frame();
    EXPECT_EQ(cursor(), (Cell{2, 8}));
    EXPECT_TRUE(headless::pointerShown());
}

TEST_F(MouseTest, AClickOnAFactoryOpensTheListAndAClickOnARowBuysIt) {
    setMap({"A.........", "..........", "..........", "..........", "....X.....", ".........B"});
    begin();
    clickCell(4, 4);
    ASSERT_EQ(me().mode, Production);
    // Moving onto the scout's row highlights it; a click on the engineer's buys the engineer.
    headless::movePointer(300, 64 + 32 * Scout + 16);
    frame();
    EXPECT_EQ(scratch().productionSelection, Scout);
    EXPECT_EQ(me().mode, Production);
    click(300, 64 + 32 * Engineer + 16);
    EXPECT_EQ(me().mode, Browse);
    ASSERT_EQ(game.units[0].size(), 1u);
    EXPECT_EQ(unit(0, 0).type, Engineer);
    EXPECT_EQ(unit(0, 0).x, 4);
    EXPECT_EQ(unit(0, 0).y, 4);
    EXPECT_TRUE(unit(0, 0).acted);
    EXPECT_EQ(me().funds, 10000 - 1500);
    EXPECT_EQ(heard(), (std::vector<std::string>{"decide", "menu", "purchase"}));
}

// A click does what Decide does on its cell: the same mode, choice, stamp, units and sounds as
// the cursor put there and Return pressed.
struct DecideCase {
    const char* what;
    bool selectFirst;  // the red infantry at (3,3) is selected before the decide
    Cell cell;
};

void PrintTo(const DecideCase& c, std::ostream* os) { *os << c.what; }

class ClickIsDecide : public MouseTest, public ::testing::WithParamInterface<DecideCase> {
public:
    struct Outcome {
        int mode;
        int selSide;
        int selIndex;
        int stamp;
        Cell cursor;
        std::vector<Cell> unitCells;
        std::vector<std::string> sounds;
    };
    Outcome play(bool byMouse) {
        setPlainMap(20, 15);
        for (auto& list : game.units) list.clear();
        addUnit(0, Infantry, 3, 3);
        addUnit(1, Tank, 8, 3);
        game.players[0].mode = Browse;
        game.scratch = TurnScratch{};
        headless::setTicks(200000);
        me().lastActionTime = 200000;
        me().cursorX = 0;
        me().cursorY = 0;
        frame(100);
        if (GetParam().selectFirst) {
            me().cursorX = 3;
            me().cursorY = 3;
            EXPECT_TRUE(loopFrame({kKeyReturn}, 100));
            frame(100);
            EXPECT_EQ(me().mode, UnitSelected);
        }
        headless::clearSounds();
        const Cell c = GetParam().cell;
        if (byMouse) {
            clickCell(c[0], c[1]);
        } else {
            me().cursorX = c[0];
            me().cursorY = c[1];
            EXPECT_TRUE(loopFrame({kKeyReturn}));
            frame();
        }
        Outcome o{me().mode, me().selSide, me().selIndex, me().lastActionTime, cursor(), {}, heard()};
        for (const auto& list : game.units)
            for (const Unit& u : list) o.unitCells.push_back({u.x, u.y});
        return o;
    }
};

TEST_P(ClickIsDecide, TheSameAsTheCursorThereAndReturn) {
    const Outcome keys = play(false);
    const Outcome mouse = play(true);
    EXPECT_EQ(mouse.mode, keys.mode);
    EXPECT_EQ(mouse.selSide, keys.selSide);
    EXPECT_EQ(mouse.selIndex, keys.selIndex);
    EXPECT_EQ(mouse.stamp, keys.stamp);
    EXPECT_EQ(mouse.cursor, keys.cursor);
    EXPECT_EQ(mouse.unitCells, keys.unitCells);
    EXPECT_EQ(mouse.sounds, keys.sounds);
    EXPECT_FALSE(keys.sounds.empty());
}

INSTANTIATE_TEST_SUITE_P(Cells, ClickIsDecide,
                         ::testing::Values(DecideCase{"an own unit is selected", false, {3, 3}},
                                           DecideCase{"an enemy unit shows its threat", false, {8, 3}},
                                           DecideCase{"an empty plain is refused", false, {12, 10}},
                                           DecideCase{"a destination in reach starts the walk", true, {5, 4}},
                                           DecideCase{"a cell out of reach is refused", true, {15, 12}},
                                           DecideCase{"its own cell: it stays and acts there", true, {3, 3}}));

TEST_F(MouseTest, ARightClickCancelsASelectionThenOpensTheSystemMenuButARightDragDoesNot) {
    setPlainMap(20, 15);
    addUnit(0, Infantry, 3, 3);
    begin();
    clickCell(3, 3);
    ASSERT_EQ(me().mode, UnitSelected);
    headless::movePointer(px(10), px(10));
    frame();
    headless::clearSounds();
    click(px(10), px(10), in::kMouseRight);
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ(heard(), (std::vector<std::string>{"cancel"}));

    headless::movePointer(px(10), px(10));
    headless::pressButton(in::kMouseRight, px(10), px(10));
    frame();
    headless::movePointer(px(12), px(10));
    frame();
    headless::releaseButton(in::kMouseRight, px(12), px(10));
    frame();
    EXPECT_EQ(me().mode, Browse) << "a drag is no click";

    click(px(12), px(10), in::kMouseRight);
    EXPECT_EQ(me().mode, SystemMenu);
}

TEST_F(MouseTest, OfTwoTargetsThePointerChoosesOneAndAClickAttacksItAndNoOtherCell) {
    setPlainMap(20, 15);
    addUnit(0, Tank, 5, 5);
    addUnit(1, Infantry, 6, 5);
    addUnit(1, Infantry, 5, 6);
    begin();
    openCommandMenu(5, 5, 5, 5);
    highlight(AttackItem);
    ASSERT_TRUE(loopFrame({kKeyReturn}));
    frame();
    ASSERT_EQ(me().mode, TargetSelect);
    ASSERT_EQ(scratch().targets.size(), 2u);
    const int other = scratch().targetIndex == 0 ? 1 : 0;
    const Cell wanted = scratch().targets[static_cast<size_t>(other)];

    headless::movePointer(px(wanted[0]), px(wanted[1]));
    frame();
    EXPECT_EQ(scratch().targetIndex, other) << "the pointer moved onto a target chooses it";
    headless::clearSounds();
    clickCell(9, 9);
    EXPECT_EQ(me().mode, TargetSelect) << "a click beside the targets attacks nothing";
    EXPECT_EQ(heard(), std::vector<std::string>{"refused"});
    const Cell first = scratch().targets[static_cast<size_t>(1 - other)];
    clickCell(first[0], first[1]);
    EXPECT_EQ(me().mode, Battle);
    EXPECT_EQ(scratch().battleTo, first) << "the target clicked is the one attacked";
}

TEST_F(MouseTest, TheWheelAndADragMoveTheViewNeverPastTheMapsEdges) {
    setPlainMap(40, 30);
    frame(100);
    headless::movePointer(px(5), px(5));
    frame();
    headless::turnWheel(0, -1);
    frame();
    EXPECT_EQ(view(), (Cell{0, 2}));
    EXPECT_EQ(cursor(), (Cell{5, 7})) << "the cursor stays under the pointer";
    headless::turnWheel(0, -20);
    frame();
    EXPECT_EQ(view(), (Cell{0, 15}));
    EXPECT_EQ(cursor(), (Cell{5, 20}));
    // With Shift the wheel goes sideways.
    headless::turnWheel(0, -30);
    ASSERT_TRUE(loopFrame({kKeyShift}));
    EXPECT_EQ(view(), (Cell{20, 15}));
    // A right drag pulls the map along: the pointer 3 cells right and 2 down shows what lay
    // left of and above the view.
    headless::pressButton(in::kMouseRight, 320, 240);
    frame();
    headless::movePointer(320 + 3 * kTile, 240 + 2 * kTile);
    frame();
    EXPECT_EQ(view(), (Cell{17, 13}));
    headless::movePointer(320 + 30 * kTile, 240 + 30 * kTile);
    frame();
    EXPECT_EQ(view(), (Cell{0, 0}));
    headless::releaseButton(in::kMouseRight, 320 + 30 * kTile, 240 + 30 * kTile);
    frame();
    EXPECT_EQ(me().mode, Browse);
    // The middle button drags as well, the other way as far as the far corner.
    headless::movePointer(600, 440);
    headless::pressButton(in::kMouseMiddle, 600, 440);
    frame();
    headless::movePointer(0, 0);
    frame();
    headless::releaseButton(in::kMouseMiddle, 0, 0);
    frame();
    EXPECT_EQ(view(), (Cell{18, 13}));
    // A step of the keys afterwards moves the cursor and leaves the view where the mouse put it.
    const Cell before = cursor();
    ASSERT_TRUE(loopFrame({kKeyRight}));
    frame();
    EXPECT_EQ(cursor(), (Cell{before[0] + 1, before[1]}));
    EXPECT_EQ(view(), (Cell{18, 13}));
}

TEST_F(MouseTest, TheViewStaysWhileAMenuIsOpenAndOnAMapThatFitsTheScreen) {
    setPlainMap(20, 15);
    frame(100);
    headless::movePointer(px(5), px(5));
    headless::turnWheel(0, -3);
    frame();
    EXPECT_EQ(view(), (Cell{0, 0}));

    setPlainMap(40, 30);
    addUnit(0, Infantry, 3, 3);
    me().cursorX = 3;
    me().cursorY = 3;
    frame(100);
    ASSERT_TRUE(loopFrame({kKeyReturn}, 100));
    frame();
    me().cursorX = 4;
    ASSERT_TRUE(loopFrame({kKeyReturn}));
    for (int i = 0; i < 100 && me().mode == Moving; ++i) frame();
    ASSERT_EQ(me().mode, CommandMenu);
    headless::turnWheel(0, -3);
    frame();
    EXPECT_EQ(view(), (Cell{0, 0}));
    EXPECT_EQ(me().mode, CommandMenu);
}

// The panels over the map only show things: a click meant for a cell under one reaches it.
struct UnderPanelCase {
    const char* what;
    Cell unitCell;
};

void PrintTo(const UnderPanelCase& c, std::ostream* os) { *os << c.what; }

class UnderAPanel : public MouseTest, public ::testing::WithParamInterface<UnderPanelCase> {};

TEST_P(UnderAPanel, AClickReachesTheCellBelow) {
    setPlainMap(20, 15);
    const Cell c = GetParam().unitCell;
    addUnit(0, Infantry, c[0], c[1]);
    me().cursorX = 1;
    me().cursorY = 7;
    frame(100);
    // With the cursor on the left both panels stand on the right: over the unit's cell.
    const uint32_t beforePanels = headless::pixel(px(c[0]), px(c[1]));
    EXPECT_NE(beforePanels, tileColour(kUnitTile + 2 * Infantry)) << "no panel covers the unit";
    clickCell(c[0], c[1]);
    EXPECT_EQ(me().mode, UnitSelected);
    EXPECT_EQ(me().selSide, 0);
    EXPECT_EQ(me().selIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Panels, UnderAPanel,
                         ::testing::Values(UnderPanelCase{"the cell panel", {18, 13}},
                                           UnderPanelCase{"the status strip", {15, 0}}));

TEST_F(MouseTest, TheComputersTurnIgnoresTheMouse) {
    // The computer plays the same turn with the mouse busy all along as without it, and nothing
    // done with the mouse meanwhile reaches the person's turn after it.
    auto playTurn = [&](bool mouseBusy) {
        setMap({"A.X.......", "..........", "..........", "..........", "..........", ".......Y.B"});
        for (auto& list : game.units) list.clear();
        game.scratch = TurnScratch{};
        game.pace = ComputerPace{};
        game.mapView = MapView{};
        for (Player& p : game.players) {
            p.mode = 0;
            p.funds = 10000;
            p.cursorX = 0;
            p.cursorY = 0;
        }
        game.players[1].type = Computer;
        game.currentSide = 1;
        headless::setTicks(300000);
        for (int i = 0; i < 600 && game.currentSide == 1; ++i) {
            if (mouseBusy && i % 4 == 0) headless::click(px(7), px(5), i % 8 == 0 ? in::kMouseLeft : in::kMouseRight);
            if (mouseBusy && i % 4 == 2) headless::turnWheel(0, -1);
            frame();
        }
        EXPECT_EQ(game.currentSide, 0);
        frame(100);
        frame(100);
        return game.units;
    };
    const UnitLists quiet = playTurn(false);
    const UnitLists busy = playTurn(true);
    ASSERT_EQ(busy[1].size(), quiet[1].size());
    ASSERT_FALSE(busy[1].empty()) << "the computer bought nothing";
    for (size_t i = 0; i < busy[1].size(); ++i) {
        EXPECT_EQ(busy[1][i].x, quiet[1][i].x);
        EXPECT_EQ(busy[1][i].y, quiet[1][i].y);
        EXPECT_EQ(busy[1][i].type, quiet[1][i].type);
    }
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ(cursor(), (Cell{0, 0}));
}

}  // namespace
