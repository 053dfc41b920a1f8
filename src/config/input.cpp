#include "config/input.h"

#include "platform/kit.h"

namespace {

// Which question is asked of the bound key or pad bits.
enum class Edge { Pressed, Held };

bool keyDown(const std::array<uint8_t, 256>& keys, int code) {
    // A hand-edited config.txt can hold any number; such a key simply never counts as down.
    if (code < 0 || code >= static_cast<int>(keys.size())) return false;
    return keys[static_cast<size_t>(code)] == 1;
}

bool answer(const PlayerInput& input, int action, Edge edge) {
    if (input.bindings == nullptr || action < 0 || action >= kActionCount) return false;
    const BindingTable& table = *input.bindings;
    // While any pad bit is down the keyboard is not looked at, for every action.
    if (input.padNow != 0) {
        if (input.padIndex < 1 || input.padIndex >= static_cast<int>(table.size())) return false;
        const uint32_t mask = static_cast<uint32_t>(table[static_cast<size_t>(input.padIndex)].entries[static_cast<size_t>(action)]);
        if (edge == Edge::Held) return (mask & input.padNow) != 0;
        return (mask & input.padNow & ~input.padPrev) != 0;
    }
    const int code = table[0].entries[static_cast<size_t>(action)];
    if (edge == Edge::Held) return keyDown(input.keysNow, code);
    return keyDown(input.keysNow, code) && !keyDown(input.keysPrev, code);
}

}  // namespace

void sampleInput(PlayerInput& input) {
    // A dialog or line input has been answered since the last sample: what answered it may still
    // be down and must be let go before it acts here.
    if (input.modalsSeen != sys::modalsEnded()) {
        input.modalsSeen = sys::modalsEnded();
        input.keysPrev.fill(1);
        input.padPrev = 0xFFFFFFFFu;
    }
    input.padNow = in::pad(input.padIndex);
    in::keys(input.keysNow.data());
}

bool isPressed(const PlayerInput& input, int action) { return answer(input, action, Edge::Pressed); }

bool isHeld(const PlayerInput& input, int action) { return answer(input, action, Edge::Held); }

void endInputFrame(PlayerInput& input) {
    input.padPrev = input.padNow;
    input.keysPrev = input.keysNow;
}

void resetInput(PlayerInput& input) {
    in::forgetMouseButtons();
    input.padNow = 0;
    input.padPrev = 0xFFFFFFFFu;
    input.keysNow.fill(0);
    input.keysPrev.fill(1);
}

bool isFixedKeyPressed(const PlayerInput& input, int keyCode) {
    if (input.padNow != 0 || keyCode < 0 || keyCode >= static_cast<int>(input.keysNow.size())) return false;
    if (input.bindings != nullptr)
        for (int code : (*input.bindings)[0].entries)
            if (code == keyCode) return false;
    return keyDown(input.keysNow, keyCode) && !keyDown(input.keysPrev, keyCode);
}

bool isFixedButtonPressed(const PlayerInput& input, uint32_t button) {
    if (input.bindings == nullptr || input.padIndex < 1 || input.padIndex >= static_cast<int>(input.bindings->size()))
        return false;
    for (int mask : (*input.bindings)[static_cast<size_t>(input.padIndex)].entries)
        if ((static_cast<uint32_t>(mask) & button) != 0) return false;
    return (input.padNow & button) != 0 && (input.padPrev & button) == 0;
}

bool anyActionPressed(const PlayerInput& input) {
    PlayerInput look = input;
    sampleInput(look);
    for (int action = 0; action < kActionCount; ++action)
        if (isPressed(look, action)) return true;
    return in::mouse().pressed != 0;
}
