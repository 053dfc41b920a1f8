#include "platform/controllers.h"

namespace {

// Stick or trigger travel beyond this counts as pressed.
constexpr Sint16 kAxisThreshold = 16000;

}  // namespace

namespace kit {

uint32_t padBits(SDL_GameController* c) {
    if (!c || !SDL_GameControllerGetAttached(c)) return 0;
    uint32_t bits = 0;
    Sint16 sx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    Sint16 sy = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || sy > kAxisThreshold) bits |= 1u;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || sx < -kAxisThreshold) bits |= 2u;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || sx > kAxisThreshold) bits |= 4u;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) || sy < -kAxisThreshold) bits |= 8u;
    int bit = 4;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && bit < 30; ++b) {
        if (b >= SDL_CONTROLLER_BUTTON_DPAD_UP && b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) continue;
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b))) bits |= 1u << bit;
        ++bit;
    }
    if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kAxisThreshold) bits |= 1u << 30;
    if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kAxisThreshold) bits |= 1u << 31;
    return bits;
}

void Controllers::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    for (SDL_GameController* known : pads_)
        if (known == c) {
            SDL_GameControllerClose(c);  // opening again only added a reference
            return;
        }
    pads_.push_back(c);
}

void Controllers::openAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void Controllers::closeAll() {
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    pads_.clear();
}

void Controllers::handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        open(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (size_t i = 0; i < pads_.size(); ++i) {
            SDL_Joystick* j = SDL_GameControllerGetJoystick(pads_[i]);
            if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
                SDL_GameControllerClose(pads_[i]);
                pads_.erase(pads_.begin() + static_cast<long>(i));
                break;
            }
        }
    }
}

uint32_t Controllers::bits(int index) const {
    if (index < 1 || index > count()) return 0;
    return padBits(pads_[static_cast<size_t>(index - 1)]);
}

}  // namespace kit
