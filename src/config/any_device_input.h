// Input for the screens that whoever sits at the machine may answer (the settings screen and the
// dialogs drawn in the window): the keyboard and both joypads at once, each through its own row
// of the bindings. Return always decides and Esc always cancels, whatever the bindings say, so
// no binding can leave a player without a way to answer.
#pragma once

#include <array>
#include <cstdint>

#include "data/records.h"

struct AnyDeviceInput {
    std::array<uint8_t, 256> keysNow{};
    std::array<uint8_t, 256> keysPrev = PlayerInput::allOnes();
    std::array<uint32_t, 2> padsNow{};
    std::array<uint32_t, 2> padsPrev{0xFFFFFFFFu, 0xFFFFFFFFu};
    unsigned modalsSeen = 0;  // sys::modalsEnded() at the last sample
    // When each key and pad bit last went down, for the key repeat (config/input.h).
    std::array<int, 256> keyDownAt{};
    std::array<std::array<int, 32>, 2> padDownAt{};
};

// Reads the keyboard and joypads 1 and 2.
void sampleAnyDevice(AnyDeviceInput& input);
// Newly down on any device.
bool anyPressed(const AnyDeviceInput& input, const BindingTable& bindings, int action);
// Down on any device.
bool anyHeld(const AnyDeviceInput& input, const BindingTable& bindings, int action);
// Pressed on any device, or held with a repeat due since lastStep (config/input.h's repeatDue).
bool anySteps(const AnyDeviceInput& input, const BindingTable& bindings, int action, int now, int lastStep,
              bool moreThan = false);
void endAnyDeviceFrame(AnyDeviceInput& input);
// Counts everything as held, so a key still down from the screen before does not act.
void resetAnyDevice(AnyDeviceInput& input);
