/*
 * Turns SDL game controller buttons and axes into one 32-bit mask per pad and keeps the list of
 * connected pads. pads_ and axisDown_ are parallel vectors: open, closeAll and the removal branch
 * of handle change both together, so an index into one is always valid in the other. A pad's
 * number is its index plus one, so removing a pad renumbers every pad after it. handle reports
 * only bits that newly went down, while bits polls a pad's whole current state through padBits.
 */
#include "platform/controllers.h"

namespace {

// Stick or trigger travel beyond this counts as pressed.
constexpr Sint16 kAxisThreshold = 16000;

}  // namespace

namespace kit {

// SDL's d-pad buttons take the same bits 0-3 as the left stick, so stick and d-pad read alike.
uint32_t buttonBit(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 1u;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 2u;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 4u;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 8u;
        default: break;
    }
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return 0;
    // The buttons in SDL's order from bit 4, the four d-pad buttons left out.
    int bit = 4 + button;
    // Worked example: A (0) gives bit 4 and START (6) gives bit 10, while MISC1 (15), after the
    // four d-pad buttons, gives 4 + 15 - 4 = 15, so no bit is left unused.
    if (button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) bit -= 4;
    // Bits 30 and 31 are kept for the triggers.
    return bit < 30 ? 1u << bit : 0;
}

uint32_t axisBits(int axis, int value) {
    switch (axis) {
        // A value of exactly ±16000 does not count as pressed; -20000 on LEFTX gives 2 (left).
        case SDL_CONTROLLER_AXIS_LEFTX: return value < -kAxisThreshold ? 2u : (value > kAxisThreshold ? 4u : 0);
        // SDL's Y axis grows downward, so a positive value is down (bit 0).
        case SDL_CONTROLLER_AXIS_LEFTY: return value < -kAxisThreshold ? 8u : (value > kAxisThreshold ? 1u : 0);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return value > kAxisThreshold ? 1u << 30 : 0;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return value > kAxisThreshold ? 1u << 31 : 0;
        default: return 0;
    }
}

uint32_t padBits(SDL_GameController* c) {
    if (!c || !SDL_GameControllerGetAttached(c)) return 0;
    uint32_t bits = 0;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b))) bits |= buttonBit(b);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        bits |= axisBits(a, SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a)));
    return bits;
}

void Controllers::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    for (SDL_GameController* known : pads_)
        if (known == c) {
            // SDL_GameControllerOpen returns the same pointer for a device that is already open.
            SDL_GameControllerClose(c);  // opening again only added a reference
            return;
        }
    pads_.push_back(c);
    // Keeps axisDown_ the same length as pads_.
    axisDown_.push_back(0);
}

void Controllers::openAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void Controllers::closeAll() {
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    pads_.clear();
    axisDown_.clear();
}

int Controllers::indexOfInstance(SDL_JoystickID id) const {
    for (size_t i = 0; i < pads_.size(); ++i) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(pads_[i]);
        if (j && SDL_JoystickInstanceID(j) == id) return static_cast<int>(i);
    }
    return -1;
}

PadPress Controllers::handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For this event, which is a device index; for the other events it is an instance id,
        // which is why they go through indexOfInstance.
        open(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        const int i = indexOfInstance(e.cdevice.which);
        if (i >= 0) {
            SDL_GameControllerClose(pads_[static_cast<size_t>(i)]);
            pads_.erase(pads_.begin() + i);
            axisDown_.erase(axisDown_.begin() + i);
        }
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        const int i = indexOfInstance(e.cbutton.which);
        if (i >= 0) return {i + 1, buttonBit(e.cbutton.button)};
    } else if (e.type == SDL_CONTROLLERAXISMOTION) {
        const int i = indexOfInstance(e.caxis.which);
        if (i >= 0) {
            // The bits this axis can stand for: both of its directions.
            const uint32_t mask = axisBits(e.caxis.axis, -32768) | axisBits(e.caxis.axis, 32767);
            const uint32_t now = axisBits(e.caxis.axis, e.caxis.value);
            uint32_t& held = axisDown_[static_cast<size_t>(i)];
            // Worked example on LEFTX: mask is 2|4 = 6; with held = 2 (left) and now = 4 (right),
            // pressed = 4 and held becomes (2 & ~6) | 4 = 4. Going back to centre clears the
            // axis's held bits, so the next crossing counts again.
            const uint32_t pressed = now & ~held;
            held = (held & ~mask) | now;
            return {i + 1, pressed};
        }
    }
    return {};
}

uint32_t Controllers::bits(int index) const {
    if (index < 1 || index > count()) return 0;
    return padBits(pads_[static_cast<size_t>(index - 1)]);
}

}  // namespace kit
