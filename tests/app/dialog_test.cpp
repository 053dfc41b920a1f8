// The dialogs drawn in the window, answered with scripted keys and joypads on the headless kit.
#include "app/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/key_bindings.h"
#include "data/sounds.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// Bit masks of one joypad's state as tapPad takes them; under the default bindings button 1
// decides on the first pad, and the answer test moves the second pad's Decide to button 4.
constexpr uint32_t kPadDown = 1u << 0;
constexpr uint32_t kPadLeft = 1u << 1;
constexpr uint32_t kPadUp = 1u << 3;
constexpr uint32_t kButton1 = 1u << 4;
constexpr uint32_t kButton2 = 1u << 5;
constexpr uint32_t kButton4 = 1u << 7;

// The question has two lines split at the newline, and the drawing test expects each line to be
// shown as its own text.
const std::string kQuestion = "タイトルに戻ってよろしいでしょうか？\n(自動セーブはされません)";

// One press of the player: a key, or bits of a joypad (1 or 2).
struct Press {
    // A key of -1 and a pad of 0 mean none, so ask taps only the part that is set.
    int key = -1;
    int pad = 0;
    uint32_t bits = 0;
};

Press key(int code) { return {code, 0, 0}; }
Press pad(int index, uint32_t bits) { return {-1, index, bits}; }

class DialogTest : public ::testing::Test {
protected:
    // Two pads let pad(2, …) presses arrive; answering in the window makes messageBox draw frames
    // and read input, unlike the queued answers used before this call (see the last test).
    void SetUp() override {
        headless::use();
        headless::setPadCount(2);
        headless::answerDialogsInWindow(true);
        ASSERT_EQ(sys::init(), 0);
        setDefaultBindings(inputs, bindings);
        // The answer test edits bindings after this call and expects the dialog to obey the edit,
        // so the dialog must read the table when it runs.
        useWindowDialogs(bindings);
    }
    void TearDown() override { sys::end(); }

    // The presses arrive one per frame from the dialog's second frame on; a dialog still open
    // long after them is closed with the window, so a fault fails instead of hanging.
    int ask(int style, const std::vector<Press>& presses) {
        // Example: with 0 frames presented and two presses, taps fall on frames 1 and 2 and the
        // safety close on frame 53.
        const int first = headless::framesPresented() + 1;
        for (size_t i = 0; i < presses.size(); ++i) {
            const Press p = presses[i];
            headless::atFrame(first + static_cast<int>(i), [p] {
                if (p.key >= 0) headless::tapKey(p.key);
                if (p.pad > 0) headless::tapPad(p.pad, p.bits);
            });
        }
        headless::atFrame(first + static_cast<int>(presses.size()) + 50, [] { headless::requestClose(); });
        // The OK style gets the error text and caption; any other style gets the question.
        return sys::messageBox(style == sys::kBoxOk ? "セーブに失敗しました" : kQuestion,
                               style == sys::kBoxOk ? "エラー" : "確認", style);
    }

    std::array<PlayerInput, 2> inputs;
    BindingTable bindings{};
};

struct AnswerCase {
    const char* what;
    int style;
    std::vector<Press> presses;
    int answer;
};

// Lets gtest name each parameter by its what text in test names and failures.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class DialogAnswer : public DialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswer, GivesTheAnswerOfThePresses) {
    const AnswerCase& c = GetParam();
    // Decide on Z and the second pad's Decide on button 4: bindings are the player's own.
    bindings[0].entries[Decide] = kKeyZ;
    // The table holds ints while pad bits are uint32_t, hence the cast.
    bindings[2].entries[Decide] = static_cast<int>(kButton4);
    EXPECT_EQ(ask(c.style, c.presses), c.answer);
    // Any answer that only came from the safety close would push the count well past 40.
    EXPECT_LT(headless::framesPresented(), 40) << "answered long before the safety close";
}

constexpr int kYesNo = sys::kBoxYesNoDefaultNo;

