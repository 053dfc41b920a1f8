#include "match/cursor.h"

#include "config/input.h"
#include "data/sounds.h"
#include "data/view_layout.h"

bool stepTrigger(FrameContext& f, int action) {
    const PlayerInput& in = f.input();
    if (isPressed(in, action)) return true;
    if (!isHeld(in, action)) return false;
    int el = f.elapsed();
    return el >= kRepeatDelayMs || (el >= 80 && isHeld(in, FastMove));
}

bool menuTrigger(FrameContext& f, int action) {
    const PlayerInput& in = f.input();
    return isPressed(in, action) || (isHeld(in, action) && f.elapsed() >= kRepeatDelayMs);
}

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
    if (stepTrigger(f, Right) && p.cursorX < static_cast<int>(f.map[static_cast<size_t>(p.cursorY)].size()) - 1) {
        ++p.cursorX;
        moved = true;
    }
    if (moved) {
        f.stamp();
        playSound(Sound::CursorStep);
    }
}

void showCursor(FrameContext& f, int cellX, int cellY) { f.showThis(ShownCursor{Cell{cellX, cellY}}); }

void showRange(FrameContext& f) {
    if (!f.show) return;
    const RangeTint tint = f.player.selSide != f.player.side  ? RangeTint::Enemy
                           : f.selectedUnitConst().acted       ? RangeTint::Acted
                                                               : RangeTint::Own;
    f.showThis(ShownRange{f.player.reachable, tint});
}
