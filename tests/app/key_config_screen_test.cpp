#include "app/screens/key_config_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens/title_menu.h"
#include "config/input.h"
#include "config/key_bindings.h"
#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

constexpr uint32_t kPadDown = 1u << 0;
constexpr uint32_t kPadUp = 1u << 3;
constexpr uint32_t kButton1 = 1u << 4;
constexpr uint32_t kButton3 = 1u << 6;

class KeyConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        headless::setAutoAdvance(16);
        ASSERT_EQ(sys::init(), 0);
        setDefaultBindings(inputs, bindings);
    }
    void TearDown() override { sys::end(); }

    int frame() {
        gfx::clear();
        int result = static_cast<int>(runKeyConfigScreen(state, inputs, bindings, configPath));
        gfx::present();
        return result;
    }
    // Presses a key for one frame and releases it in the next.
    int tap(int key) {
        headless::setKey(key, true);
        int result = frame();
        headless::setKey(key, false);
        if (result == 200) result = frame();
        return result;
    }
    // The text drawn at (x, y) in the last frame; "(none)" when nothing was.
    static std::string textAt(int x, int y) {
        for (const headless::TextShown& t : headless::texts())
            if (t.x == x && t.y == y) return t.text;
        return "(none)";
    }

    TempFolder folder;
    std::string configPath = folder.file("config.txt");
    std::array<PlayerInput, 2> inputs;
    BindingTable bindings{};
    KeyConfigState state;
};

TEST_F(KeyConfigTest, ZOnTheKeyboardBecomesDecideIsSavedOnLeavingAndChoosesInTheTitle) {
    ASSERT_EQ(frame(), 200);
    EXPECT_EQ(textAt(120, 0), "キーボード");
    EXPECT_EQ(textAt(120, 20), "RETURN");

    ASSERT_EQ(tap(kKeyZ), 200);
    EXPECT_EQ(bindings[0].entries[Decide], kKeyZ);
    EXPECT_EQ(textAt(120, 20), "Z");

    // The arrows move the selection and bind nothing.
    for (int row = 1; row <= kKeyConfigRows; ++row) {
        ASSERT_EQ(tap(kKeyDown), 200);
        EXPECT_EQ(state.row, row);
    }
    EXPECT_EQ(bindings[0].entries, (std::array<int, kActionCount>{208, 203, 205, 200, kKeyZ, 1, 42, 15, 59, 50}));
    EXPECT_FALSE(std::filesystem::exists(configPath));

    // Return is no longer Decide; Z leaves.
    ASSERT_EQ(tap(kKeyReturn), 200);
    ASSERT_EQ(tap(kKeyZ), 0);
    EXPECT_EQ(state.row, 0);
    const std::string saved = readWholeFile(configPath);
    EXPECT_EQ(saved.substr(0, saved.find("\r\n")), "208 203 205 200 44 1 42");

    TitleMenuState title;
    runTitleMenu(title, inputs[0]);
    headless::setKey(kKeyReturn, true);
    EXPECT_EQ(runTitleMenu(title, inputs[0]), TitleChoice::None);
    headless::setKey(kKeyReturn, false);
    runTitleMenu(title, inputs[0]);
    headless::setKey(kKeyZ, true);
    EXPECT_EQ(runTitleMenu(title, inputs[0]), TitleChoice::NewGame);
}

TEST_F(KeyConfigTest, AKeyIsTakenWhileHeldAndTheLowestCodeWins) {
    frame();
    ASSERT_EQ(tap(kKeyDown), 200);  // to Cancel
    headless::setKey(kKeyZ, true);
    headless::setKey(kKeyQ, true);
    frame();
    EXPECT_EQ(bindings[0].entries[Cancel], kKeyQ);
    headless::setKey(kKeyQ, false);
    frame();
    EXPECT_EQ(bindings[0].entries[Cancel], kKeyZ);
    EXPECT_EQ(bindings[0].entries[Decide], kKeyReturn);
}

