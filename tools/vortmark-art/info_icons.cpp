// The 16 x 16 icons of the cell information panel, left to right: defence (shield), attack
// (sword), durability (brick wall), hit points (heart), ammunition (cartridge), fuel (jerry
// can). They sit on a half-transparent black panel beside white numbers, so each is bright,
// of its own colour, and ringed in ink.
#include "palette.h"
#include "sheets.h"
#include "sprite.h"

#include <functional>
#include <vector>

namespace {

constexpr int S = 16;

void shield(Image& l) {
    // Rim of gold, a steel face lit on its left half, a white cross.
    std::vector<float> outer{1, 1, 15, 1, 15, 8, 8, 15, 1, 8};
    std::vector<float> inner{3, 3, 13, 3, 13, 8, 8, 13, 3, 8};
    fillPolygon(l, outer, pal::gold[1]);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 8; ++x)
            if (l.get(x, y).a) l.set(x, y, pal::gold[2]);
    Image face(S, S);
    fillPolygon(face, inner, pal::stone[4]);
    for (int y = 0; y < S; ++y)
        for (int x = 8; x < S; ++x)
            if (face.get(x, y).a) face.set(x, y, pal::stone[3]);
    blit(l, face, 0, 0);
    fillRect(l, 7, 4, 2, 8, pal::white);
    fillRect(l, 4, 6, 8, 2, pal::white);
    fillRect(l, 8, 4, 1, 8, pal::stone[5]);
    fillRect(l, 8, 7, 4, 1, pal::stone[5]);
    outline(l, pal::ink);
}

void sword(Image& l) {
    // Blade to the upper right, guard across it, grip and pommel at the lower left.
    drawLine(l, 6, 9, 13, 2, pal::white);
    drawLine(l, 7, 9, 14, 2, pal::stone[4]);
    drawLine(l, 6, 10, 13, 3, pal::stone[4]);
    l.set(14, 1, pal::white);
    drawLine(l, 3, 7, 8, 12, pal::gold[2]);
    drawLine(l, 3, 8, 7, 12, pal::gold[1]);
    drawLine(l, 5, 10, 3, 12, pal::earth[2]);
    l.set(4, 12, pal::earth[1]);
    l.set(2, 13, pal::gold[2]);
    l.set(1, 14, pal::gold[1]);
    l.set(2, 14, pal::gold[1]);
    outline(l, pal::ink);
}

void brickWall(Image& l) {
    const Rgba brick = rgb(0xc0623e), lit = rgb(0xe8946a), dark = rgb(0x8a3c2c), mortar = pal::earth[5];
    fillRect(l, 1, 2, 14, 13, mortar);
    for (int row = 0; row < 4; ++row) {
        int y = 2 + row * 3 + (row > 0 ? 0 : 0);
        int offset = row % 2 ? -3 : 0;
        for (int x = offset; x < 15; x += 7) {
            int x0 = std::max(x + 1, 1), x1 = std::min(x + 6, 14);
            if (x1 < x0) continue;
            fillRect(l, x0, y, x1 - x0 + 1, 2, brick);
            fillRect(l, x0, y, x1 - x0 + 1, 1, lit);
            l.set(x1, y + 1, dark);
        }
    }
    fillRect(l, 1, 14, 14, 1, pal::earth[3]);
    outline(l, pal::ink);
}

void heart(Image& l) {
    const SpriteKey key{{'3', pal::redRamp[3]}, {'2', pal::redRamp[2]}, {'1', pal::redRamp[1]}, {'w', pal::white}, {'4', pal::redRamp[4]}};
    const Sprite s = {
        "................",
        "................",
        "...3333..3333...",
        "..3w4333333332..",
        ".3w4433333333321",
        ".34433333333322.",
        ".33333333333321.",
        ".33333333333221.",
        "..333333333221..",
        "...3333333221...",
        "....33333221....",
        ".....332221.....",
        "......3221......",
        ".......21.......",
        "................",
        "................",
    };
    stamp(l, 0, 0, s, key);
    l.set(15, 4, kClear);
    outline(l, pal::ink);
}

void cartridge(Image& l) {
    // Upright round: copper bullet over a brass case with a rim at the base.
    const Rgba copper = rgb(0xd07a4a), copperLit = rgb(0xf0b088), copperDark = rgb(0x8c4a2a);
    fillEllipse(l, 8.f, 6.5f, 3.f, 5.5f, copper);
    fillRect(l, 0, 6, S, S - 6, kClear);
    l.set(6, 3, copperLit);
    l.set(6, 4, copperLit);
    l.set(6, 5, copperLit);
    l.set(9, 3, copperDark);
    l.set(9, 4, copperDark);
    l.set(10, 5, copperDark);
    fillRect(l, 5, 6, 6, 8, pal::gold[2]);
    fillRect(l, 5, 6, 2, 8, pal::gold[3]);
    fillRect(l, 9, 6, 2, 8, pal::gold[1]);
    fillRect(l, 5, 6, 6, 1, pal::gold[0]);
    fillRect(l, 4, 13, 8, 2, pal::gold[1]);
    fillRect(l, 4, 13, 8, 1, pal::gold[2]);
    fillRect(l, 5, 11, 6, 1, pal::gold[1]);
    outline(l, pal::ink);
}

void jerryCan(Image& l) {
    // Olive can with a handle, a spout and the embossed cross of the classic pattern.
    const Rgba olive = rgb(0x6e8a3a), oliveLit = rgb(0x9cbc5a), oliveDark = rgb(0x44582a);
    fillRect(l, 3, 4, 10, 11, olive);
    fillRect(l, 3, 4, 2, 11, oliveLit);
    fillRect(l, 11, 4, 2, 11, oliveDark);
    fillRect(l, 3, 14, 10, 1, oliveDark);
    drawLine(l, 5, 6, 10, 12, oliveDark);
    drawLine(l, 10, 6, 5, 12, oliveDark);
    drawLine(l, 5, 7, 9, 11, oliveLit);
    fillRect(l, 5, 1, 5, 1, pal::stone[4]);
    fillRect(l, 5, 2, 1, 2, pal::stone[4]);
    fillRect(l, 9, 2, 1, 2, pal::stone[3]);
    fillRect(l, 11, 1, 3, 3, pal::stone[3]);
    l.set(11, 1, pal::stone[5]);
    outline(l, pal::ink);
}

}  // namespace

Image drawInfoIcons() {
    const std::vector<std::function<void(Image&)>> icons = {shield, sword, brickWall, heart, cartridge, jerryCan};
    Image sheet(S * int(icons.size()), S);
    for (size_t i = 0; i < icons.size(); ++i) {
        Image icon(S, S);
        icons[i](icon);
        blit(sheet, icon, int(i) * S, 0);
    }
    return sheet;
}
