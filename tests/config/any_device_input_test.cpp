/*
 * Tests that an AnyDeviceInput answers an action from the keyboard or from any connected pad, each
 * pad judged by its own row of the binding table, with Return deciding and Esc cancelling whatever
 * is bound. A frame is sample, ask, then end: pressed needs the input down now and not at the last
 * frame's end, held only needs it down now. A reset makes anything already down count as held but
 * not pressed until it is released.
 */
#include "config/any_device_input.h"

#include <gtest/gtest.h>

#include "config/key_bindings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// Pad buttons start at bit 4, so button 4 is bit 7; the default pad rows decide with button 1 and
// cancel with button 2.
constexpr uint32_t kButton1 = 1u << 4;
constexpr uint32_t kButton2 = 1u << 5;
constexpr uint32_t kButton4 = 1u << 7;

struct DeviceCase {
    const char* what;
    int key;        // -1: none
    // Pads are numbered from 1 as headless::setPad takes them.
    int pad;        // 0: none
    uint32_t bits;
    int action;
    bool answers;
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.what; }

class AnyDevice : public ::testing::TestWithParam<DeviceCase> {
protected:
    void SetUp() override {
        headless::use();
        // Two connected pads put both pad rows of the table in play.
        headless::setPadCount(2);
        ASSERT_EQ(sys::init(), 0);
        setDefaultBindings(inputs, bindings);
        // Decide is Z and Cancel is Return on the keyboard; the second pad decides with button 4.
        bindings[0].entries[Decide] = kKeyZ;
        bindings[0].entries[Cancel] = kKeyReturn;
        // Only the second pad's row moves Decide, so button 1 still decides on the first pad but
        // answers nothing on the second.
        bindings[2].entries[Decide] = static_cast<int>(kButton4);
    }
    void TearDown() override { sys::end(); }

    std::array<PlayerInput, 2> inputs;
    BindingTable bindings{};
};

TEST_P(AnyDevice, AnswersThroughEachDevicesOwnBindingsAndTheFixedKeys) {
    const DeviceCase& c = GetParam();
    AnyDeviceInput input;
    // Sampling and ending a frame with nothing down first clears the previous state, so the case's
    // input is a fresh edge.
    sampleAnyDevice(input);
    endAnyDeviceFrame(input);  // a frame with nothing down
    if (c.key >= 0) headless::setKey(c.key, true);
    if (c.pad > 0) headless::setPad(c.pad, c.bits);
    sampleAnyDevice(input);
    EXPECT_EQ(anyPressed(input, bindings, c.action), c.answers);
    EXPECT_EQ(anyHeld(input, bindings, c.action), c.answers);
    // Ending the frame makes this state the previous one; sampling again with the same inputs down
    // gives held but not pressed.
    endAnyDeviceFrame(input);
    sampleAnyDevice(input);
    EXPECT_FALSE(anyPressed(input, bindings, c.action)) << "still down is not new";
    EXPECT_EQ(anyHeld(input, bindings, c.action), c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnyDevice,
    ::testing::Values(DeviceCase{"bound key", kKeyZ, 0, 0, Decide, true},
                      DeviceCase{"Return decides whatever is bound", kKeyReturn, 0, 0, Decide, true},
                      DeviceCase{"Return bound to cancel does not cancel", kKeyReturn, 0, 0, Cancel, false},
                      DeviceCase{"Esc cancels", kKeyEsc, 0, 0, Cancel, true},
                      DeviceCase{"arrow key", kKeyLeft, 0, 0, Left, true},
                      DeviceCase{"first pad's row", -1, 1, kButton1, Decide, true},
                      DeviceCase{"second pad's row", -1, 2, kButton4, Decide, true},
                      DeviceCase{"a button of the first pad's row on the second", -1, 2, kButton1, Decide, false},
                      DeviceCase{"second pad cancels", -1, 2, kButton2, Cancel, true},
                      DeviceCase{"a pad held does not hide the keyboard", kKeyZ, 1, 1u, Decide, true}));

TEST_F(AnyDevice, AfterAResetWhatIsDownCountsOnlyOnceReleased) {
    AnyDeviceInput input;
    headless::setKey(kKeyReturn, true);
    headless::setPad(1, kButton1);
    // Return and pad button 1 are down before the reset, so the first sample after it finds Decide
    // held but not newly pressed.
    resetAnyDevice(input);
    sampleAnyDevice(input);
    EXPECT_FALSE(anyPressed(input, bindings, Decide));
    EXPECT_TRUE(anyHeld(input, bindings, Decide));
}

}  // namespace
