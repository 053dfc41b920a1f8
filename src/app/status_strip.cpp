/*
 * Draws the strip for the side to move: a translucent box, a bar in the side's colour at its left
 * edge, the day with the side's name, that side's funds and the other side's.
 */
#include "app/status_strip.h"

#include <string>

#include "platform/kit.h"

void drawStatusStrip(const Players& players, int currentSide, int day, int x, int y) {
    const Player& me = players[static_cast<size_t>(currentSide)];
    // Sides are 0 and 1, so the other side is 1 - currentSide.
    const Player& other = players[static_cast<size_t>(1 - currentSide)];
    const gfx::Color white = gfx::color(255, 255, 255);
    gfx::setBlend(1, 160);
    gfx::rect(x, y, x + kStatusStripWidth, y + kStatusStripHeight, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::rect(x, y, x + 4, y + kStatusStripHeight, currentSide == 0 ? gfx::color(220, 50, 40) : gfx::color(50, 100, 230),
              true);
    // Long names are cut so the strip keeps to its half of the screen.
    const std::string dayText = std::to_string(day) + "日目 ";
    // The name's room in bytes is the strip's width less 16 pixels of margin, at 8 pixels a byte,
    // less the day text and 8 bytes more kept for the text after the name.
    const int nameBytes = (kStatusStripWidth - 16) / 8 - static_cast<int>(dayText.size()) - 8;
    gfx::text(x + 10, y + 2, dayText + sys::clippedText(me.name, nameBytes) + "のターン", white);
    gfx::textf(x + 10, y + 18, white, "資金 %d", me.funds);
    gfx::textf(x + 10 + 18 * 8, y + 18, gfx::color(190, 190, 190), "相手 %d", other.funds);
}
