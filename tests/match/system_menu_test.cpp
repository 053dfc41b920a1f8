// The system menu (end turn, close, save, back to the title) and what the frame loop does with
// its results: the hand-over to the other side and the way back to the title.
#include <filesystem>

#include "match/match_fixture.h"

namespace {

const std::string kConfirmText = "タイトルに戻ってよろしいでしょうか？\n(自動セーブはされません)";

class SystemMenuTest : public MatchTest {
public:
    void SetUp() override {
        MatchTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path);
        // Red headquarters and city, Blue headquarters.
        setMap({"A.C.......", "..........", "..........", "..........", "..........", ".........B"});
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        MatchTest::TearDown();
    }
    void open() {
        step({}, 100);
        step({kKeyEsc});
        ASSERT_EQ(me().mode, SystemMenu);
        step();
        ASSERT_EQ(scratch().menuItems, 15);
        ASSERT_EQ(scratch().menuCount, 4);
    }
    // Chooses the item by its rank with the arrow keys, then decides.
    UpdateResult choose(int item) {
        for (int i = 0; i < item; ++i) {
            step({kKeyDown});
            step();
        }
        return step({kKeyReturn});
    }
    void openAndEndTurnThroughTheLoop() {
        open();
        loopFrame({kKeyReturn});
    }
    TempFolder folder;
    std::filesystem::path previous;
};

TEST_F(SystemMenuTest, HighlightWraps) {
    struct Case {
        std::vector<int> keys;
        int selection;
    };
    const Case cases[] = {
        {{kKeyUp}, 3}, {{kKeyDown}, 1}, {{kKeyUp, kKeyDown}, 0}, {{kKeyDown, kKeyDown, kKeyDown, kKeyDown}, 0},
        {{kKeyUp, kKeyUp}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys");
        open();
        for (int key : c.keys) {
            step({key});
            step();
        }
        EXPECT_EQ(scratch().menuSelection, c.selection);
        step({kKeyEsc});
        ASSERT_EQ(me().mode, Browse);
    }
}

// The four pictures of the menu, on the side of the window away from the cursor.
TEST_F(SystemMenuTest, MenuColumnFollowsTheCursor) {
    for (const int cursorX : {9, 10}) {
        SCOPED_TRACE(cursorX);
        setPlainMap(20, 15);
        setCell(0, 0, Hq0, 50);
        setCell(19, 14, Hq1, 50);
        me().cursorX = cursorX;
        open();
        const int x = cursorX > 9 ? 90 : 540;
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(drawnAt(tile(kMenuTile + i), x, 40 + 32 * i)) << i;
        step({kKeyEsc});
    }
}

// Close and cancel both go back to browsing with the highlight cleared.
TEST_F(SystemMenuTest, CloseAndCancelReopenOnEndTurn) {
    for (const bool byItem : {true, false}) {
        SCOPED_TRACE(byItem ? "Close" : "cancel key");
        open();
        step({kKeyDown});
        step();
        ASSERT_EQ(scratch().menuSelection, CloseItem);
        UpdateResult r = byItem ? step({kKeyReturn}) : step({kKeyEsc});
        EXPECT_EQ(r, Continue);
        EXPECT_EQ(me().mode, Browse);
        EXPECT_EQ(scratch().menuItems, 0);
        EXPECT_EQ(scratch().menuSelection, 0);
        EXPECT_EQ(me().lastActionTime, now());
        open();
        EXPECT_EQ(scratch().menuSelection, 0);
        step({kKeyEsc});
    }
}

// The turn ends in the frame of the choice, already back in Browse, and that frame's keys are
// not remembered as the previous frame's.
TEST_F(SystemMenuTest, EndTurnReturnsTurnEndedInTheSameFrame) {
    addUnit(0, Infantry, 3, 3);
    unit(0, 0).acted = true;
    open();
    const auto keysBefore = game.inputs[0].keysPrev;
    EXPECT_EQ(step({kKeyReturn}), TurnEnded);
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ(me().lastActionTime, now());
    EXPECT_EQ(scratch().menuItems, 0);
    EXPECT_EQ(game.inputs[0].keysPrev, keysBefore);
    EXPECT_TRUE(unit(0, 0).acted);  // the hand-over clears it, not the menu
}

// Red to Blue: Red's units may act again, nobody is paid, Blue's input starts afresh. Blue to
// Red: the round's income is paid first, then Red's units on own ground are serviced.
TEST_F(SystemMenuTest, HandOverBetweenTheSides) {
    addUnit(0, Infantry, 2, 0);  // on Red's city
    addUnit(1, Infantry, 5, 5);
    unit(0, 0).acted = true;
    unit(0, 0).fuel = 10;
    unit(1, 0).acted = true;
    openAndEndTurnThroughTheLoop();
    EXPECT_EQ(game.currentSide, 1);
    EXPECT_FALSE(unit(0, 0).acted);
    EXPECT_TRUE(unit(1, 0).acted);
    EXPECT_EQ(game.players[0].funds, 10000);
    EXPECT_EQ(game.players[1].funds, 10000);
    EXPECT_EQ(unit(0, 0).fuel, 10);
    EXPECT_EQ(game.inputs[1].keysPrev[kKeyReturn], 1);  // reset: everything counts as held

    loopFrame();
    openAndEndTurnThroughTheLoop();
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_FALSE(unit(1, 0).acted);
    // Red: headquarters 50 x 10 and city 30 x 10, less 1000 / 100 for the infantry's supplies.
    EXPECT_EQ(game.players[0].funds, 10000 + 500 + 300 - 10);
    EXPECT_EQ(game.players[1].funds, 10000 + 500);
    EXPECT_EQ(unit(0, 0).fuel, 99);
}

// The decide that ended Red's turn, still held, does nothing in Blue's turn until it is
// released and pressed again.
TEST_F(SystemMenuTest, KeyThatEndedTheTurnDoesNotActForTheNextSide) {
    addUnit(1, Infantry, 0, 0);
    game.players[1].cursorX = 0;
    game.players[1].cursorY = 0;
    openAndEndTurnThroughTheLoop();
    ASSERT_EQ(game.currentSide, 1);
    for (int i = 0; i < 10; ++i) loopFrame({kKeyReturn}, 100);
    EXPECT_EQ(game.players[1].mode, Browse);
    loopFrame({}, 100);
    loopFrame({kKeyReturn}, 100);
    EXPECT_EQ(game.players[1].mode, UnitSelected);
}

TEST_F(SystemMenuTest, ReturnToTitleAnsweredNoKeepsTheMatch) {
    addUnit(0, Infantry, 3, 3);
    open();
    headless::clearMessages();
    for (int i = 0; i < ReturnToTitleItem; ++i) {
        loopFrame({kKeyDown});
        loopFrame();
    }
    headless::queueMessageAnswer(sys::kIdNo);
    loopFrame({kKeyReturn});
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, kConfirmText);
    EXPECT_EQ(headless::messages()[0].caption, "確認");
    EXPECT_EQ(headless::messages()[0].style, 0x104);
    EXPECT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ(game.units[0].size(), 1u);
}