TEST_F(KeyConfigTest, AKeyStillDownWhenTheScreenStartsReadingDoesNotLeave) {
    state.row = kKeyConfigRows;  // the leaving row, so a Decide taken as new would leave at once
    // The record was last read with nothing down, so only the screen's reset keeps the key held
    // now from counting as a new press.
    sampleInput(inputs[0]);
    endInputFrame(inputs[0]);
    headless::setKey(kKeyReturn, true);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(frame(), 200) << i;
    headless::setKey(kKeyReturn, false);
    frame();
    EXPECT_EQ(tap(kKeyReturn), 0);
}

// With the repeat's settings as they come: every 150 ms, from the press on.
TEST_F(KeyConfigTest, HeldArrowStepsAgainOnceAtLeast150MsHavePassed) {
    headless::setAutoAdvance(0);
    headless::setTicks(1000);
    frame();
    headless::setKey(kKeyDown, true);
    headless::setTicks(2000);
    frame();
    EXPECT_EQ(state.row, 1);
    headless::setTicks(2149);
    frame();
    EXPECT_EQ(state.row, 1);
    headless::setTicks(2150);
    frame();
    EXPECT_EQ(state.row, 2);
    headless::setTicks(2300);
    frame();
    EXPECT_EQ(state.row, 3);
    headless::setTicks(2449);
    frame();
    EXPECT_EQ(state.row, 3);
}

// The delay and the rate set apart: the first step again once the delay has passed since the press,
// then one each time the rate has passed since the step before; a new press starts over.
TEST_F(KeyConfigTest, HeldArrowWaitsTheDelayThenStepsAtTheRate) {
    setKeyRepeat({400, 50});
    headless::setAutoAdvance(0);
    headless::setTicks(1000);
    frame();
    headless::setKey(kKeyDown, true);
    // (time, row after the frame at that time)
    const std::pair<int, int> frames[] = {{2000, 1}, {2100, 1}, {2399, 1}, {2400, 2}, {2449, 2},
                                          {2450, 3}, {2500, 4}, {2530, 4}, {2550, 5}};
    for (const auto& [time, row] : frames) {
        headless::setTicks(time);
        frame();
        EXPECT_EQ(state.row, row) << "at " << time;
    }
    headless::setKey(kKeyDown, false);
    headless::setTicks(2560);
    frame();
    headless::setKey(kKeyUp, true);
    for (const auto& [time, row] : {std::pair{2600, 4}, std::pair{2700, 4}, std::pair{3000, 3}, std::pair{3050, 2}}) {
        headless::setTicks(time);
        frame();
        EXPECT_EQ(state.row, row) << "at " << time;
    }
    setKeyRepeat({});
}

// ---- joypads --------------------------------------------------------------------------------------

class JoypadTest : public KeyConfigTest {
protected:
    // Goes right to joypad 1 with the keyboard's arrow.
    void toFirstPad() {
        headless::setPadCount(1);
        frame();
        ASSERT_EQ(tap(kKeyRight), 200);
        ASSERT_EQ(state.device, 1);
        frame();
    }
    void padFrame(uint32_t bits) {
        headless::setPad(1, bits);
        frame();
    }
};

TEST_F(JoypadTest, Button3OnTheCancelRowBindsMask64AndShowsButton3) {
    toFirstPad();
    EXPECT_EQ(textAt(120, 0), "ジョイパッド0");
    EXPECT_EQ(textAt(120, 40), "ボタン2");
    padFrame(kPadDown);
    ASSERT_EQ(state.row, 1);
    padFrame(0);

    padFrame(kButton3);
    EXPECT_EQ(bindings[1].entries[Cancel], 64);
    padFrame(0);
    EXPECT_EQ(textAt(120, 40), "ボタン3");
    // The other pad's row and the keyboard stay as they were.
    EXPECT_EQ(bindings[2].entries[Cancel], 32);
    EXPECT_EQ(bindings[0].entries[Cancel], kKeyEsc);
}

TEST_F(JoypadTest, AButtonPressedWhileADirectionIsHeldBindsNothing) {
    toFirstPad();
    padFrame(kPadUp);  // the first row already: nowhere to go
    padFrame(kPadUp | kButton3);
    padFrame(kPadUp | kButton3);
    EXPECT_EQ(bindings[1].entries[Decide], 16);
    EXPECT_EQ(state.row, 0);
    // Let go of the direction and the button held counts.
    padFrame(kButton3);
    EXPECT_EQ(bindings[1].entries[Decide], 64);
}

