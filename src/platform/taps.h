// Every press counts, even on a busy machine: the game samples key and button states once per
// frame, so a press that begins and ends between two samples would never be seen, and two
// presses in one slow frame would merge. The kit therefore keeps the presses in the order they
// happened and hands them to the game one per frame: the frame that takes a press sees its key
// down, even if it is already up again; a key pressed again before the game saw it go up is
// shown up for one frame first. A key that is simply held is reported as it is, so held keys
// repeat at the game's own pace. Both backends use this, the window with the system's events and
// the headless twin with the presses a test scripts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace kit {

class Taps {
public:
    // Sources: the 256 key codes, then the 32 bits of joypad 1 and of joypad 2.
    static constexpr int kSources = 256 + 2 * 32;
    using States = std::array<uint8_t, kSources>;
    static constexpr int keySource(int code) { return code; }
    static constexpr int padSource(int pad, int bit) { return 256 + 32 * (pad - 1) + bit; }

    // A press began (not the system's repeat of a held key).
    void pressed(int source);
    // A frame begins to read: takes the press it will show, if any.
    void nextFrame();
    // Turns physical states into what this frame sees.
    void apply(States& states);
    void clear();

private:
    // More presses than any player makes in a frame; past it the newest are dropped.
    static constexpr size_t kMostWaiting = 64;
    std::deque<int> waiting_;
    int taken_ = -1;
    States stillWaiting_{};
    States lastSeen_{};
};

// Reads for the frames: the first read after a frame was shown starts the next frame of Taps;
// every read then asks the backend's physical states afresh and runs them through it.
class FrameInput {
public:
    template <typename Physical>
    const Taps::States& read(Physical physical) {
        if (!begun_) {
            taps_.nextFrame();
            begun_ = true;
        }
        physical(states_);
        taps_.apply(states_);
        return states_;
    }
    void pressed(int source) { taps_.pressed(source); }
    // The frame is shown: the next read belongs to the next frame.
    void frameShown() { begun_ = false; }
    void clear() {
        taps_.clear();
        begun_ = false;
    }

private:
    Taps taps_;
    Taps::States states_{};
    bool begun_ = false;
};

// The keyboard's part of the states, and joypad index's bits (1 or 2).
void keysOf(const Taps::States& states, uint8_t out[256]);
uint32_t padOf(const Taps::States& states, int index);
// Puts the keyboard's states and the bits of both joypads into states.
void putKeys(const uint8_t keys[256], Taps::States& states);
void putPad(int index, uint32_t bits, Taps::States& states);

}  // namespace kit
