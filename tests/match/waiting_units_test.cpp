// Units that have not acted: Tab and joypad button 4 take the cursor to the next one, and ending
// the turn with one still waiting asks first, answered in the window's dialog from the keyboard or
// a joypad.
#include "app/dialog.h"
#include "match/human_turn.h"
#include "match/match_fixture.h"

namespace {

constexpr uint32_t kPadLeft = 1u << 1;
constexpr uint32_t kPadUp = 1u << 3;
constexpr uint32_t kButton1 = 1u << 4;
constexpr uint32_t kButton2 = 1u << 5;
constexpr uint32_t kButton4 = 1u << 7;

const std::string kQuestion = "行動していないユニットがあります。ターンを終了しますか？";

class WaitingUnitsTest : public MatchTest {
public:
    void SetUp() override {
        MatchTest::SetUp();
        headless::setPadCount(1);
        // Red's headquarters and Blue's, on a map that fills the screen.
        setPlainMap(20, 15);
        setCell(0, 0, Hq0, 50);
        setCell(19, 14, Hq1, 50);
    }
    Cell cursor() { return {me().cursorX, me().cursorY}; }
    // The key or joypad button down for one frame, then up for one.
    void press(int key, uint32_t padBits = 0) {
        if (padBits != 0) {
            headless::setPad(1, padBits);
            step({}, 100);
            headless::setPad(1, 0);
        } else {
            step({key}, 100);
        }
        step({}, 100);
    }
};

// Each press goes on from the unit under the cursor to the next of the side's list that has not
// acted, round to the start; those that have acted and the enemy's are passed over.
TEST_F(WaitingUnitsTest, NextUnitCyclesThroughTheUnitsThatHaveNotActed) {
    addUnit(0, Infantry, 1, 1);
    addUnit(0, Tank, 5, 2);
    addUnit(0, Scout, 3, 4);
    addUnit(0, Engineer, 8, 6);
    addUnit(1, Infantry, 2, 1);
    unit(0, 1).acted = true;
    me().cursorX = 10;
    me().cursorY = 10;
    step({}, 100);
    const struct {
        int key;
        uint32_t pad;
        Cell to;
    } presses[] = {
        {kKeyTab, 0, {1, 1}},        // from an empty cell: the first that waits
        {kKeyTab, 0, {3, 4}},        // the tank at (5, 2) has acted
        {-1, kButton4, {8, 6}},      // the joypad's button 4 does the same
        {kKeyTab, 0, {1, 1}},        // round to the start
    };
    for (const auto& p : presses) {
        press(p.key, p.pad);
        EXPECT_EQ(cursor(), p.to);
        EXPECT_EQ(me().mode, Browse);
    }
    // With none left waiting the cursor stays.
    for (Unit& u : game.units[0]) u.acted = true;
    press(kKeyTab);
    EXPECT_EQ(cursor(), (Cell{1, 1}));
}

// A key or button bound to an action means that action only.
TEST_F(WaitingUnitsTest, ABoundTabOrButtonIsTheAction) {
    addUnit(0, Infantry, 4, 4);
    me().cursorX = 10;
    me().cursorY = 10;
    game.bindings[0].entries[FastMove] = kKeyTab;
    game.bindings[1].entries[FastMove] = static_cast<int>(kButton4);
    step({}, 100);
    press(kKeyTab);
    press(-1, kButton4);
    EXPECT_EQ(cursor(), (Cell{10, 10}));
}

// The next unit and the four directions answer to the keys and buttons they are bound to, and the
// defaults they were moved from do nothing any more.
TEST_F(WaitingUnitsTest, ReboundNextUnitAndArrowsAnswerToTheirNewKeys) {
    constexpr uint32_t kButton5 = 1u << 8;
    addUnit(0, Infantry, 4, 4);
    addUnit(0, Tank, 6, 2);
    me().cursorX = 10;
    me().cursorY = 10;
    game.bindings[0].entries[NextUnit] = kKeyN;
    game.bindings[1].entries[NextUnit] = static_cast<int>(kButton5);
    game.bindings[0].entries[Up] = kKeyW;
    game.bindings[0].entries[Left] = kKeyA;
    step({}, 100);
    press(kKeyUp);
    press(kKeyLeft);
    EXPECT_EQ(cursor(), (Cell{10, 10}));
    press(kKeyW);
    press(kKeyA);
    EXPECT_EQ(cursor(), (Cell{9, 9}));
    press(kKeyTab);
    press(-1, kButton4);
    EXPECT_EQ(cursor(), (Cell{9, 9}));
    press(kKeyN);
    EXPECT_EQ(cursor(), (Cell{4, 4}));
    press(-1, kButton5);
    EXPECT_EQ(cursor(), (Cell{6, 2}));
}

// Ending the turn: the question comes only while a unit of the side has not acted, and only with
// the setting on.
TEST_F(WaitingUnitsTest, TheEndOfTurnQuestionIsAskedOnlyWithAUnitWaiting) {
    struct Case {
        const char* what;
        bool waiting;
        int confirm;
        bool asked;
    };
    const Case cases[] = {
        {"a unit waits", true, 1, true},
        {"every unit has acted", false, 1, false},
        {"the question turned off", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.currentSide = 0;
        game.units = {};
        addUnit(0, Infantry, 4, 4);
        unit(0, 0).acted = !c.waiting;
        me().mode = Browse;
        game.settings.confirmEndTurn = c.confirm;
        headless::clearMessages();
        // Yes when it is asked; a question where none should be gets the default, No.
        if (c.asked) headless::queueMessageAnswer(sys::kIdYes);
        loopFrame({}, 100);
        loopFrame({kKeyEsc}, 100);
        ASSERT_EQ(me().mode, SystemMenu);
        loopFrame({}, 100);
        loopFrame({kKeyReturn}, 100);
        EXPECT_EQ(game.currentSide, 1);
        EXPECT_EQ(headless::messages().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(headless::messages()[0].text, kQuestion);
            EXPECT_EQ(headless::messages()[0].style, sys::kBoxYesNoDefaultNo);
        }
    }
}

struct AnswerCase {
    const char* what;
    std::vector<int> keys;        // one press a frame...
    std::vector<uint32_t> pads;   // ...or these joypad bits, one a frame
    bool ended;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class EndTurnAnswer : public WaitingUnitsTest, public ::testing::WithParamInterface<AnswerCase> {};

// The question in the window's dialog: いいえ is where the choice starts.
TEST_P(EndTurnAnswer, EndsTheTurnOnlyOnYes) {
    const AnswerCase& c = GetParam();
    headless::answerDialogsInWindow(true);
    useWindowDialogs(game.bindings);
    addUnit(0, Infantry, 4, 4);
    game.settings.confirmEndTurn = 1;
    loopFrame({}, 100);
    loopFrame({kKeyEsc}, 100);
    ASSERT_EQ(me().mode, SystemMenu);
    loopFrame({}, 100);
    // The dialog opens in the next frame; the Return that chose the item is let go in its first.
    const int first = headless::framesPresented() + 1;
    headless::atFrame(first, [] { headless::clearKeys(); });
    int frame = first + 1;
    for (int key : c.keys) headless::atFrame(frame++, [key] { headless::tapKey(key); });
    for (uint32_t bits : c.pads) headless::atFrame(frame++, [bits] { headless::tapPad(1, bits); });
    loopFrame({kKeyReturn}, 100);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, kQuestion);
    EXPECT_EQ(game.currentSide, c.ended ? 1 : 0);
    if (!c.ended) {
        // Back on the map, with the unit still to move.
        EXPECT_EQ(me().mode, Browse);
        EXPECT_FALSE(unit(0, 0).acted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndPads, EndTurnAnswer,
    ::testing::Values(AnswerCase{"Return at once: いいえ", {kKeyReturn}, {}, false},
                      AnswerCase{"Left, then Return: はい", {kKeyLeft, kKeyReturn}, {}, true},
                      AnswerCase{"Left, then Esc: いいえ", {kKeyLeft, kKeyEsc}, {}, false},
                      AnswerCase{"pad button 1 at once: いいえ", {}, {kButton1}, false},
                      AnswerCase{"pad left, then button 1: はい", {}, {kPadLeft, kButton1}, true},
                      AnswerCase{"pad up, then button 2: いいえ", {}, {kPadUp, kButton2}, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
