// text_picture OUT.png X Y TEXT
//
// Draws TEXT in white at (X, Y) with the game's own font on the headless canvas, over the colour
// of the game's boxes, and saves the frame: what a window test compares with the screen to read
// a line the game shows.
#include <cstdio>
#include <cstdlib>

#include "platform/headless.h"
#include "platform/kit.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: text_picture OUT.png X Y TEXT\n");
        return 2;
    }
    headless::use();
    if (sys::init() != 0) return 1;
    gfx::rect(0, 0, 640, 480, gfx::color(16, 24, 48), true);
    gfx::text(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], gfx::color(255, 255, 255));
    const bool saved = headless::savePng(argv[1]);
    sys::end();
    return saved ? 0 : 1;
}
