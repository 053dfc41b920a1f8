// The settings screen with scripted keys and joypads on a virtual clock.
#include "app/screens/settings_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "config/input.h"
#include "config/key_bindings.h"
#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// These tests drive runSettingsScreen one frame at a time on the headless platform, and each frame
// clears the picture, runs the screen and presents it. The screen returns 300 while it stays, 0
// when it leaves (after writing settings.txt), or the RulesReference scene. Drawn texts are read
// back by position: rows are 20 px apart from y 20, labels sit at x 0, values at 180, and arrows
// at 160 and 360. The clock moves 16 ms per frame unless a test sets the step to 0 and sets the
// ticks itself. TearDown puts the language back to Japanese for the next test.
constexpr uint32_t kButton1 = 1u << 4;
constexpr uint32_t kButton2 = 1u << 5;
// After the entries, the line of the rules and the line that leaves.
const int kRulesRow = static_cast<int>(settingEntries().size());
// The rows can be set directly through state.row. kLeaveRow is the last row.
const int kLeaveRow = kRulesRow + 1;

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        headless::setAutoAdvance(16);
        ASSERT_EQ(sys::init(), 0);
        setDefaultBindings(inputs, bindings);
    }
    void TearDown() override {
        sys::setLanguage(kLanguageJapanese);
        sys::end();
    }

    // 300 means the screen stays.
    int frame() {
        gfx::clear();
        int result = static_cast<int>(runSettingsScreen(state, settings, bindings, path));
        gfx::present();
        return result;
    }
    // A key down for one frame and up in the next (unless the first already left).
    int tap(int key) {
        headless::setKey(key, true);
        int result = frame();
        headless::setKey(key, false);
        // If the press frame already left or opened the rules, no release frame is run, so the
        // screen is not fed a frame after it has handed over.
        return result == 300 ? frame() : result;
    }
    // The same as tap for a joypad: the bits are held for one frame and then cleared to 0.
    int tapPad(int pad, uint32_t bits) {
        headless::setPad(pad, bits);
        int result = frame();
        headless::setPad(pad, 0);
        return result == 300 ? frame() : result;
    }
    // Returns the text drawn exactly at that point, or "(none)" if nothing was drawn there.
    static std::string textAt(int x, int y) {
        for (const headless::TextShown& t : headless::texts())
            if (t.x == x && t.y == y) return t.text;
        return "(none)";
    }

    // A temporary folder, so a test can check that settings.txt is not written before leaving.
    TempFolder folder;
    std::string path = folder.file("settings.txt");
    std::array<PlayerInput, 2> inputs;
    // Filled with the default bindings in SetUp.
    BindingTable bindings{};
    Settings settings;
    SettingsScreenState state;
};

