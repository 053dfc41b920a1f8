// Joypads through SDL's game controller API, with hot-plug: the first pad connected is pad 1.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kit {

class Controllers {
public:
    // Opens every game controller already connected.
    void openAll();
    void closeAll();
    // Follows SDL_CONTROLLERDEVICEADDED / REMOVED events; other events are ignored.
    void handle(const SDL_Event& e);
    int count() const { return static_cast<int>(pads_.size()); }
    // Bit set of pad index (1-based); 0 for a pad that is not connected.
    uint32_t bits(int index) const;

private:
    void open(int deviceIndex);
    std::vector<SDL_GameController*> pads_;  // in the order they were connected
};

// d-pad and left stick to bits 0-3 (down, left, right, up); the other buttons in SDL's order to
// bits 4 and up (A = button 1 = bit 4); the two triggers to bits 30 and 31.
uint32_t padBits(SDL_GameController* pad);

}  // namespace kit
