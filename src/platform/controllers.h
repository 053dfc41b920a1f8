// Joypads through SDL's game controller API, with hot-plug: the first pad connected is pad 1.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kit {

// Bits that went down on one pad (1-based); pad 0 when an event pressed nothing.
struct PadPress {
    int pad = 0;
    uint32_t bits = 0;
};

class Controllers {
public:
    // Opens every game controller already connected.
    void openAll();
    void closeAll();
    // Follows SDL_CONTROLLERDEVICEADDED / REMOVED events, and tells which bits a button or
    // stick event pressed (a stick counts once as it crosses into a direction).
    PadPress handle(const SDL_Event& e);
    int count() const { return static_cast<int>(pads_.size()); }
    // Bit set of pad index (1-based); 0 for a pad that is not connected.
    uint32_t bits(int index) const;

private:
    void open(int deviceIndex);
    int indexOfInstance(SDL_JoystickID id) const;
    std::vector<SDL_GameController*> pads_;  // in the order they were connected
    std::vector<uint32_t> axisDown_;         // per pad: the bits its sticks and triggers hold down
};

// d-pad and left stick to bits 0-3 (down, left, right, up); the other buttons in SDL's order to
// bits 4 and up (A = button 1 = bit 4); the two triggers to bits 30 and 31.
uint32_t padBits(SDL_GameController* pad);
// The bit of one button, and the bits an axis at value stands for (0 below the threshold).
uint32_t buttonBit(int button);
uint32_t axisBits(int axis, int value);

}  // namespace kit
