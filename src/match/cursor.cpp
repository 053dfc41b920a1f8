/*
 * Turns pressed and held directions into cursor steps and menu moves, and puts the cursor and the
 * selected unit's range into the frame's show. Repeat timing is measured from
 * player.lastActionTime, which a cursor move stamps.
 */
#include "match/cursor.h"

#include "config/input.h"
#include "data/sounds.h"
#include "data/view_layout.h"

// With FastMove held the cursor runs every 80 ms, whatever the repeat's settings.
constexpr int kFastMoveRepeatMs = 80;

bool stepTrigger(FrameContext& f, int action) {
    const PlayerInput& in = f.input();
    if (isPressed(in, action)) return true;
    // A negative hold means the action is not held, so there is no step.
    const int held = heldFor(in, action, f.now);
    if (held < 0) return false;
    const int el = f.elapsed();
    // With FastMove held, a step comes once 80 ms have passed since the stamp, whatever repeatDue
    // says.
    return repeatDue(el, held) || (el >= kFastMoveRepeatMs && isHeld(in, FastMove));
}

bool menuTrigger(FrameContext& f, int action) { return steps(f.input(), action, f.now, f.player.lastActionTime); }

void moveCursor(FrameContext& f) {
    Player& p = f.player;
    bool moved = false;
    // Every test sees the same time and stamp, so two held directions move diagonally.
    if (stepTrigger(f, Up) && p.cursorY >= 1) {
        --p.cursorY;
        moved = true;
    }
    if (stepTrigger(f, Left) && p.cursorX >= 1) {
        --p.cursorX;
        moved = true;
    }
    if (stepTrigger(f, Down) && p.cursorY < mapHeight(f.map) - 1) {
        ++p.cursorY;
        moved = true;
    }
    // The right edge is the length of the current row, after any Up or Down this frame.
    if (stepTrigger(f, Right) && p.cursorX < static_cast<int>(f.map[static_cast<size_t>(p.cursorY)].size()) - 1) {
        ++p.cursorX;
        moved = true;
    }
    if (moved) {
        // One stamp after all four tests, so each later repeat is measured from this frame.
        f.stamp();
        playSound(Sound::CursorStep);
    }
}

void showCursor(FrameContext& f, int cellX, int cellY) { f.showThis(ShownCursor{Cell{cellX, cellY}}); }

void showRange(FrameContext& f) {
    // With nothing to draw, the selected unit is not read.
    if (!f.show) return;
    // Another side's unit is Enemy whether or not it has acted.
    const RangeTint tint = f.player.selSide != f.player.side  ? RangeTint::Enemy
                           : f.selectedUnitConst().acted       ? RangeTint::Acted
                                                               : RangeTint::Own;
    f.showThis(ShownRange{f.player.reachable, tint});
}
