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

void drawCursor(const FrameContext& f, int cellX, int cellY) {
    gfx::image(f.view().cellX(cellX), f.view().cellY(cellY), f.player.cursorImage, true);
}

gfx::Color rangeColour(const FrameContext& f) {
    // Red is an enemy's threat, grey an own unit that has already acted: neither can be moved.
    if (f.player.selSide != f.player.side) return gfx::color(255, 0, 0);
    if (f.selectedUnitConst().acted) return gfx::color(128, 128, 128);
    return gfx::color(0, 0, 255);
}

void drawRangeOverlay(const FrameContext& f) {
    const Grid& reachable = f.player.reachable;
    const gfx::Color colour = rangeColour(f);
    const ViewPlacement view = f.view();
    gfx::setBlend(1, 100);
    for (int r = f.viewY; r < f.viewY + kViewRows; ++r) {
        if (r < 0 || r >= static_cast<int>(reachable.size())) continue;
        const auto& row = reachable[static_cast<size_t>(r)];
        for (int c = f.viewX; c < f.viewX + kViewColumns; ++c) {
            if (c < 0 || c >= static_cast<int>(row.size()) || row[static_cast<size_t>(c)] == 0) continue;
            gfx::rect(view.cellX(c), view.cellY(r), view.cellX(c) + kTile, view.cellY(r) + kTile, colour, true);
        }
    }
    gfx::setBlend(0, 0);
}