TEST_F(JoypadTest, TheSecondPadIsReadThroughRecordOneAndBindsRowTwo) {
    headless::setPadCount(2);
    inputs[1].padIndex = 2;  // as the new-match set-up leaves it with two pads
    frame();
    ASSERT_EQ(tap(kKeyRight), 200);
    ASSERT_EQ(tap(kKeyRight), 200);
    ASSERT_EQ(state.device, 2);
    EXPECT_EQ(textAt(120, 0), "ジョイパッド1");
    headless::setPad(2, kButton3);
    frame();
    frame();
    EXPECT_EQ(bindings[2].entries[Decide], 64);
    EXPECT_EQ(bindings[1].entries[Decide], 16);
}

struct ArrowCase {
    int pads;
    std::vector<int> devices;            // the device after each press of the right arrow
    std::vector<bool> rightArrowShown;   // whether "→" is drawn on each of those devices
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.pads << " pads"; }

class DeviceArrowTest : public KeyConfigTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DeviceArrowTest, RightGoesAsFarAsThePadsConnectedAndArrowsShowTheWay) {
    const ArrowCase& c = GetParam();
    headless::setPadCount(c.pads);
    frame();
    EXPECT_EQ(textAt(100, 0), "(none)");
    EXPECT_EQ(textAt(240, 0), c.pads > 0 ? "→" : "(none)");
    for (size_t i = 0; i < c.devices.size(); ++i) {
        tap(kKeyRight);
        ASSERT_EQ(state.device, c.devices[i]) << "press " << i;
        EXPECT_EQ(textAt(100, 0), c.devices[i] != 0 ? "←" : "(none)");
        EXPECT_EQ(textAt(240, 0), c.rightArrowShown[i] ? "→" : "(none)") << "press " << i;
    }
    // And back to the keyboard.
    for (int i = 0; i < 3; ++i) tap(kKeyLeft);
    EXPECT_EQ(state.device, 0);
    EXPECT_EQ(textAt(120, 0), "キーボード");
}

INSTANTIATE_TEST_SUITE_P(Pads, DeviceArrowTest,
                         ::testing::Values(ArrowCase{0, {0, 0}, {false, false}},
                                           ArrowCase{1, {1, 1}, {false, false}},
                                           ArrowCase{2, {1, 2, 2}, {true, false, false}}),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) {
                             return std::to_string(info.param.pads) + "pads";
                         });

TEST_F(KeyConfigTest, TheDeviceStaysAndTheRowStartsOverOnTheNextVisit) {
    headless::setPadCount(1);
    frame();
    tap(kKeyRight);
    for (int i = 0; i < kKeyConfigRows; ++i) tap(kKeyDown);
    ASSERT_EQ(state.row, kKeyConfigRows);
    headless::setPad(1, kButton1);
    ASSERT_EQ(frame(), 0);
    headless::setPad(1, 0);
    ASSERT_TRUE(std::filesystem::exists(configPath));

    frame();
    EXPECT_EQ(state.device, 1);
    EXPECT_EQ(state.row, 0);
}

// ---- key names ------------------------------------------------------------------------------------

