/*
 * Keeps the mouse state each frame reads. `add` queues the window's events, merging runs of moves
 * and dropping unknown buttons. Each frame's first `begin` clears the one-frame fields, then
 * applies queued events in order through `apply`. It stops after the first press or release that
 * actually changes a button, so the rest wait for later frames. `strayFrom` marks held buttons
 * that wandered past `kClickSlack`, and their release then yields no click.
 */
#include "platform/pointer_frames.h"

#include <cstdlib>

namespace kit {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

bool onPicture(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }

// The index picks the `downX_`, `downY_` and `strayed_` slot; `add` drops presses and releases
// that map to -1, so `apply` never indexes with it.
int buttonIndex(uint32_t button) {
    if (button == in::kMouseLeft) return 0;
    if (button == in::kMouseRight) return 1;
    if (button == in::kMouseMiddle) return 2;
    return -1;
}

}  // namespace

void PointerFrames::add(const PointerEvent& event) {
    using Kind = PointerEvent::Kind;
    // `Shift`, `Leave` and `LetGo` come from the window, not the hand, so they leave the pointer
    // hidden.
    if (event.kind != Kind::Shift && event.kind != Kind::Leave && event.kind != Kind::LetGo) shown_ = true;
    if (event.kind == Kind::Press || event.kind == Kind::Release) {
        if (buttonIndex(event.button) < 0) return;
    }
    // Only where the pointer ended up matters between two presses: a run of moves is one.
    if (!waiting_.empty() && event.kind == Kind::Move && waiting_.back().kind == Kind::Move) {
        waiting_.back() = event;
        return;
    }
    // Once 256 events wait, newcomers are dropped, except a move merged into a trailing move.
    if (waiting_.size() >= kMostWaiting) return;
    waiting_.push_back(event);
}

void PointerFrames::strayFrom(int x, int y) {
    for (int b = 0; b < 3; ++b) {
        if (!(frame_.held & (1u << b))) continue;
        // Example: down at (100, 100), moved to (105, 100): 5 > 4, so the button has strayed and
        // its release is no click.
        if (std::abs(x - downX_[b]) > kClickSlack || std::abs(y - downY_[b]) > kClickSlack) strayed_[b] = true;
    }
}

void PointerFrames::apply(const PointerEvent& e, bool& transition) {
    using Kind = PointerEvent::Kind;
    switch (e.kind) {
        case Kind::Move:
            // Re-entering the picture at the same spot still counts as a move.
            if (e.x != frame_.x || e.y != frame_.y || !frame_.inside) frame_.moved = true;
            frame_.x = e.x;
            frame_.y = e.y;
            frame_.inside = onPicture(e.x, e.y);
            strayFrom(e.x, e.y);
            break;
        case Kind::Shift:
            frame_.x = e.x;
            frame_.y = e.y;
            frame_.inside = onPicture(e.x, e.y);
            break;
        case Kind::Leave:
            frame_.inside = false;
            break;
        case Kind::Wheel:
            frame_.wheelX += e.x;
            frame_.wheelY += e.y;
            break;
        case Kind::LetGo:
            frame_.held = 0;
            break;
        case Kind::Press: {
            const int b = buttonIndex(e.button);
            // A press of a button already held changes nothing and ends no frame's share.
            if (frame_.held & e.button) break;
            if (e.x != frame_.x || e.y != frame_.y) frame_.moved = true;
            frame_.x = e.x;
            frame_.y = e.y;
            frame_.inside = onPicture(e.x, e.y);
            frame_.held |= e.button;
            frame_.pressed |= e.button;
            downX_[b] = e.x;
            downY_[b] = e.y;
            strayed_[b] = false;
            transition = true;
            break;
        }
        case Kind::Release: {
            const int b = buttonIndex(e.button);
            if (!(frame_.held & e.button)) break;
            strayFrom(e.x, e.y);
            frame_.held &= ~e.button;
            // Only a release near its press clicks; `held` loses the bit either way.
            if (!strayed_[b]) frame_.clicked |= e.button;
            transition = true;
            break;
        }
    }
}

void PointerFrames::begin() {
    // `begun_` keeps later reads of the same frame from taking more events until `frameShown`
    // clears it.
    if (begun_) return;
    begun_ = true;
    frame_.moved = false;
    frame_.pressed = 0;
    frame_.clicked = 0;
    frame_.wheelX = 0;
    frame_.wheelY = 0;
    bool transition = false;
    while (!waiting_.empty() && !transition) {
        const PointerEvent e = waiting_.front();
        waiting_.pop_front();
        apply(e, transition);
    }
}

void PointerFrames::forgetHeld() {
    begin();
    for (int b = 0; b < 3; ++b)
        if (frame_.held & (1u << b)) strayed_[b] = true;
}

void PointerFrames::settle() {
    begin();
    // The position and held buttons stay; only what this frame did is dropped.
    frame_.moved = false;
    frame_.pressed = 0;
    frame_.clicked = 0;
    frame_.wheelX = 0;
    frame_.wheelY = 0;
}

}  // namespace kit