// Display starts at its first value, so only the right arrow shows. A second Right at the last
// value changes nothing, because the values do not wrap.
TEST_F(SettingsScreenTest, ShowsEveryEntryWithItsValueAndChangesTakeEffectAtOnce) {
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(textAt(0, 20), "画面");
    EXPECT_EQ(textAt(180, 20), "ウィンドウ");
    EXPECT_EQ(textAt(0, 40), "ウィンドウの大きさ");
    EXPECT_EQ(textAt(180, 40), "自動");
    EXPECT_EQ(textAt(0, 60), "コンピュータの速さ");
    // The pace's words stand across, the chosen one second.
    EXPECT_EQ(textAt(180, 60), "速い");
    EXPECT_EQ(textAt(180 + 8 * 5, 60), "ふつう");
    EXPECT_EQ(textAt(0, 80), "音楽の音量");
    EXPECT_EQ(textAt(180, 80), "7");
    EXPECT_EQ(textAt(0, 100), "効果音の音量");
    EXPECT_EQ(textAt(180, 100), "8");
    EXPECT_EQ(textAt(0, 120), "戦闘シーン");
    EXPECT_EQ(textAt(180, 120), "すべて");
    EXPECT_EQ(textAt(0, 140), "ターン終了の確認");
    EXPECT_EQ(textAt(180, 140), "する");
    EXPECT_EQ(textAt(180, 20 + 20 * kRulesRow), "ルール説明");
    EXPECT_EQ(textAt(180, 20 + 20 * kLeaveRow), "設定の終了");
    // Only the way a value can go has an arrow.
    EXPECT_EQ(textAt(160, 20), "(none)");
    EXPECT_EQ(textAt(360, 20), "→");

    ASSERT_EQ(tap(kKeyRight), 300);
    EXPECT_TRUE(sys::fullscreen());
    EXPECT_EQ(textAt(180, 20), "フルスクリーン");
    EXPECT_EQ(textAt(160, 20), "←");
    EXPECT_EQ(textAt(360, 20), "(none)");
    ASSERT_EQ(tap(kKeyRight), 300);  // already the last value
    EXPECT_EQ(settings.display, 1);
    ASSERT_EQ(tap(kKeyLeft), 300);
    EXPECT_FALSE(sys::fullscreen());

    // From automatic (0), three Rights reach scale 3, applied to the window at once. Two Decides
    // then go from 3 through 4 and round to automatic.
    ASSERT_EQ(tap(kKeyDown), 300);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(tap(kKeyRight), 300);
    EXPECT_EQ(settings.windowScale, 3);
    EXPECT_EQ(headless::windowScale(), 3);
    EXPECT_EQ(textAt(180, 40), "3倍");
    // Decide goes round the values.
    ASSERT_EQ(tap(kKeyReturn), 300);
    ASSERT_EQ(tap(kKeyReturn), 300);
    EXPECT_EQ(settings.windowScale, 0);
    EXPECT_EQ(headless::windowScale(), 0);
    // Nothing is written before leaving.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// row is where the cursor is put before the press.
struct LeaveCase {
    const char* what;
    int row;
    int key;       // -1: a joypad button instead
    int pad;
    uint32_t button;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }

class SettingsLeave : public SettingsScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

// Although Decide and Cancel are bound to the wrong keys, Return on the last row and Esc anywhere
// still leave. The file must equal the defaults with only windowScale 2, and the row goes back to
// 0 for the next visit.
TEST_P(SettingsLeave, WritesTheFileAndGoesBackToTheTitle) {
    const LeaveCase& c = GetParam();
    // Bindings that would trap a player: Decide on Esc and Cancel on Return, both keys fixed here.
    bindings[0].entries[Decide] = kKeyEsc;
    bindings[0].entries[Cancel] = kKeyReturn;
    settings.windowScale = 2;
    ASSERT_EQ(frame(), 300);
    state.row = c.row;
    const int result = c.key >= 0 ? tap(c.key) : tapPad(c.pad, c.button);
    EXPECT_EQ(result, 0);
    Settings written;
    written.windowScale = 2;
    EXPECT_EQ(readWholeFile(path), formatSettings(written));
    EXPECT_EQ(state.row, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SettingsLeave,
    ::testing::Values(LeaveCase{"Return on the last row", kLeaveRow, kKeyReturn, 0, 0},
                      LeaveCase{"Esc on an entry", 0, kKeyEsc, 0, 0},
                      LeaveCase{"Esc on the last row", kLeaveRow, kKeyEsc, 0, 0},
                      LeaveCase{"first pad Decide on the last row", kLeaveRow, -1, 1, kButton1},
                      LeaveCase{"second pad Cancel on an entry", 1, -1, 2, kButton2}));

// largest is the scale six Rights should stop at, and largestText is how that scale is shown.
struct DesktopCase {
    const char* what;
    int width, height;  // the usable area
    int largest;
    const char* largestText;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.what; }

class SettingsWindowScale : public SettingsScreenTest, public ::testing::WithParamInterface<DesktopCase> {};

// Six Rights are more than there are scales, so the value stops at the largest that fits. Each
// case's largest is the biggest multiple of 640 × 480 that fits. For example, 1400 × 1000 holds 2
// (1280 × 960) but not 3 (1920 × 1440), and 1920 × 1040 holds 2 because 3 would need a height of
// 1440. A desktop smaller than 640 × 480 is still offered scale 1.
TEST_P(SettingsWindowScale, OffersOnlyTheScalesThatFitTheDesktop) {
    const DesktopCase& c = GetParam();
    headless::setUsableDesktop(c.width, c.height);
    ASSERT_EQ(frame(), 300);
    ASSERT_EQ(tap(kKeyDown), 300);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(tap(kKeyRight), 300);
    EXPECT_EQ(settings.windowScale, c.largest);
    EXPECT_EQ(headless::windowScale(), c.largest);
    EXPECT_EQ(textAt(180, 40), c.largestText);
    EXPECT_EQ(textAt(360, 40), "(none)") << "an arrow towards a scale that does not fit";
    // Decide goes round to automatic from the largest that fits.
    ASSERT_EQ(tap(kKeyReturn), 300);
    EXPECT_EQ(settings.windowScale, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, SettingsWindowScale,
    ::testing::Values(DesktopCase{"smaller than the picture", 800, 400, 1, "1倍"},
                      DesktopCase{"640 x 480 exactly", 640, 480, 1, "1倍"},
                      DesktopCase{"1400 x 1000", 1400, 1000, 2, "2倍"},
                      DesktopCase{"1920 x 1080 less a panel", 1920, 1040, 2, "2倍"},
                      DesktopCase{"2560 x 1600", 2560, 1600, 3, "3倍"},
                      DesktopCase{"3840 x 2160 less a panel", 3840, 2112, 4, "4倍"}));

// The longest value of all still ends before its arrow.
TEST_F(SettingsScreenTest, TheBattleScenesGoRoundTheirThreeValues) {
    // Row 5 is the battle scenes, starting at 0 ("すべて"). Decide steps 0→1→2→0.
    ASSERT_EQ(frame(), 300);
    state.row = 5;
    const char* shown[] = {"コンピュータのみ省略", "なし", "すべて"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(tap(kKeyReturn), 300);
        EXPECT_EQ(settings.battleScenes, (i + 1) % 3);
        EXPECT_EQ(textAt(180, 120), shown[i]);
    }
    // The 20 CP932 bytes end at 180 + 160 = 340, which is within 356, short of the arrow at 360.
    EXPECT_LE(180 + 8 * sys::cp932Length("コンピュータのみ省略"), 356);
}

// Decide on the rules' line opens them; the screen is where it was when they close.
TEST_F(SettingsScreenTest, TheRulesLineOpensTheRules) {
    // Decide on the rules' row returns the RulesReference scene rather than 300. Once Return is
    // released, the next frame is back on the same row, and settings.txt has still not been
    // written.
    ASSERT_EQ(frame(), 300);
    for (int i = 0; i < kRulesRow; ++i) ASSERT_EQ(tap(kKeyDown), 300);
    ASSERT_EQ(tap(kKeyReturn), static_cast<int>(Scene::RulesReference));
    headless::setKey(kKeyReturn, false);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(state.row, kRulesRow);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Scale 4 does not fit 1400 × 1000, so the first frame sets it to 0 both in the settings and on
// the window, without a message.
TEST_F(SettingsScreenTest, AScaleTheDesktopNoLongerHoldsShowsAsAutomatic) {
    settings.windowScale = 4;
    headless::setUsableDesktop(1400, 1000);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.windowScale, 0);
    EXPECT_EQ(headless::windowScale(), 0);
    EXPECT_EQ(textAt(180, 40), "自動");
    EXPECT_TRUE(headless::messages().empty());
}

// Return held from the title is never seen as a press, however many frames go by. Only a new press
// after the release changes display.
TEST_F(SettingsScreenTest, ReturnStillHeldFromTheTitleDoesNotAct) {
    state.row = 0;
    headless::setKey(kKeyReturn, true);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.display, 0);
    headless::setKey(kKeyReturn, false);
    ASSERT_EQ(frame(), 300);
    ASSERT_EQ(tap(kKeyReturn), 300);
    EXPECT_EQ(settings.display, 1);
}

// With the step at 0, the clock moves only by setTicks. The press at 1000 acts at once, the repeat
// has not come at 1149, and it comes at 1150, after the 150 ms delay.
TEST_F(SettingsScreenTest, AHeldRightRepeatsEvery150Milliseconds) {
    headless::setAutoAdvance(0);
    headless::setTicks(1000);
    ASSERT_EQ(frame(), 300);
    state.row = 1;
    headless::setKey(kKeyRight, true);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.windowScale, 1);
    headless::setTicks(1149);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.windowScale, 1);
    headless::setTicks(1150);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.windowScale, 2);
}