TEST(KeyName, EveryNamedCodeAndNothingElse) {
    const std::vector<std::pair<int, std::string>> named = {
        {1, "ESC"},       {2, "1"},        {3, "2"},          {4, "3"},       {5, "4"},      {6, "5"},
        {7, "6"},         {8, "7"},        {9, "8"},          {10, "9"},      {11, "0"},     {12, "-"},
        {14, "BS"},       {15, "TAB"},     {16, "Q"},         {17, "W"},      {18, "E"},     {19, "R"},
        {20, "T"},        {21, "Y"},       {22, "U"},         {23, "I"},      {24, "O"},     {25, "P"},
        {26, "["},        {27, "]"},       {28, "RETURN"},    {29, "LCtrl"},  {30, "A"},     {31, "S"},
        {32, "D"},        {33, "F"},       {34, "G"},         {35, "H"},      {36, "J"},     {37, "K"},
        {38, "L"},        {39, ";"},       {42, "LShift"},    {43, "\\"},     {44, "Z"},     {45, "X"},
        {46, "C"},        {47, "V"},       {48, "B"},         {49, "N"},      {50, "M"},     {51, ","},
        {52, "."},        {53, "/"},       {54, "RShift"},    {55, "T*"},     {56, "LALT"},  {57, "Space"},
        {58, "CAPS"},     {59, "F1"},      {60, "F2"},        {61, "F3"},     {62, "F4"},    {63, "F5"},
        {64, "F6"},       {65, "F7"},      {66, "F8"},        {67, "F9"},     {68, "F10"},   {70, "SCRL"},
        {71, "T7"},       {72, "T8"},      {73, "T9"},        {74, "T-"},     {75, "T4"},    {76, "T5"},
        {77, "T6"},       {78, "T+"},      {79, "T1"},        {80, "T2"},     {81, "T3"},    {82, "T0"},
        {83, "T."},       {87, "F11"},     {88, "F12"},       {125, "\\"},    {144, "^"},    {145, "@"},
        {146, ":"},       {156, "TEnter"}, {157, "RCtrl"},    {181, "T/"},    {184, "RALT"}, {197, "Pause/Break"},
        {199, "Home"},    {200, "↑"},      {201, "PgUp"},     {203, "←"},     {205, "→"},    {207, "End"},
        {208, "↓"},       {209, "PgDown"}, {210, "Insert"},   {211, "DEL"},
    };
    std::array<bool, 256> hasName{};
    for (const auto& [code, name] : named) {
        EXPECT_EQ(keyName(code), name) << code;
        hasName[static_cast<size_t>(code)] = true;
    }
    for (int code = 0; code < 256; ++code) {
        if (!hasName[static_cast<size_t>(code)]) {
            EXPECT_EQ(keyName(code), "") << code;
        }
    }
    for (int code : {-1, 256, 1000, -2147483647 - 1}) EXPECT_EQ(keyName(code), "") << code;
}

TEST_F(KeyConfigTest, AKeyWithoutANameIsShownAsEmptyText) {
    bindings[0].entries[FastMove] = 100;  // F13 on some keyboards; the table has no name for it
    frame();
    EXPECT_EQ(textAt(120, 60), "");
}

}  // namespace

