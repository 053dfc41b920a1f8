/*
 * Tests one PlayerInput record: sampleInput reads the record's own pad (padIndex) and the keyboard
 * into the current fields, isPressed and isHeld answer through the binding row of that pad and the
 * keyboard row, and endInputFrame makes the current state the previous one. Pressed means bound
 * and down now but not before; held means bound and down now. resetInput clears the current state
 * and marks every previous key and pad bit as down, so whatever is held through a reset must be
 * released before it can press again.
 */
#include "config/input.h"

#include <gtest/gtest.h>

#include "config/key_bindings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// The default pad rows answer Down to bit 0, as the case "pad down answers Down" relies on.
constexpr uint32_t kPadDownBit = 1u << 0;
constexpr uint32_t kButton1 = 1u << 4;
constexpr uint32_t kButton2 = 1u << 5;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        // Both records point at this table, so a test that edits table changes what isPressed and
        // isHeld answer.
        setDefaultBindings(inputs, table);
    }
    void TearDown() override { sys::end(); }

    // One frame as a screen sees it: sample, ask, remember.
    void frame(PlayerInput& input, bool& pressed, bool& held, int action) {
        sampleInput(input);
        pressed = isPressed(input, action);
        held = isHeld(input, action);
        endInputFrame(input);
    }

    std::array<PlayerInput, 2> inputs;
    BindingTable table{};
};

// What the two questions answer for one frame, given this frame's and the last frame's state.
struct EdgeCase {
    const char* name;
    uint32_t padNow;
    uint32_t padPrev;
    int keyNow;   // key code down this frame, -1 none
    int keyPrev;  // key code down last frame, -1 none
    int action;
    bool pressed;
    bool held;
};

// Cases write the current and previous state straight into a record, with no sampling. In "pad
// released, keyboard again", padPrev holds button 1 but padNow is 0, so no pad bit is down now and
// Return, absent last frame, is a new press.
const EdgeCase kEdgeCases[] = {
    {"key newly down", 0, 0, kKeyReturn, -1, Decide, true, true},
    {"key still down", 0, 0, kKeyReturn, kKeyReturn, Decide, false, true},
    {"key released", 0, 0, -1, kKeyReturn, Decide, false, false},
    {"other key", 0, 0, kKeyDown, -1, Decide, false, false},
    {"arrow key answers Down", 0, 0, kKeyDown, -1, Down, true, true},
    {"pad newly down", kButton1, 0, -1, -1, Decide, true, true},
    {"pad still down", kButton1, kButton1, -1, -1, Decide, false, true},
    {"pad down answers Down", kPadDownBit, 0, -1, -1, Down, true, true},
    // Any pad bit shuts the keyboard out, also for actions bound to other bits.
    {"pad direction hides Return", kPadDownBit, kPadDownBit, kKeyReturn, -1, Decide, false, false},
    {"pad button hides the arrow key", kButton1, 0, kKeyDown, -1, Down, false, false},
    {"pad released, keyboard again", 0, kButton1, kKeyReturn, -1, Decide, true, true},
};

TEST_F(InputTest, PressedAndHeldFollowTheBindings) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        // Copying the defaulted record keeps its padIndex and bindings pointer while each case
        // overwrites the state.
        PlayerInput input = inputs[0];
        input.padNow = c.padNow;
        input.padPrev = c.padPrev;
        input.keysNow.fill(0);
        input.keysPrev.fill(0);
        if (c.keyNow >= 0) input.keysNow[static_cast<size_t>(c.keyNow)] = 1;
        if (c.keyPrev >= 0) input.keysPrev[static_cast<size_t>(c.keyPrev)] = 1;
        EXPECT_EQ(isPressed(input, c.action), c.pressed);
        EXPECT_EQ(isHeld(input, c.action), c.held);
    }
}

TEST_F(InputTest, SamplingReadsTheRecordsOwnPadAndTheKeyboard) {
    headless::setPad(1, kButton1);
    headless::setPad(2, kButton2);
    headless::setKey(kKeyReturn, true);
    // Record 1 reads pad 2 and record 0 keeps pad 1, while both share the one keyboard.
    inputs[1].padIndex = 2;
    sampleInput(inputs[0]);
    sampleInput(inputs[1]);
    EXPECT_EQ(inputs[0].padNow, kButton1);
    EXPECT_EQ(inputs[1].padNow, kButton2);
    EXPECT_EQ(inputs[0].keysNow[kKeyReturn], 1);
    EXPECT_EQ(inputs[1].keysNow[kKeyReturn], 1);
    // Pad 2 reads its masks from row 2: move Decide there to button 2 and only record 1 sees it.
    table[2].entries[Decide] = static_cast<int>(kButton2);
    // Clearing padPrev makes the sampled buttons count as new presses whatever the records held
    // there before.
    inputs[0].padPrev = 0;
    inputs[1].padPrev = 0;
    EXPECT_TRUE(isPressed(inputs[0], Decide));
    EXPECT_TRUE(isPressed(inputs[1], Decide));
    // With Decide on button 1 in row 2, record 1 holds only button 2 and no longer answers, while
    // record 0 still reads row 1.
    table[2].entries[Decide] = static_cast<int>(kButton1);
    EXPECT_FALSE(isPressed(inputs[1], Decide));
}