TEST_F(SystemMenuTest, ReturnToTitleAnsweredYesGoesToTheTitle) {
    addUnit(0, Infantry, 3, 3);
    game.currentSide = 1;
    open();
    loopFrame({kKeyUp});  // from EndTurn round to the last item
    loopFrame();
    ASSERT_EQ(scratch().menuSelection, ReturnToTitleItem);
    headless::clearMessages();
    headless::queueMessageAnswer(sys::kIdYes);
    loopFrame({kKeyReturn});
    EXPECT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.currentSide, 0);
    for (const PlayerInput& in : game.inputs) EXPECT_EQ(in.keysPrev[kKeyReturn], 1);
    // Nothing of the match is thrown away until the title's next choice.
    EXPECT_EQ(game.units[0].size(), 1u);
    EXPECT_EQ(game.map.size(), 6u);
    loopFrame();
    EXPECT_TRUE(headless::shown("ゲームスタート"));
}

TEST_F(SystemMenuTest, SaveWritesTheFileOrReportsOnce) {
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "gamedata present" : "no gamedata folder");
        std::filesystem::remove_all(folder.path / "gamedata");
        if (folderExists) std::filesystem::create_directories(folder.path / "gamedata");
        open();
        headless::clearMessages();
        EXPECT_EQ(choose(SaveItem), Continue);
        EXPECT_EQ(me().mode, Browse);
        EXPECT_EQ(std::filesystem::exists(folder.path / "gamedata" / "savedata.vmk"), folderExists);
        if (folderExists) {
            EXPECT_TRUE(headless::messages().empty());
        } else {
            ASSERT_EQ(headless::messages().size(), 1u);
            EXPECT_EQ(headless::messages()[0].text, "セーブに失敗しました");
            EXPECT_EQ(headless::messages()[0].caption, "エラー");
        }
        step();
    }
}

}  // namespace
