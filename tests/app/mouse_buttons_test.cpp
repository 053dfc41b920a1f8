// The mouse's buttons of a person's turn and the box of a resting pointer: the next unit, the end
// of the turn (asked first while units wait), and what a cell holds shown beside a still pointer.
#include "match/match_fixture.h"
#include "match/mouse_buttons.h"

namespace {

class MouseButtonsTest : public MatchTest {
public:
    // The centre of a button of the bar as a person's own turn shows it now.
    Cell buttonCentre(MatchButton which) {
        in::Mouse mouse;
        mouse.inUse = true;
        const int bottom = buttonBarBottom(game.units, {me().cursorX, me().cursorY}, game.mapView.placement());
        for (const ButtonPlace& b : matchButtons(me(), true, mouse, bottom))
            if (b.button == which) return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
        ADD_FAILURE() << "no such button";
        return {0, 0};
    }
    void clickButton(MatchButton which) {
        const Cell at = buttonCentre(which);
        headless::movePointer(at[0], at[1]);
        loopFrame();
        headless::click(at[0], at[1], in::kMouseLeft);
        loopFrame();
        loopFrame();
    }
};

TEST_F(MouseButtonsTest, NextUnitAndEndTurnAnswerTheirButtons) {
    setPlainMap(20, 15);
    addUnit(0, Infantry, 3, 3);
    addUnit(0, Tank, 8, 4);
    me().mode = Browse;
    me().cursorX = 3;
    me().cursorY = 3;
    loopFrame({}, 400);
    clickButton(MatchButton::NextUnit);
    EXPECT_EQ(me().cursorX, 8);
    EXPECT_EQ(me().cursorY, 4);
    EXPECT_EQ(me().mode, Browse);

    // Units wait: the question first; no keeps the turn, yes ends it.
    headless::queueMessageAnswer(sys::kIdNo);
    clickButton(MatchButton::EndTurn);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(me().mode, Browse);
    headless::queueMessageAnswer(sys::kIdYes);
    clickButton(MatchButton::EndTurn);
    EXPECT_EQ(game.currentSide, 1);
}

TEST_F(MouseButtonsTest, ARestingPointerShowsWhatTheCellHoldsBesideIt) {
    setPlainMap(20, 15);
    addUnit(0, Infantry, 5, 5);
    me().mode = Browse;
    loopFrame({}, 400);
    const int x = 5 * 32 + 10;
    const int y = 5 * 32 + 12;
    headless::movePointer(x, y);
    loopFrame();
    loopFrame({}, 100);
    EXPECT_FALSE(headless::shown("攻撃40　防御30　HP10"));
    loopFrame({}, 300);
    loopFrame({}, 300);
    EXPECT_TRUE(headless::shown("平地　防御0　耐久--"));
    EXPECT_TRUE(headless::shown("歩兵（Red）"));
    EXPECT_TRUE(headless::shown("攻撃40　防御30　HP10"));
    // A move takes it away until the pointer rests again.
    headless::movePointer(x + 40, y);
    loopFrame();
    EXPECT_FALSE(headless::shown("歩兵（Red）"));
}

}  // namespace
