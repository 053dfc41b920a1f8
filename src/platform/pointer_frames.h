// The mouse for the frames, kept as the key presses are (taps.h): what the window reports (or a
// test scripts) waits in order, and each frame takes it up to and including the next press or
// release of a button. So a click that begins and ends between two frames is still seen, at the
// spot where it happened, and two clicks in one slow frame stay two. Both backends use it.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/kit.h"

namespace kit {

struct PointerEvent {
    enum class Kind {
        Move,     // the player moved the pointer to (x, y)
        Shift,    // the picture moved under a still pointer: it is now over (x, y)
        Leave,    // the pointer left the window
        Press,    // button went down at (x, y)
        Release,  // button came up at (x, y)
        LetGo,    // every button counts as up, without a click (the window lost the focus)
        Wheel,    // (x, y) notches
    };
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    uint32_t button = 0;
};

class PointerFrames {
public:
    // A click may wander this many game pixels from where its button went down (a hand is not
    // still); further, it is a drag.
    static constexpr int kClickSlack = 4;

    void add(const PointerEvent& event);
    // A key or a joypad button was pressed: the pointer is hidden until the mouse is used again.
    void keyUsed() { shown_ = false; }
    // Whether the pointer should be seen: after any use of the mouse, not after keys or a pad.
    bool shown() const { return shown_; }

    // The frame has been shown: the next begin() takes the next frame's share. A frame that never
    // asked lets its share go, so nothing done meanwhile (in the computer's turn, say) acts later.
    void frameShown() {
        begin();
        begun_ = false;
    }
    // Takes this frame's share of the events, once a frame (its first read does).
    void begin();
    // What this frame sees.
    const in::Mouse& frame() {
        begin();
        frame_.inUse = shown_;
        return frame_;
    }
    // Drops the rest of this frame's presses, clicks, moves and wheel: a modal box opened or
    // closed over the frame, and what the player did to it belongs to it alone.
    void settle();
    // The buttons down now will come up without a click.
    void forgetHeld();

private:
    // More events than a frame ever gets; past it the oldest moves go first.
    static constexpr size_t kMostWaiting = 256;
    void apply(const PointerEvent& e, bool& transition);
    void strayFrom(int x, int y);

    std::deque<PointerEvent> waiting_;
    in::Mouse frame_;
    bool begun_ = false;
    bool shown_ = true;
    // Where each button (bit index) went down, and whether the pointer has wandered since.
    int downX_[3] = {};
    int downY_[3] = {};
    bool strayed_[3] = {};
};

}  // namespace kit