// The highlight starts on いいえ: Left or Up moves it to はい, Right or Down moves it back, Cancel
// answers いいえ from either place, and an OK box answers OK to any key or button.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAnswer,
    ::testing::Values(
        AnswerCase{"Return at once is いいえ", kYesNo, {key(kKeyReturn)}, sys::kIdNo},
        AnswerCase{"Left then Return is はい", kYesNo, {key(kKeyLeft), key(kKeyReturn)}, sys::kIdYes},
        AnswerCase{"Up then the bound Decide is はい", kYesNo, {key(kKeyUp), key(kKeyZ)}, sys::kIdYes},
        AnswerCase{"Left, Right, Return is いいえ", kYesNo, {key(kKeyLeft), key(kKeyRight), key(kKeyReturn)},
                   sys::kIdNo},
        AnswerCase{"Left, Down, Return is いいえ", kYesNo, {key(kKeyLeft), key(kKeyDown), key(kKeyReturn)},
                   sys::kIdNo},
        AnswerCase{"Cancel on はい is いいえ", kYesNo, {key(kKeyLeft), key(kKeyEsc)}, sys::kIdNo},
        AnswerCase{"first pad: left, button 1", kYesNo, {pad(1, kPadLeft), pad(1, kButton1)}, sys::kIdYes},
        AnswerCase{"second pad: up, its own Decide", kYesNo, {pad(2, kPadUp), pad(2, kButton4)}, sys::kIdYes},
        AnswerCase{"second pad: button 1 is not its Decide", kYesNo,
                   {pad(2, kPadUp), pad(2, kButton1), key(kKeyReturn)}, sys::kIdYes},
        AnswerCase{"first pad: up, down, button 1", kYesNo, {pad(1, kPadUp), pad(1, kPadDown), pad(1, kButton1)},
                   sys::kIdNo},
        AnswerCase{"second pad's Cancel", kYesNo, {pad(2, kPadUp), pad(2, kButton2)}, sys::kIdNo},
        AnswerCase{"OK box: Return", sys::kBoxOk, {key(kKeyReturn)}, sys::kIdOk},
        AnswerCase{"OK box: Esc", sys::kBoxOk, {key(kKeyEsc)}, sys::kIdOk},
        AnswerCase{"OK box: a joypad button", sys::kBoxOk, {pad(2, kButton2)}, sys::kIdOk}));

TEST_F(DialogTest, DrawsTheTextOverTheDimmedFrameWithTheHighlightOnNo) {
    // Fills the frame with grey 200 so that half-dimming can be read as about 100 behind the box.
    gfx::rect(0, 0, 640, 480, gfx::color(200, 200, 200));
    int seenFrames = 0;
    uint32_t behind = 0;
    uint32_t yesBar = 0;
    uint32_t noBar = 0;
    // Looks at the frame the dialog has drawn, before the press that answers it.
    headless::atFrame(headless::framesPresented() + 1, [&] {
        ++seenFrames;
        EXPECT_TRUE(headless::shown("タイトルに戻ってよろしいでしょうか？"));
        EXPECT_TRUE(headless::shown("(自動セーブはされません)"));
        EXPECT_TRUE(headless::shown("確認"));
        for (const headless::TextShown& t : headless::texts()) {
            // Samples two pixels left of each button label and eight below its top, inside where a
            // highlight bar would lie.
            if (t.text == "はい") yesBar = headless::pixel(t.x - 2, t.y + 8);
            if (t.text == "いいえ") noBar = headless::pixel(t.x - 2, t.y + 8);
        }
        behind = headless::pixel(5, 5);
        headless::tapKey(kKeyEsc);
    });
    EXPECT_EQ(sys::messageBox(kQuestion, "確認", sys::kBoxYesNoDefaultNo), sys::kIdNo);
    ASSERT_EQ(seenFrames, 1);
    EXPECT_NEAR(static_cast<int>(behind & 0xFF), 100, 1) << "the frame behind is dimmed by half";
    // The brighter low byte marks the bar, and only the low byte is compared.
    EXPECT_GT(noBar & 0xFF, yesBar & 0xFF) << "the bar lies under いいえ";
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].caption, "確認");
}

