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
};

// Reads the keyboard and joypads 1 and 2.
void sampleAnyDevice(AnyDeviceInput& input);
// Newly down on any device.
bool anyPressed(const AnyDeviceInput& input, const BindingTable& bindings, int action);
// Down on any device.
bool anyHeld(const AnyDeviceInput& input, const BindingTable& bindings, int action);
void endAnyDeviceFrame(AnyDeviceInput& input);
// Counts everything as held, so a key still down from the screen before does not act.
void resetAnyDevice(AnyDeviceInput& input);
