#include "config/input.h"

#include <algorithm>

#include "config/key_bindings.h"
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
        const uint32_t mask = static_cast<uint32_t>(boundEntry(table, static_cast<size_t>(input.padIndex), action));
        if (edge == Edge::Held) return (mask & input.padNow) != 0;
        return (mask & input.padNow & ~input.padPrev) != 0;
    }
    const int code = boundEntry(table, 0, action);
    if (edge == Edge::Held) return keyDown(input.keysNow, code);
    return keyDown(input.keysNow, code) && !keyDown(input.keysPrev, code);
}

KeyRepeat repeatInForce;

// Notes when each key and pad bit went down, for the key repeat.
void noteDownTimes(PlayerInput& input, int now) {
    for (size_t k = 0; k < input.keysNow.size(); ++k)
        if (input.keysNow[k] && !input.keysPrev[k]) input.keyDownAt[k] = now;
    for (size_t b = 0; b < input.padDownAt.size(); ++b)
        if ((input.padNow >> b & 1u) && !(input.padPrev >> b & 1u)) input.padDownAt[b] = now;
}

}  // namespace

void setKeyRepeat(const KeyRepeat& repeat) { repeatInForce = repeat; }

const KeyRepeat& keyRepeat() { return repeatInForce; }

bool repeatDue(int sinceStepMs, int heldMs, bool moreThan) {
    const int wait = sinceStepMs >= heldMs ? repeatInForce.delayMs : repeatInForce.rateMs;
    return moreThan ? sinceStepMs > wait : sinceStepMs >= wait;
}

int heldFor(const PlayerInput& input, int action, int now) {
    if (!isHeld(input, action)) return -1;
    const BindingTable& table = *input.bindings;
    int downAt = now;
    if (input.padNow != 0) {
        const uint32_t bits = static_cast<uint32_t>(boundEntry(table, static_cast<size_t>(input.padIndex), action)) & input.padNow;
        for (size_t b = 0; b < input.padDownAt.size(); ++b)
            if (bits >> b & 1u) downAt = std::min(downAt, input.padDownAt[b]);
    } else {
        downAt = input.keyDownAt[static_cast<size_t>(boundEntry(table, 0, action))];
    }
    return static_cast<int>(elapsedSince(now, downAt));
}

bool actionDownAnywhere(const BindingTable& table, int action) {
    uint8_t keys[256];
    in::keys(keys);
    const int code = boundEntry(table, 0, action);
    if (code >= 0 && code < 256 && keys[code]) return true;
    for (int pad = 1; pad <= 2; ++pad)
        if ((static_cast<uint32_t>(boundEntry(table, static_cast<size_t>(pad), action)) & in::pad(pad)) != 0) return true;
    return false;
}

bool steps(const PlayerInput& input, int action, int now, int lastStep, bool moreThan) {
    if (isPressed(input, action)) return true;
    const int held = heldFor(input, action, now);
    return held >= 0 && repeatDue(static_cast<int>(elapsedSince(now, lastStep)), held, moreThan);
}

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
    noteDownTimes(input, sys::ticks());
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

bool anyActionPressed(const PlayerInput& input) {
    PlayerInput look = input;
    sampleInput(look);
    for (int action = 0; action < kActionCount; ++action)
        if (isPressed(look, action)) return true;
    return in::mouse().pressed != 0;
}