namespace {

struct SwapCase {
    const char* what;
    int device;
    int row;
    int key;        // keyboard
    uint32_t bits;  // joypad
    std::array<int, 3> decideCancelFast;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.what; }

class KeyConfigSwap : public KeyConfigTest, public ::testing::WithParamInterface<SwapCase> {};

// A key another action already has swaps the two, and the file written has no duplicate.
TEST_P(KeyConfigSwap, TwoActionsNeverShareAKey) {
    const SwapCase& c = GetParam();
    headless::setPadCount(1);
    ASSERT_EQ(frame(), 200);
    state.device = c.device;
    state.prepared = false;
    state.row = c.row;
    ASSERT_EQ(frame(), 200);
    if (c.device == 0) {
        ASSERT_EQ(tap(c.key), 200);
    } else {
        headless::setPad(1, c.bits);
        ASSERT_EQ(frame(), 200);
        headless::setPad(1, 0);
        ASSERT_EQ(frame(), 200);
    }
    const KeyBinding& row = bindings[static_cast<size_t>(c.device)];
    EXPECT_EQ((std::array<int, 3>{row.entries[Decide], row.entries[Cancel], row.entries[FastMove]}),
              c.decideCancelFast);

    state.row = kKeyConfigRows;
    int result = 200;
    if (c.device == 0) {
        result = tap(row.entries[Decide]);
    } else {
        headless::setPad(1, static_cast<uint32_t>(row.entries[Decide]));
        result = frame();
        headless::setPad(1, 0);
    }
    ASSERT_EQ(result, 0);
    BindingTable written{};
    readConfigFile(written, configPath);
    for (const KeyBinding& r : written) {
        EXPECT_NE(r.entries[Decide], r.entries[Cancel]);
        EXPECT_NE(r.entries[Decide], r.entries[FastMove]);
        EXPECT_NE(r.entries[Cancel], r.entries[FastMove]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyConfigSwap,
    ::testing::Values(SwapCase{"Esc on Decide: Cancel takes Return", 0, 0, kKeyEsc, 0, {kKeyEsc, kKeyReturn, kKeyShift}},
                      SwapCase{"Return on fast move: Decide takes Shift", 0, 2, kKeyReturn, 0,
                               {kKeyShift, kKeyEsc, kKeyReturn}},
                      SwapCase{"a free key swaps nothing", 0, 1, kKeyQ, 0, {kKeyReturn, kKeyQ, kKeyShift}},
                      SwapCase{"button 1 on Cancel: Decide takes button 2", 1, 1, -1, kButton1, {32, 16, 64}},
                      SwapCase{"button 3 on Decide: fast move takes button 1", 1, 0, -1, kButton3, {64, 32, 16}}));

// The rows after fast move: the next unit, the rules and the sound take a held key as fast move does;
// a direction takes, after Decide, the next key pressed, whatever it
// is, and the key it replaces moves to the action that had the new one.
TEST_F(KeyConfigTest, EveryActionCanBeRebound) {
    ASSERT_EQ(frame(), 200);
    const auto rowOf = [](int action) {
        const int order[] = {Decide, Cancel, FastMove, Up, Down, Left, Right, NextUnit, Rules, Mute};
        return static_cast<int>(std::find(std::begin(order), std::end(order), action) - std::begin(order));
    };
    for (const auto& [action, key] : {std::pair{NextUnit, kKeyN}, std::pair{Rules, kKeyH}, std::pair{Mute, kKeyQ}}) {
        state.row = rowOf(action);
        frame();
        tap(key);
        EXPECT_EQ(bindings[0].entries[static_cast<size_t>(action)], key) << action;
        EXPECT_EQ(textAt(120, 20 + 20 * rowOf(action)), keyName(key));
    }

    state.row = rowOf(Up);
    frame();
    EXPECT_EQ(tap(kKeyW), 200);  // not taken without Decide first
    EXPECT_EQ(bindings[0].entries[Up], kKeyUp);
    tap(kKeyReturn);
    ASSERT_TRUE(state.capturing);
    EXPECT_TRUE(headless::shown("割り当てるキー(ボタン)を押してください"));
    tap(kKeyW);
    EXPECT_FALSE(state.capturing);
    EXPECT_EQ(bindings[0].entries[Up], kKeyW);
    EXPECT_EQ(textAt(120, 20 + 20 * rowOf(Up)), "W");
    // W now moves the selection up, and the old arrow is free to be taken.
    tap(kKeyW);
    EXPECT_EQ(state.row, rowOf(Up) - 1);
    tap(kKeyUp);
    EXPECT_EQ(bindings[0].entries[FastMove], kKeyUp);

    // Left takes Return: Decide gets the left arrow, and no two actions share a key.
    state.row = rowOf(Left);
    frame();
    tap(kKeyReturn);
    tap(kKeyReturn);
    EXPECT_EQ(bindings[0].entries[Left], kKeyReturn);
    EXPECT_EQ(bindings[0].entries[Decide], kKeyLeft);
    std::vector<int> keys(bindings[0].entries.begin(), bindings[0].entries.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST_F(JoypadTest, ADirectionOfAPadTakesTheNextButtonPressedAndNoneIsShownForNoButton) {
    toFirstPad();
    EXPECT_EQ(textAt(120, 20 + 20 * 8), "なし");  // the rules have no button of their own
    EXPECT_EQ(textAt(120, 20 + 20 * 3), "パッド↑");
    state.row = 3;  // Up
    frame();
    padFrame(kButton1);  // Decide: waiting
    padFrame(0);
    ASSERT_TRUE(state.capturing);
    padFrame(kButton3);
    padFrame(0);
    EXPECT_EQ(bindings[1].entries[Up], 64);
    EXPECT_EQ(bindings[1].entries[FastMove], 8);  // button 3 was fast move's: it takes the pad's up
    EXPECT_EQ(textAt(120, 20 + 20 * 3), "ボタン3");
}

TEST_F(KeyConfigTest, AHelpLineTellsHowTheScreenWorks) {
    ASSERT_EQ(frame(), 200);
    EXPECT_TRUE(headless::shown("項目を選んで割り当てるキー(ボタン)を押す"));
    EXPECT_TRUE(headless::shown("「キーコンフィグの終了」で決定"));
}

}  // namespace
