#include "app/screens/key_config_screen.h"

#include <gtest/gtest.h>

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
    for (int row = 1; row <= 3; ++row) {
        ASSERT_EQ(tap(kKeyDown), 200);
        EXPECT_EQ(state.row, row);
    }
    EXPECT_EQ(bindings[0].entries, (std::array<int, 7>{208, 203, 205, 200, kKeyZ, 1, 42}));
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
    state.row = 3;  // the leaving row, so a Decide taken as new would leave at once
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
    headless::setTicks(2450);
    frame();
    EXPECT_EQ(state.row, 3);  // the last row holds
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
    EXPECT_EQ(textAt(210, 0), c.pads > 0 ? "→" : "(none)");
    for (size_t i = 0; i < c.devices.size(); ++i) {
        tap(kKeyRight);
        ASSERT_EQ(state.device, c.devices[i]) << "press " << i;
        EXPECT_EQ(textAt(100, 0), c.devices[i] != 0 ? "←" : "(none)");
        EXPECT_EQ(textAt(210, 0), c.rightArrowShown[i] ? "→" : "(none)") << "press " << i;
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
    tap(kKeyDown);
    tap(kKeyDown);
    tap(kKeyDown);
    ASSERT_EQ(state.row, 3);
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

    state.row = 3;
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

TEST_F(KeyConfigTest, AHelpLineTellsHowTheScreenWorks) {
    ASSERT_EQ(frame(), 200);
    EXPECT_TRUE(headless::shown("項目を選んで割り当てるキー(ボタン)を押す"));
    EXPECT_TRUE(headless::shown("「キーコンフィグの終了」で決定"));
}

}  // namespace
