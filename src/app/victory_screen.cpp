#include "app/victory_screen.h"

#include "platform/kit.h"

namespace {

// Centred on the 80 half-width characters of a line, counted in CP932 bytes as the font draws them.
int centredX(const std::string& lineUtf8) { return (80 - sys::cp932Length(lineUtf8)) * 4; }

}  // namespace

void drawVictoryScreen(const std::string& nameUtf8) {
    const std::string winner = nameUtf8 + "の勝利です";
    const std::string prompt = "決定ボタンで次に進みます...";
    const gfx::Color white = gfx::color(255, 255, 255);

    gfx::setBlend(1, 128);
    gfx::rect(0, 0, 640, 480, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);

    gfx::text(centredX(winner), 230, winner, white);
    gfx::text(centredX(prompt), 250, prompt, white);
}
