#include "platform/taps.h"

namespace kit {

void Taps::pressed(int source) {
    if (source < 0 || source >= kSources || waiting_.size() >= kMostWaiting) return;
    waiting_.push_back(source);
}

void Taps::nextFrame() {
    // One press per frame, in order, and only onto a key the last frame saw up: the game needs
    // an up between two downs to see two presses.
    taken_ = -1;
    if (!waiting_.empty() && !lastSeen_[static_cast<size_t>(waiting_.front())]) {
        taken_ = waiting_.front();
        waiting_.pop_front();
    }
    stillWaiting_.fill(0);
    for (int source : waiting_) stillWaiting_[static_cast<size_t>(source)] = 1;
}

void Taps::apply(States& states) {
    // A key whose press is still to come is up until then, so the presses keep their order.
    for (size_t s = 0; s < states.size(); ++s)
        if (stillWaiting_[s]) states[s] = 0;
    if (taken_ >= 0) states[static_cast<size_t>(taken_)] = 1;
    lastSeen_ = states;
}

void Taps::clear() {
    waiting_.clear();
    taken_ = -1;
    stillWaiting_.fill(0);
    lastSeen_.fill(0);
}

void keysOf(const Taps::States& states, uint8_t out[256]) {
    for (int code = 0; code < 256; ++code) out[code] = states[static_cast<size_t>(Taps::keySource(code))];
}

uint32_t padOf(const Taps::States& states, int index) {
    if (index < 1 || index > 2) return 0;
    uint32_t bits = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (states[static_cast<size_t>(Taps::padSource(index, bit))]) bits |= 1u << bit;
    return bits;
}

void putKeys(const uint8_t keys[256], Taps::States& states) {
    for (int code = 0; code < 256; ++code) states[static_cast<size_t>(Taps::keySource(code))] = keys[code] ? 1 : 0;
}

void putPad(int index, uint32_t bits, Taps::States& states) {
    for (int bit = 0; bit < 32; ++bit)
        states[static_cast<size_t>(Taps::padSource(index, bit))] = (bits >> bit) & 1u;
}

}  // namespace kit
