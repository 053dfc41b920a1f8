#include "config/any_device_input.h"

#include <algorithm>

#include "config/input.h"
#include "config/key_bindings.h"
#include "platform/kit.h"

namespace {

constexpr int kReturnKey = 28;
constexpr int kEscKey = 1;

bool down(const std::array<uint8_t, 256>& keys, int code) {
    return code >= 0 && code < 256 && keys[static_cast<size_t>(code)] == 1;
}

// The keys that answer for action: its bound key, and Return for Decide and Esc for Cancel. A
// bound key that is the other fixed one does not count (an old config.txt may bind Decide to Esc).
std::array<int, 2> keysFor(const BindingTable& bindings, int action) {
    int bound = boundEntry(bindings, 0, action);
    if (action == Decide) return {kReturnKey, bound == kEscKey ? -1 : bound};
    if (action == Cancel) return {kEscKey, bound == kReturnKey ? -1 : bound};
    return {bound, -1};
}

enum class Edge { Pressed, Held };

bool answer(const AnyDeviceInput& input, const BindingTable& bindings, int action, Edge edge) {
    if (action < 0 || action >= kActionCount) return false;
    for (int code : keysFor(bindings, action)) {
        if (down(input.keysNow, code) && (edge == Edge::Held || !down(input.keysPrev, code))) return true;
    }
    for (size_t pad = 0; pad < input.padsNow.size(); ++pad) {
        uint32_t mask = static_cast<uint32_t>(boundEntry(bindings, pad + 1, action));
        uint32_t bits = mask & input.padsNow[pad];
        if (edge == Edge::Pressed) bits &= ~input.padsPrev[pad];
        if (bits != 0) return true;
    }
    return false;
}

// Since when the action has been held on some device: the earliest going down among its keys and
// bits that are down now; -1 when none is.
int heldFor(const AnyDeviceInput& input, const BindingTable& bindings, int action, int now) {
    int longest = -1;
    for (int code : keysFor(bindings, action))
        if (down(input.keysNow, code))
            longest = std::max(longest, static_cast<int>(elapsedSince(now, input.keyDownAt[static_cast<size_t>(code)])));
    for (size_t pad = 0; pad < input.padsNow.size(); ++pad) {
        const uint32_t bits = static_cast<uint32_t>(boundEntry(bindings, pad + 1, action)) & input.padsNow[pad];
        for (size_t b = 0; b < 32; ++b)
            if (bits >> b & 1u) longest = std::max(longest, static_cast<int>(elapsedSince(now, input.padDownAt[pad][b])));
    }
    return longest;
}

}  // namespace

bool anySteps(const AnyDeviceInput& input, const BindingTable& bindings, int action, int now, int lastStep,
              bool moreThan) {
    if (anyPressed(input, bindings, action)) return true;
    if (action < 0 || action >= kActionCount) return false;
    const int held = heldFor(input, bindings, action, now);
    return held >= 0 && repeatDue(static_cast<int>(elapsedSince(now, lastStep)), held, moreThan);
}

void sampleAnyDevice(AnyDeviceInput& input) {
    // As for one side's input: what answered a dialog since the last sample is let go first.
    if (input.modalsSeen != sys::modalsEnded()) {
        input.modalsSeen = sys::modalsEnded();
        input.keysPrev.fill(1);
        input.padsPrev.fill(0xFFFFFFFFu);
    }
    in::keys(input.keysNow.data());
    input.padsNow[0] = in::pad(1);
    input.padsNow[1] = in::pad(2);
    const int now = sys::ticks();
    for (size_t k = 0; k < input.keysNow.size(); ++k)
        if (input.keysNow[k] && !input.keysPrev[k]) input.keyDownAt[k] = now;
    for (size_t pad = 0; pad < 2; ++pad)
        for (size_t b = 0; b < 32; ++b)
            if ((input.padsNow[pad] >> b & 1u) && !(input.padsPrev[pad] >> b & 1u)) input.padDownAt[pad][b] = now;
}

bool anyPressed(const AnyDeviceInput& input, const BindingTable& bindings, int action) {
    return answer(input, bindings, action, Edge::Pressed);
}

bool anyHeld(const AnyDeviceInput& input, const BindingTable& bindings, int action) {
    return answer(input, bindings, action, Edge::Held);
}

void endAnyDeviceFrame(AnyDeviceInput& input) {
    input.keysPrev = input.keysNow;
    input.padsPrev = input.padsNow;
}

void resetAnyDevice(AnyDeviceInput& input) {
    input.keysNow.fill(0);
    input.keysPrev.fill(1);
    input.padsNow.fill(0);
    input.padsPrev.fill(0xFFFFFFFFu);
}
