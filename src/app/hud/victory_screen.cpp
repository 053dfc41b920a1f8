/*
 * Draws the victory panel at (x, y). It is black blended at 208 with a rim two pixels thick in the
 * winner's colour. The winner's line sits at y + 12 and the prompt at y + 32, each centred by its
 * CP932 byte width.
 */
#include "app/hud/victory_screen.h"
#include "platform/catalog.h"

#include "platform/kit.h"

namespace {

// Centred in the panel, counted in CP932 bytes of 8 pixels as the font draws them.
int centredX(int panelX, const std::string& lineUtf8) {
    // A 20-byte line is 160 pixels wide and starts (368 - 160) / 2 = 104 pixels into the panel.
    return panelX + (kVictoryPanelWidth - 8 * sys::cp932Length(lineUtf8)) / 2;
}

}  // namespace

void drawVictoryScreen(const std::string& nameUtf8, int winnerSide, int x, int y) {
    const std::string winner = trFormat("%sの勝利です", nameUtf8.c_str());
    const std::string prompt = tr("決定ボタンで次に進みます...");
    const gfx::Color white = gfx::color(255, 255, 255);
    const gfx::Color rim = winnerSide == 0 ? gfx::color(220, 50, 40) : gfx::color(50, 100, 230);

    gfx::setBlend(1, 208);
    gfx::rect(x, y, x + kVictoryPanelWidth, y + kVictoryPanelHeight, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::rect(x, y, x + kVictoryPanelWidth, y + kVictoryPanelHeight, rim, false);
    // The second outline, one pixel inside the first, makes the rim two pixels thick.
    gfx::rect(x + 1, y + 1, x + kVictoryPanelWidth - 1, y + kVictoryPanelHeight - 1, rim, false);

    const gfx::TextBox box(x + 2, y + 2, x + kVictoryPanelWidth - 2, y + kVictoryPanelHeight - 2);
    gfx::text(centredX(x, winner), y + 12, winner, white);
    gfx::text(centredX(x, prompt), y + 32, prompt, white);
}