// The repeat's two lines step by 10 ms, show their unit, and what they hold is the repeat in force at
// once: the very screen's held Right then repeats after the new delay.
TEST_F(SettingsScreenTest, TheKeyRepeatLinesChangeTheRepeatInForce) {
    // The rows are found by the field each entry edits, so the test does not depend on their
    // order.
    int delayRow = -1;
    int rateRow = -1;
    for (size_t i = 0; i < settingEntries().size(); ++i) {
        if (settingEntries()[i].field == &Settings::keyRepeatDelay) delayRow = static_cast<int>(i);
        if (settingEntries()[i].field == &Settings::keyRepeatRate) rateRow = static_cast<int>(i);
    }
    ASSERT_GE(delayRow, 0);
    ASSERT_GE(rateRow, 0);
    headless::setAutoAdvance(0);
    headless::setTicks(1000);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(textAt(180, 20 + 20 * delayRow), "150 ms");
    state.row = rateRow;
    // One Left steps the rate by 10, from 150 to 140, and keyRepeat() reflects it at once.
    ASSERT_EQ(tap(kKeyLeft), 300);
    EXPECT_EQ(settings.keyRepeatRate, 140);
    EXPECT_EQ(keyRepeat().rateMs, 140);
    state.row = delayRow;
    headless::setTicks(2000);
    headless::setKey(kKeyRight, true);
    ASSERT_EQ(frame(), 300);  // pressed: 160, the repeat's delay in force from now on
    EXPECT_EQ(settings.keyRepeatDelay, 160);
    EXPECT_EQ(keyRepeat().delayMs, 160);
    headless::setTicks(2159);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.keyRepeatDelay, 160);
    EXPECT_EQ(textAt(180, 20 + 20 * delayRow), "160 ms");
    // The press at 2000 set the delay to 160, and that new delay already governs this held Right,
    // so the first repeat falls at 2160. The next falls 140 ms later, at 2300.
    headless::setTicks(2160);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.keyRepeatDelay, 170);
    headless::setTicks(2299);  // then the rate: 140
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.keyRepeatDelay, 170);
    headless::setTicks(2300);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.keyRepeatDelay, 180);
    // keyRepeat is global state, so it is reset to its defaults for the tests that follow.
    setKeyRepeat({});
}