TEST_F(InputTest, UnconnectedPadLeavesTheKeyboardInCharge) {
    headless::setKey(kKeyReturn, true);
    inputs[1].padIndex = 2;  // no second pad
    inputs[1].keysPrev.fill(0);
    // The missing pad samples as 0, so the keyboard answers, and Return, cleared from keysPrev, is
    // a new press.
    sampleInput(inputs[1]);
    EXPECT_EQ(inputs[1].padNow, 0u);
    EXPECT_TRUE(isPressed(inputs[1], Decide));
}

TEST_F(InputTest, KeyHeldAcrossAResetActsOnlyAfterItsRelease) {
    PlayerInput& input = inputs[1];
    bool pressed = false;
    bool held = false;
    headless::setKey(kKeyReturn, true);
    frame(input, pressed, held, Decide);  // the press that ended the other side's turn
    // After the reset keysPrev is all ones, so Return still down stays held but never pressed over
    // the next three frames.
    resetInput(input);
    for (int i = 0; i < 3; ++i) {
        frame(input, pressed, held, Decide);
        EXPECT_FALSE(pressed) << "frame " << i;
        EXPECT_TRUE(held) << "frame " << i;
    }
    // Release first, then press again: only a press that follows a release is new.
    headless::setKey(kKeyReturn, false);
    frame(input, pressed, held, Decide);
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(held);
    headless::setKey(kKeyReturn, true);
    frame(input, pressed, held, Decide);
    EXPECT_TRUE(pressed);
    frame(input, pressed, held, Decide);
    EXPECT_FALSE(pressed);
    EXPECT_TRUE(held);
}

TEST_F(InputTest, PadButtonHeldAcrossAResetActsOnlyAfterItsRelease) {
    PlayerInput& input = inputs[0];
    bool pressed = false;
    bool held = false;
    input.padPrev = 0;  // a record in use, not a fresh one
    headless::setPad(1, kButton1);
    frame(input, pressed, held, Decide);
    ASSERT_TRUE(pressed);
    // The reset keeps the record's pad and bindings, and marks button 1, still down, as already
    // down last frame.
    resetInput(input);
    EXPECT_EQ(input.padIndex, 1);
    EXPECT_EQ(input.bindings, &table);
    frame(input, pressed, held, Decide);
    EXPECT_FALSE(pressed);
    EXPECT_TRUE(held);
    headless::setPad(1, 0);
    frame(input, pressed, held, Decide);
    headless::setPad(1, kButton1);
    frame(input, pressed, held, Decide);
    EXPECT_TRUE(pressed);
}

TEST_F(InputTest, ResetClearsEveryFieldButPadAndBindings) {
    PlayerInput& input = inputs[1];
    input.padIndex = 2;
    input.padNow = 5;
    input.padPrev = 0;
    input.keysNow.fill(1);
    input.keysPrev.fill(0);
    resetInput(input);
    EXPECT_EQ(input.padNow, 0u);
    // All previous bits and keys read as down, so nothing still held looks like a new press after
    // the reset.
    EXPECT_EQ(input.padPrev, 0xFFFFFFFFu);
    for (int k = 0; k < 256; ++k) {
        ASSERT_EQ(input.keysNow[static_cast<size_t>(k)], 0) << k;
        ASSERT_EQ(input.keysPrev[static_cast<size_t>(k)], 1) << k;
    }
    EXPECT_EQ(input.padIndex, 2);
    EXPECT_EQ(input.bindings, &table);
}

TEST_F(InputTest, MultiBitMaskAnswersToAnyOfItsBits) {
    table[1].entries[Decide] = static_cast<int>(kButton1 | kButton2);  // 48
    for (uint32_t bits : {kButton1, kButton2, kButton1 | kButton2}) {
        SCOPED_TRACE(bits);
        PlayerInput input = inputs[0];
        input.padNow = bits;
        input.padPrev = 0;
        EXPECT_TRUE(isPressed(input, Decide));
        EXPECT_TRUE(isHeld(input, Decide));
    }
    // Button 1 already held, button 2 joins: the new bit is a press.
    PlayerInput input = inputs[0];
    // Pressed is judged bit by bit: prev 16 and now 48 make bit 32 new, so Decide is pressed
    // though button 1 was already down.
    input.padPrev = kButton1;
    input.padNow = kButton1 | kButton2;
    EXPECT_TRUE(isPressed(input, Decide));
    input.padPrev = kButton1 | kButton2;
    // Prev 48 and now 32 add no new bit, so Decide is held only.
    input.padNow = kButton2;
    EXPECT_FALSE(isPressed(input, Decide));
    EXPECT_TRUE(isHeld(input, Decide));
    // Button 3 is not in the mask.
    input.padNow = 1u << 6;
    EXPECT_FALSE(isHeld(input, Decide));
}

TEST_F(InputTest, KeyCodeOutsideTheKeyStatesIsNeverDown) {
    PlayerInput input = inputs[0];
    // Every byte around the key states reads as "down", so an unguarded index would answer yes.
    input.padPrev = 0x01010101u;
    input.keysNow.fill(1);
    input.keysPrev.fill(1);
    // Codes below 0, just past 255, far past it and both int extremes are tried; keysPrev is
    // cleared for isPressed so that only the range check can refuse.
    for (int code : {-1, 256, 257, 1000, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(code);
        table[0].entries[Cancel] = code;
        EXPECT_FALSE(isHeld(input, Cancel));
        input.keysPrev.fill(0);
        EXPECT_FALSE(isPressed(input, Cancel));
        input.keysPrev.fill(1);
    }
    // 255, the last key state, still answers, so the range check does not cut valid codes.
    table[0].entries[Cancel] = 255;
    EXPECT_TRUE(isHeld(input, Cancel));
}

}  // namespace
