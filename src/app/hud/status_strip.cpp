/*
 * Draws the status strip at (x, y) as a black box blended at 160 with a 4-pixel bar at its left
 * edge, red when side 0 is to move and blue otherwise. The first text row holds the day and the
 * mover's name, and the second the own funds in white and the other side's in grey.
 */
#include "app/hud/status_strip.h"
#include "platform/catalog.h"

#include <string>

#include "platform/kit.h"

void drawStatusStrip(const Players& players, int currentSide, int day, int x, int y, int ownSide) {
    const Player& me = players[static_cast<size_t>(currentSide)];
    const Player& own = players[static_cast<size_t>(ownSide)];
    // The other side is found as 1 - ownSide, so the sides must be 0 and 1.
    const Player& other = players[static_cast<size_t>(1 - ownSide)];
    const gfx::Color white = gfx::color(255, 255, 255);
    gfx::setBlend(1, 160);
    gfx::rect(x, y, x + kStatusStripWidth, y + kStatusStripHeight, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::rect(x, y, x + 4, y + kStatusStripHeight, currentSide == 0 ? gfx::color(220, 50, 40) : gfx::color(50, 100, 230),
              true);
    // Long names are cut so the strip keeps to its half of the screen.
    const int dayBytes = static_cast<int>(std::to_string(day).size()) + 7;
    // The strip holds (304 - 16) / 8 = 36 bytes of text; on day 12 dayBytes is 2 + 7 = 9, leaving
    // 36 - 9 - 8 = 19 bytes for the name.
    const int nameBytes = (kStatusStripWidth - 16) / 8 - dayBytes - 8;
    const gfx::TextBox box(x + 10, y, x + kStatusStripWidth - 4, y + kStatusStripHeight);
    gfx::text(x + 10, y + 2, trFormat("%d日目 %sのターン", day, sys::clippedText(me.name, nameBytes).c_str()), white);
    {
        // The own funds keep a space clear of the other side's.
        const gfx::TextBox funds(x + 10, y, x + 10 + 17 * 8, y + kStatusStripHeight);
        gfx::text(x + 10, y + 18, trFormat("資金 %d", own.funds), white);
    }
    // The other side's funds start at column 18, one column past the 17 columns kept for the own
    // funds.
    gfx::text(x + 10 + 18 * 8, y + 18, trFormat("相手 %d", other.funds), gfx::color(190, 190, 190));
}