// The language line is labelled in both languages, and its change shows in the very next frame:
// every text of the screen in the other language, and back again.
TEST_F(SettingsScreenTest, SwitchingTheLanguageChangesTheNextFramesTexts) {
    // The language row is just before the rules row, so the leave row is two rows below it, at y +
    // 40.
    const int languageRow = kRulesRow - 1;
    const int y = 20 + 20 * languageRow;
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(textAt(0, y), "言語 / Language");
    EXPECT_EQ(textAt(180, y), "日本語");
    EXPECT_EQ(textAt(0, 0), "設定");
    state.row = languageRow;

    // The press changes the language in this frame, and the next frame draws every text in
    // English. The row's own label stays in both languages.
    headless::setKey(kKeyRight, true);
    ASSERT_EQ(frame(), 300);
    headless::setKey(kKeyRight, false);
    EXPECT_EQ(settings.language, kLanguageEnglish);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(textAt(0, 0), "Settings");
    EXPECT_EQ(textAt(0, 20), "Display");
    EXPECT_EQ(textAt(180, 20), "Window");
    EXPECT_EQ(textAt(0, y), "言語 / Language");
    EXPECT_EQ(textAt(180, y), "English");
    EXPECT_EQ(textAt(180, y + 40), "Done");

    // Left goes back to Japanese, shown by the next frame's texts, including the leave row's.
    headless::setKey(kKeyLeft, true);
    ASSERT_EQ(frame(), 300);
    headless::setKey(kKeyLeft, false);
    ASSERT_EQ(frame(), 300);
    EXPECT_EQ(settings.language, kLanguageJapanese);
    EXPECT_EQ(textAt(0, 0), "設定");
    EXPECT_EQ(textAt(180, 20), "ウィンドウ");
    EXPECT_EQ(textAt(180, y + 40), "設定の終了");
}

}  // namespace
