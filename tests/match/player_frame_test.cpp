// The frame of a side's update: every mode change of a human side with its trigger and whether
// it renews the stamp, the repeat timing of the cursor, and the modes both player types share.
#include <filesystem>
#include <functional>

#include "match/match_fixture.h"

namespace {

// Own factory (6,0), enemy factory (8,0), neutral factory (4,4), neutral city (2,2), building
// lot (3,4), headquarters of side 0 at (0,0) and of side 1 at (9,5).
const std::vector<std::string> kArena = {
    "A.....X.Y.",
    "..........",
    "..c.......",
    "..........",
    "...vx.....",
    ".........B",
};

// One row of the parameterised table. The arrange lambda brings side 0 into a starting mode. The
// test then steps one frame holding keys, ms milliseconds after the previous frame, and checks the
// mode, the update result and whether lastActionTime moved.
struct Transition {
    const char* name;
    std::function<void(MatchTest&)> arrange;  // brings side 0 into the starting mode
    std::vector<int> keys;                    // held in the tested frame (newly pressed)
    int ms;                                   // time since the previous frame
    int modeAfter;
    UpdateResult result;
    // True means lastActionTime must equal now() after the tested frame; false means it must keep
    // the value read just before that frame.
    bool stamped;
};

// Tank of side 0 at (5,2) moved to (5,3), one enemy tank below it at (5,4) or, with two, also at (6,3).
void arrangeAttack(MatchTest& t, bool twoTargets) {
    // The tank moves from (5,2) to (5,3), which borders the enemy tank at (5,4). The optional
    // second tank at (6,3) also borders (5,3), so both tanks are targets.
    t.addUnit(0, Tank, 5, 2);
    t.addUnit(1, Tank, 5, 4);
    if (twoTargets) t.addUnit(1, Tank, 6, 3);
    // The unit's cell comes first and the destination cell second, as in every call in this file.
    t.openCommandMenu(5, 2, 5, 3);
    t.highlight(AttackItem);
    t.step({kKeyReturn});
    // An ASSERT here only returns from this helper, so the test body checks HasFatalFailure once
    // arrange has run.
    ASSERT_EQ(t.me().mode, TargetSelect);
}

void arrangeSystemMenuOn(MatchTest& t, int item) {
    // Escape comes 100 ms after the previous frame. The empty frame after it runs the menu once
    // before the mode is checked and an item is highlighted, as SystemMenuTest::open also does.
    t.step({kKeyEsc}, 100);
    t.step();
    ASSERT_EQ(t.me().mode, SystemMenu);
    t.highlight(item);
}

// The infantry starts one row above the target cell and moves down onto it. For example, (9,5)
// starts it at (9,4) and ends it on side 1's headquarters.
void arrangeMenuOfInfantryAt(MatchTest& t, int toX, int toY, int item) {
    t.addUnit(0, Infantry, toX, toY - 1);
    t.openCommandMenu(toX, toY - 1, toX, toY);
    t.highlight(item);
}

// Into a battle whose first frame has been shown.
void arrangeBattle(MatchTest& t) {
    // With one target, the next empty frame goes straight to Battle without asking for a choice,
    // as TargetSelectWithOneTarget checks.
    arrangeAttack(t, false);
    t.step();  // the single target starts the battle
    ASSERT_EQ(t.me().mode, Battle);
    t.step();  // first battle frame, not skipped
    ASSERT_EQ(t.me().mode, Battle);
}

// Every case runs on kArena after a 100 ms empty frame. The two BrowseDecide…AfterStamp rows
// bracket the wait: a decide in Browse is refused 79 ms after the stamp and accepted at 80 ms.
const Transition kTransitions[] = {
    {"BrowseDecideOnOwnUnit", [](MatchTest& t) { t.addUnit(0, Infantry, 2, 2); t.me().cursorX = 2; t.me().cursorY = 2; },
     {kKeyReturn}, 100, UnitSelected, Continue, true},
    {"BrowseDecideOnEnemyUnit", [](MatchTest& t) { t.addUnit(1, Tank, 3, 3); t.me().cursorX = 3; t.me().cursorY = 3; },
     {kKeyReturn}, 100, UnitSelected, Continue, true},
    {"BrowseDecideOnOwnFactory", [](MatchTest& t) { t.me().cursorX = 6; }, {kKeyReturn}, 100, Production, Continue, true},
    {"BrowseDecideOnOwnFactoryHoldingAUnit", [](MatchTest& t) { t.addUnit(0, Tank, 6, 0); t.me().cursorX = 6; },
     {kKeyReturn}, 100, UnitSelected, Continue, true},
    {"BrowseDecideOnEnemyFactory", [](MatchTest& t) { t.me().cursorX = 8; }, {kKeyReturn}, 100, Browse, Continue, false},
    {"BrowseDecideOnNeutralFactory", [](MatchTest& t) { t.me().cursorX = 4; t.me().cursorY = 4; }, {kKeyReturn}, 100,
     Browse, Continue, false},
    {"BrowseDecide79msAfterStamp", [](MatchTest& t) { t.addUnit(0, Infantry, 0, 0); t.me().lastActionTime = t.now(); },
     {kKeyReturn}, 79, Browse, Continue, false},
    {"BrowseDecide80msAfterStamp", [](MatchTest& t) { t.addUnit(0, Infantry, 0, 0); t.me().lastActionTime = t.now(); },
     {kKeyReturn}, 80, UnitSelected, Continue, true},
    {"BrowseCancel", [](MatchTest&) {}, {kKeyEsc}, 16, SystemMenu, Continue, true},
    {"UnitSelectedCancel", [](MatchTest& t) { t.addUnit(0, Infantry, 2, 2); t.selectAt(2, 2); }, {kKeyEsc}, 16, Browse,
     Continue, false},
    {"UnitSelectedDecideOnReachableCell",
     [](MatchTest& t) { t.addUnit(0, Infantry, 2, 2); t.selectAt(2, 2); t.me().cursorX = 4; },
     {kKeyReturn}, 16, Moving, Continue, true},
    {"UnitSelectedDecideOnEnemyUnitsRange",
     [](MatchTest& t) { t.addUnit(1, Infantry, 2, 2); t.selectAt(2, 2); t.me().cursorX = 3; },
     {kKeyReturn}, 16, UnitSelected, Continue, false},
    {"UnitSelectedDecideForUnitThatActed",
     [](MatchTest& t) { t.unit(0, t.addUnit(0, Infantry, 2, 2)).acted = true; t.selectAt(2, 2); t.me().cursorX = 3; },
     {kKeyReturn}, 16, UnitSelected, Continue, false},
    {"UnitSelectedDecideOutOfRange",
     [](MatchTest& t) { t.addUnit(0, Infantry, 0, 3); t.selectAt(0, 3); t.me().cursorX = 9; },
     {kKeyReturn}, 16, UnitSelected, Continue, false},
    {"MovingWithNothingLeftToWalk",
     [](MatchTest& t) {
         t.addUnit(0, Infantry, 2, 2);
         t.selectAt(2, 2);
         t.me().cursorX = 3;
         t.step({kKeyReturn});
         // Up to ten empty frames let the unit walk. The loop stops once pathRemaining is 0, and
         // the tested frame with no keys then expects CommandMenu.
         for (int i = 0; i < 10 && t.scratch().pathRemaining > 0; ++i) t.step();
         ASSERT_EQ(t.me().mode, Moving);
     },
     {}, 16, CommandMenu, Continue, false},
    {"CommandMenuCancel", [](MatchTest& t) { arrangeMenuOfInfantryAt(t, 2, 2, WaitItem); }, {kKeyEsc}, 16, UnitSelected,
     Continue, false},
    {"CommandMenuCapture", [](MatchTest& t) { arrangeMenuOfInfantryAt(t, 2, 2, CaptureItem); }, {kKeyReturn}, 16, Browse,
     Continue, true},
    {"CommandMenuCaptureThatWins", [](MatchTest& t) { arrangeMenuOfInfantryAt(t, 9, 5, CaptureItem); }, {kKeyReturn}, 16,
     Victory, Continue, true},
    {"CommandMenuBuild",
     [](MatchTest& t) {
         // The engineer moves from (3,3) onto the building lot at (3,4) before BuildRepairItem is
         // highlighted.
         t.addUnit(0, Engineer, 3, 3);
         t.openCommandMenu(3, 3, 3, 4);
         t.highlight(BuildRepairItem);
     },
     {kKeyReturn}, 16, Browse, Continue, true},
    {"CommandMenuBuildWithTooLittleMoney",
     [](MatchTest& t) {
         t.addUnit(0, Engineer, 3, 3);
         // With funds at 599 the table expects the build to be refused: the mode stays CommandMenu
         // and the stamp stays unchanged.
         t.me().funds = 599;
         t.openCommandMenu(3, 3, 3, 4);
         t.highlight(BuildRepairItem);
     },
     {kKeyReturn}, 16, CommandMenu, Continue, false},
    {"CommandMenuAttack",
     [](MatchTest& t) {
         // This is the same layout as arrangeAttack, but here the tested frame is the decide on
         // the attack item itself. It enters TargetSelect without a stamp.
         t.addUnit(0, Tank, 5, 2);
         t.addUnit(1, Tank, 5, 4);
         t.openCommandMenu(5, 2, 5, 3);
         t.highlight(AttackItem);
     },
     {kKeyReturn}, 16, TargetSelect, Continue, false},
    {"CommandMenuWait", [](MatchTest& t) { arrangeMenuOfInfantryAt(t, 2, 2, WaitItem); }, {kKeyReturn}, 16, Browse,
     Continue, true},
    {"CommandMenuCancelMove", [](MatchTest& t) { arrangeMenuOfInfantryAt(t, 2, 2, CancelMoveItem); }, {kKeyReturn}, 16,
     Browse, Continue, true},
    {"TargetSelectWithOneTarget", [](MatchTest& t) { arrangeAttack(t, false); }, {}, 16, Battle, Continue, true},
    {"TargetSelectDecide",
     [](MatchTest& t) {
         arrangeAttack(t, true);
         // With two targets TargetSelect waits for a choice. This empty frame fills
         // scratch().targets with both tanks before the tested key.
         t.step();
         ASSERT_EQ(t.scratch().targets.size(), 2u);
     },
     {kKeyReturn}, 16, Battle, Continue, true},
    {"TargetSelectCancel",
     [](MatchTest& t) {
         arrangeAttack(t, true);
         t.step();
     },
     {kKeyEsc}, 16, CommandMenu, Continue, true},
    {"BattleEnds", [](MatchTest& t) { arrangeBattle(t); }, {kKeyReturn}, 16, Browse, Continue, false},
    {"BattleEndsWithTheEnemyHeadquartersGone",
     [](MatchTest& t) {
         // Side 1's headquarters cell at (9,5) becomes plain before the battle, so ending the
         // battle finds no enemy headquarters and enters Victory.
         t.setCell(9, 5, Plain, -1);
         arrangeBattle(t);
     },
     {kKeyReturn}, 16, Victory, Continue, false},
    {"VictoryDecide",
     [](MatchTest& t) {
         // The capture of side 1's headquarters wins. The 200 ms frame then puts the tested decide
         // well past the 150 ms wait that Victory keeps after its stamp.
         arrangeMenuOfInfantryAt(t, 9, 5, CaptureItem);
         t.step({kKeyReturn});
         t.step({}, 200);
         ASSERT_EQ(t.me().mode, Victory);
     },
     {kKeyReturn}, 16, Browse, ToTitle, true},
    {"SystemMenuEndTurn", [](MatchTest& t) { arrangeSystemMenuOn(t, EndTurnItem); }, {kKeyReturn}, 16, Browse, TurnEnded,
     true},
    {"SystemMenuClose", [](MatchTest& t) { arrangeSystemMenuOn(t, CloseItem); }, {kKeyReturn}, 16, Browse, Continue,
     true},
    {"SystemMenuCancel", [](MatchTest& t) { arrangeSystemMenuOn(t, SaveItem); }, {kKeyEsc}, 16, Browse, Continue, true},
    {"SystemMenuSave", [](MatchTest& t) { arrangeSystemMenuOn(t, SaveItem); }, {kKeyReturn}, 16, Browse, Continue, true},
    {"SystemMenuReturnToTitleAnsweredNo", [](MatchTest& t) { arrangeSystemMenuOn(t, ReturnToTitleItem); }, {kKeyReturn},
     16, Browse, Continue, true},
    {"SystemMenuReturnToTitleAnsweredYes",
     [](MatchTest& t) {
         arrangeSystemMenuOn(t, ReturnToTitleItem);
         // This queues Yes as the answer to the confirmation message, so the decide on the
         // return-to-title item yields ToTitle.
         headless::queueMessageAnswer(sys::kIdYes);
     },
     {kKeyReturn}, 16, Browse, ToTitle, true},
    {"ProductionCancel",
     [](MatchTest& t) {
         // A decide on the own factory at (6,0), 100 ms after the previous frame, opens
         // Production. The empty frame follows before the tested key, which acts on the
         // highlighted row.
         t.me().cursorX = 6;
         t.step({kKeyReturn}, 100);
         t.step();
     },
     {kKeyEsc}, 16, Browse, Continue, false},
    {"ProductionChoice",
     [](MatchTest& t) {
         t.me().cursorX = 6;
         t.step({kKeyReturn}, 100);
         t.step();
     },
     {kKeyReturn}, 16, Browse, Continue, true},
};

// Each case runs with a fresh temporary folder as the working directory, holding a gamedata folder
// so SystemMenuSave has somewhere to write.
class TransitionTest : public MatchTest, public ::testing::WithParamInterface<Transition> {
public:
    void SetUp() override {
        MatchTest::SetUp();
        // The save item writes into the working directory: give it one of its own.
        std::filesystem::create_directories(folder.path / "gamedata");
        // The old working directory is kept so TearDown can restore it before the base teardown.
        // Otherwise later tests would run in this case's folder.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        MatchTest::TearDown();
    }
    TempFolder folder;
    std::filesystem::path previous;
};

TEST_P(TransitionTest, ModeResultAndStamp) {
    const Transition& c = GetParam();
    // An empty 100 ms frame on the fresh map runs before arrange, so every case starts from a
    // frame that has already been shown.
    setMap(kArena);
    step({}, 100);
    c.arrange(*this);
    ASSERT_FALSE(HasFatalFailure());
    // The stamp is read after arrange, since arrange may renew it itself. Only a renewal in the
    // tested frame decides the check below.
    const int stampBefore = me().lastActionTime;
    const UpdateResult result = step(c.keys, c.ms);
    EXPECT_EQ(me().mode, c.modeAfter);
    EXPECT_EQ(result, c.result);
    if (c.stamped)
        EXPECT_EQ(me().lastActionTime, now());
    else
        EXPECT_EQ(me().lastActionTime, stampBefore);
}

// Each case is named by its name field, so a failure reads as
// EveryHumanTransition/TransitionTest.ModeResultAndStamp/BrowseCancel and so on.
INSTANTIATE_TEST_SUITE_P(EveryHumanTransition, TransitionTest, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

class PlayerFrameTest : public MatchTest {};

// A direction held from a press repeats once the threshold has passed, not a millisecond before.
TEST_F(PlayerFrameTest, HeldDirectionRepeatsAfter150msOr80msWithFastMove) {
    struct Case {
        bool fast;
        int threshold;
    };
    // The threshold is 150 ms for the direction alone and 80 ms when Shift is held with it.
    for (const Case c : {Case{false, 150}, Case{true, 80}}) {
        SCOPED_TRACE(c.fast ? "fast move held" : "direction alone");
        setPlainMap(20, 15);
        me().cursorX = 2;
        me().cursorY = 2;
        // A 500 ms frame with no key gives each pass a clean start, so the first held frame counts
        // as a new press.
        step({}, 500);
        const std::vector<int> keys = c.fast ? std::vector<int>{kKeyRight, kKeyShift} : std::vector<int>{kKeyRight};
        auto heldStep = [&](int ms) { step(keys, ms); };
        heldStep(16);  // newly pressed: moves at once
        EXPECT_EQ(me().cursorX, 3);
        const int pressedAt = now();
        EXPECT_EQ(me().lastActionTime, pressedAt);
        // Held one millisecond short of the threshold, nothing moves. One more millisecond reaches
        // it: without Shift, 149 ms keeps x at 3, and 150 ms moves it to 4 and stamps pressedAt +
        // 150.
        heldStep(c.threshold - 1);
        EXPECT_EQ(me().cursorX, 3);
        heldStep(1);
        EXPECT_EQ(me().cursorX, 4);
        EXPECT_EQ(me().lastActionTime, pressedAt + c.threshold);
        // The next repeat counts from the last step.
        heldStep(c.threshold - 1);
        EXPECT_EQ(me().cursorX, 4);
        heldStep(1);
        EXPECT_EQ(me().cursorX, 5);
        // Releasing the keys lets the next pass begin with a new press.
        step({}, 16);
    }
}

TEST_F(PlayerFrameTest, TapMovesOneCellAndTwoDirectionsMoveDiagonally) {
    setPlainMap(20, 15);
    me().cursorX = 5;
    me().cursorY = 5;
    step({kKeyDown});
    // Twenty empty 50 ms frames, one second in all, do not move the cursor again: a tap that is
    // released never repeats.
    for (int i = 0; i < 20; ++i) step({}, 50);
    EXPECT_EQ(me().cursorX, 5);
    EXPECT_EQ(me().cursorY, 6);
    // Left and Up pressed in one frame move both axes at once, from (5,6) to (4,5).
    step({kKeyLeft, kKeyUp});
    EXPECT_EQ(me().cursorX, 4);
    EXPECT_EQ(me().cursorY, 5);
    EXPECT_EQ(me().lastActionTime, now());
}

TEST_F(PlayerFrameTest, CursorStaysOnTheMapAndAnEdgeDoesNotStamp) {
    setPlainMap(6, 4);
    struct Case {
        int x, y;
        std::vector<int> keys;
    };
    const Case cases[] = {{0, 0, {kKeyUp, kKeyLeft}}, {5, 3, {kKeyDown, kKeyRight}}};
    for (const Case& c : cases) {
        me().cursorX = c.x;
        me().cursorY = c.y;
        // The stamp is set to now. A renewal during the five frames would then show as a later
        // value.
        me().lastActionTime = now();
        const int stamp = me().lastActionTime;
        // Five frames 200 ms apart pass either repeat threshold, yet the cursor stays in its
        // corner of the 6 x 4 map, (0,0) or (5,3).
        for (int i = 0; i < 5; ++i) step(c.keys, 200);
        EXPECT_EQ(me().cursorX, c.x);
        EXPECT_EQ(me().cursorY, c.y);
        EXPECT_EQ(me().lastActionTime, stamp);
        // The empty frame releases the keys before the other corner is tried.
        step();
    }
}

TEST_F(PlayerFrameTest, DecideInTheFrameOfACursorStepIsIgnored) {
    setPlainMap(10, 6);
    addUnit(0, Infantry, 3, 2);
    me().cursorX = 2;
    me().cursorY = 2;
    // After 500 ms without keys, the right step and the decide come in the same frame.
    step({}, 500);
    step({kKeyRight, kKeyReturn}, 16);  // steps onto the unit; the decide is dropped
    EXPECT_EQ(me().cursorX, 3);
    EXPECT_EQ(me().mode, Browse);
    step({}, 16);
    // The frames of 16 and 63 ms make 79 ms since the step, one short of the 80 ms Browse needs.
    step({kKeyReturn}, 63);  // 79 ms after the step
    EXPECT_EQ(me().mode, Browse);
    // This empty frame releases Return so the next frame is a new press. Its 1 ms, with the 0 ms
    // frame after it, reaches exactly 80 ms.
    step({}, 1);
    step({kKeyReturn}, 0);  // 80 ms after the step
    EXPECT_EQ(me().mode, UnitSelected);
}

// Pushing against the edge moves nothing and stamps nothing, so a decide still counts.
TEST_F(PlayerFrameTest, DecideWhileHoldingADirectionAgainstTheEdgeIsAccepted) {
    setPlainMap(10, 6);
    addUnit(0, Infantry, 0, 2);
    me().cursorX = 0;
    me().cursorY = 2;
    step({}, 500);
    step({kKeyLeft}, 16);
    // Left is still held but moves nothing. With no stamp since the 500 ms gap, the newly pressed
    // Return selects the unit.
    step({kKeyLeft, kKeyReturn}, 16);
    EXPECT_EQ(me().mode, UnitSelected);
}

TEST_F(PlayerFrameTest, VictoryIgnoresDecideUntil150msAfterTheStamp) {
    for (const int wait : {149, 150}) {
        SCOPED_TRACE(wait);
        setPlainMap(4, 4);
        me().mode = Victory;
        me().lastActionTime = now();
        // A 0 ms frame draws the victory text for side 0 without moving time.
        step({}, 0);
        EXPECT_TRUE(headless::shown("Redの勝利です"));
        // A decide 149 ms after the stamp gives Continue and keeps Victory. At 150 ms it gives
        // ToTitle and the mode goes back to Browse.
        const UpdateResult r = step({kKeyReturn}, wait);
        EXPECT_EQ(r, wait >= 150 ? ToTitle : Continue);
        EXPECT_EQ(me().mode, wait >= 150 ? Browse : Victory);
        step({}, 16);
    }
}

// After a winning capture the 150 ms count from the capture itself.
TEST_F(PlayerFrameTest, VictoryCountsFromTheWinningCapture) {
    setMap({"A...", "...B"});
    addUnit(0, Infantry, 3, 0);
    openCommandMenu(3, 0, 3, 1);
    highlight(CaptureItem);
    step({kKeyReturn});
    ASSERT_EQ(me().mode, Victory);
    const int capturedAt = now();
    // The frames of 100 and 49 ms make 149 ms since the capture, so the decide is ignored.
    step({}, 100);
    EXPECT_EQ(step({kKeyReturn}, 49), Continue);
    EXPECT_EQ(me().mode, Victory);
    // This 0 ms frame releases Return. The press 1 ms later lands exactly 150 ms after the
    // capture.
    step({}, 0);
    EXPECT_EQ(step({kKeyReturn}, 1), ToTitle);
    EXPECT_EQ(now() - capturedAt, 150);
}

// Red's tank on its own headquarters (durability 1) attacks; the counter-blow wrecks the
// headquarters, yet Red's own check only looks for Blue's. Blue's next battle finds Red's gone.
TEST_F(PlayerFrameTest, VictoryIsCheckedOnlyForTheSideThatFought) {
    setMap({"....", ".A..", "...B"});
    setCell(1, 1, Hq0, 1);
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    // fight attacks, lets an empty frame show the battle, ends it with Return and then steps once
    // more.
    auto fight = [&](Cell from, Cell to) {
        attack(from, to);
        step();
        step({kKeyReturn});
        step();
    };
    fight({1, 1}, {2, 1});
    EXPECT_EQ(cell(1, 1).terrain, Ruins);
    EXPECT_EQ(me().mode, Browse);
    // The side is switched directly, without an end-turn hand-over. me() follows currentSide, as
    // ProductionTest also relies on, so the next checks read Blue's mode.
    game.currentSide = 1;
    fight({2, 1}, {1, 1});
    EXPECT_EQ(me().mode, Victory);
    EXPECT_TRUE(headless::shown("Blueの勝利です"));
}

// A player of no known type, or a human in a mode with no number of its own, only ends the
// input frame: the key held now is not newly pressed in the next frame.
TEST_F(PlayerFrameTest, UnknownTypeOrModeOnlyEndsTheInputFrame) {
    struct Case {
        int type;
        int mode;
    };
    // The cases are two unknown types, Scripted + 1 and -1, each in a known mode, and two human
    // sides in modes 7 and 999.
    for (const Case c : {Case{Scripted + 1, Browse}, Case{-1, SystemMenu}, Case{Human, 7}, Case{Human, 999}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
        setPlainMap(4, 4);
        addUnit(0, Infantry, 0, 0);
        me().type = c.type;
        me().mode = c.mode;
        me().cursorX = 0;
        me().cursorY = 0;
        // Return and Right come 200 ms after the previous frame and would select or move in
        // Browse. Here the cursor and mode stay, and the result is Continue.
        EXPECT_EQ(step({kKeyReturn, kKeyRight}, 200), Continue);
        EXPECT_EQ(me().mode, c.mode);
        EXPECT_EQ(me().cursorX, 0);
        // keysPrev shows Return as held, so the end of the input frame still ran.
        EXPECT_EQ(game.inputs[0].keysPrev[kKeyReturn], 1);
        step({}, 16);
        // Clearing side 0's units lets the next case add its infantry to an empty list.
        game.units[0].clear();
    }
}

// Battle and Victory are the same for a computer side: after the battle its mode is 0 (its own
// first mode) or Victory, and it waits for a decide on its own input record.
TEST_F(PlayerFrameTest, BattleAndVictoryAreSharedByBothPlayerTypes) {
    // Every player type is tried, once with side 1's headquarters in place and once with its cell
    // turned into plain.
    for (const int type : {Human, Computer, StrongComputer, Rush, Wrecker}) {
        for (const bool headquartersLeft : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (headquartersLeft ? " headquarters left" : " won"));
            setMap({"A...", "....", "...B"});
            if (!headquartersLeft) setCell(3, 2, Plain, -1);
            game.units = {};
            addUnit(0, Tank, 1, 1);
            addUnit(1, Infantry, 2, 1);
            me().type = type;
            // attack carries out the fight at once, before any frame: the defender's hp is already
            // below 10.
            attack({1, 1}, {2, 1});
            EXPECT_LT(unit(1, 0).hp, 10);  // fought as the attack is carried out
            const int stamp = me().lastActionTime;
            step({}, 16);
            EXPECT_EQ(me().mode, Battle);
            step({kKeyReturn}, 16);
            // Whatever the type, ending the battle sets mode 0 or Victory and leaves the stamp as
            // the attack left it.
            EXPECT_EQ(me().mode, headquartersLeft ? 0 : Victory);
            EXPECT_EQ(me().lastActionTime, stamp);
            if (!headquartersLeft) {
                // This 200 ms frame shows the victory text and puts the decide past the 150 ms
                // wait.
                step({}, 200);
                EXPECT_TRUE(headless::shown("Redの勝利です"));
                EXPECT_EQ(step({kKeyReturn}, 16), ToTitle);
                EXPECT_EQ(me().mode, 0);
            }
            // Resetting to a human side in Browse lets the release frame and the next pass start
            // alike.
            me().mode = Browse;
            me().type = Human;
            step({}, 16);
        }
    }
}

// The cursor picture shows where the cursor moves freely, and not in the frame that leaves.
TEST_F(PlayerFrameTest, CursorPictureOnlyWhileTheCursorMovesFreely) {
    setPlainMap(10, 6);
    addUnit(0, Infantry, 2, 2);
    me().cursorX = 2;
    me().cursorY = 2;
    // The check looks for the cursor tile drawn at the screen position of cell (2,2), where the
    // infantry stands.
    auto cursorDrawn = [&] { return drawnAt(tile(kCursorTile), screenOf(2, 2)[0], screenOf(2, 2)[1]); };
    step({}, 100);
    EXPECT_TRUE(cursorDrawn()) << "browse";
    step({kKeyReturn}, 100);
    // The frame whose decide selects the unit draws no cursor, though the UnitSelected frame after
    // it does.
    EXPECT_FALSE(cursorDrawn()) << "the frame that selects";
    step();
    EXPECT_TRUE(cursorDrawn()) << "unit selected";
    step({kKeyEsc});
    EXPECT_FALSE(cursorDrawn()) << "the frame that cancels the selection";
    step({}, 100);
    step({kKeyReturn}, 100);
    step();
    step({kKeyReturn});  // own cell: straight to the menu
    step();
    EXPECT_FALSE(cursorDrawn()) << "moving";
    step();
    // Moving lasts for the frames the unit walks, then CommandMenu follows. Neither mode draws the
    // cursor.
    ASSERT_EQ(me().mode, CommandMenu);
    step();
    EXPECT_FALSE(cursorDrawn()) << "command menu";
}

}  // namespace