TEST_F(DialogTest, AReturnStillHeldWhenTheBoxOpensDoesNotAnswerIt) {
    // Left and Return are already down as the box opens; Return is released at first+5 and tapped
    // at first+6, so answering exactly on frame first+6 with いいえ shows that neither held key
    // counted.
    headless::setKey(kKeyLeft, true);
    headless::setKey(kKeyReturn, true);
    const int first = headless::framesPresented() + 1;
    headless::atFrame(first + 5, [] { headless::clearKeys(); });
    headless::atFrame(first + 6, [] { headless::tapKey(kKeyReturn); });
    headless::atFrame(first + 50, [] { headless::requestClose(); });
    EXPECT_EQ(sys::messageBox(kQuestion, "確認", sys::kBoxYesNoDefaultNo), sys::kIdNo);
    EXPECT_EQ(headless::framesPresented(), first + 6);
}

// A step between はい and いいえ is heard, and so is the answer; a press that changes nothing
// (Left on はい) is not.
TEST_F(DialogTest, StepsAndTheAnswerAreHeard) {
    // Sounds must be loaded for them to be recorded by name.
    loadSounds(std::string(VORTMARK_SOURCE_DIR) + "/game");
    const struct {
        std::vector<Press> presses;
        std::vector<std::string> heard;
    } cases[] = {
        {{key(kKeyLeft), key(kKeyLeft), key(kKeyRight), key(kKeyReturn)}, {"menu", "menu", "decide"}},
        {{key(kKeyLeft), key(kKeyEsc)}, {"menu", "cancel"}},
    };
    for (const auto& c : cases) {
        headless::clearSounds();
        ask(kYesNo, c.presses);
        std::vector<std::string> heard;
        for (const headless::SoundPlayed& s : headless::sounds()) heard.push_back(s.name);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(DialogTest, ClosingTheWindowAnswersTheDefault) {
    // Only Left is pressed, so the window close answers; it gives the default いいえ, not the
    // highlighted はい.
    EXPECT_EQ(ask(kYesNo, {key(kKeyLeft)}), sys::kIdNo);
    // The close request is still pending after the dialog returns, so pump reports it.
    EXPECT_EQ(sys::pump(), -1);
}

TEST_F(DialogTest, LongTextIsBrokenToFitTheScreen) {
    // Two hundred bytes cannot fit 640 pixels at eight pixels each, so the line must be broken.
    const std::string longLine(200, 'x');
    headless::atFrame(headless::framesPresented() + 1, [] { headless::tapKey(kKeyReturn); });
    EXPECT_EQ(sys::messageBox(longLine, "エラー", sys::kBoxOk), sys::kIdOk);
    int shownBytes = 0;
    for (const headless::TextShown& t : headless::texts()) {
        if (t.text.find('x') == std::string::npos) continue;
        EXPECT_GE(t.x, 0);
        EXPECT_LE(t.x + 8 * static_cast<int>(t.text.size()), 640) << t.text;
        shownBytes += static_cast<int>(t.text.size());
    }
    // The pieces add up to exactly 200 bytes, so none was lost or repeated; the caption holds no
    // 'x' and is skipped.
    EXPECT_EQ(shownBytes, 200);
}

TEST(DialogBeforeInstalling, TheHeadlessKitAnswersFromItsQueue) {
    headless::use();
    ASSERT_EQ(sys::init(), 0);
    // Window dialogs were never turned on here, so the queued answer is taken without presenting a
    // frame.
    headless::queueMessageAnswer(sys::kIdYes);
    EXPECT_EQ(sys::messageBox(kQuestion, "確認", sys::kBoxYesNoDefaultNo), sys::kIdYes);
    EXPECT_EQ(headless::framesPresented(), 0);
    sys::end();
}

}  // namespace
