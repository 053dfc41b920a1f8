// The game's icon in the desktop's menus: the gold V of the title's logo on a plate of the title's
// dusk sky, over a red rule and a blue one, the two sides of the war as the title's subtitle
// shows them. Every size is drawn on its own pixel grid rather than scaled down from a large one,
// so the small icons keep hard, one-pixel edges like the rest of the game's pictures.
#include "dither.h"
#include "palette.h"
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The title's sky from the top of the plate down to its glow over the horizon.
const std::vector<Rgba> kPlateSky{rgb(0x0a0d1c), pal::panel[0], pal::panel[1], rgb(0x2a2c5c), rgb(0x3a3c70), rgb(0x664c78)};

bool inRoundedSquare(int x, int y, float left, float top, float side, float radius) {
    const float px = x + 0.5f, py = y + 0.5f;
    if (px < left || py < top || px > left + side || py > top + side) return false;
    const float cx = std::clamp(px, left + radius, left + side - radius);
    const float cy = std::clamp(py, top + radius, top + side - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
}

void plate(Image& icon) {
    const int size = icon.w;
    const float margin = size >= 32 ? size / 32.f : 0.f;
    const float side = size - 2 * margin;
    const float radius = size * 0.17f;
    auto inPlate = [&](int x, int y) { return inRoundedSquare(x, y, margin, margin, side, radius); };
    // A rim of ink, twice as thick on the large sizes so it reads at the same weight.
    const int rim = size >= 128 ? 2 : 1;
    auto onRim = [&](int x, int y) {
        for (int k = 1; k <= rim; ++k)
            if (!inPlate(x - k, y) || !inPlate(x + k, y) || !inPlate(x, y - k) || !inPlate(x, y + k)) return true;
        return false;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (inPlate(x, y)) icon.set(x, y, onRim(x, y) ? pal::ink : dither(kPlateSky, (y - margin) / side, x, y));
}

// The two sides' rules under the letter, each ending in the subtitle's gold diamond at its
// outer end on the larger sizes.
void rules(Image& icon) {
    const int size = icon.w;
    const int thick = std::max(2, size / 14);
    const int y = int(size * 0.80f);
    const int half = size / 2;
    const int gap = std::max(1, size / 24);
    const int outer = int(size * (size >= 32 ? 0.16f : 0.12f));
    auto rule = [&](int from, int to, const pal::Ramp& ramp) {
        fillRect(icon, from, y, to - from, thick, ramp[2]);
        fillRect(icon, from, y, to - from, std::max(1, thick / 3), ramp[4]);
        if (thick >= 4) fillRect(icon, from, y + thick - thick / 4, to - from, thick / 4, ramp[1]);
    };
    rule(outer, half - gap, pal::redRamp);
    rule(half + gap, size - outer, pal::blueRamp);
    if (size < 48) return;
    const int r = thick;
    for (int dx : {outer, size - outer - 1})
        for (int j = -r; j <= r; ++j)
            for (int i = -r + std::abs(j); i <= r - std::abs(j); ++i)
                icon.set(dx + i, y + thick / 2 + j, i + j < 0 ? pal::gold[3] : pal::gold[1]);
}

// The V in the logo's gold: pale above, deep below, lit along its top and left edges, with a dark
// extrusion to the lower right on the sizes that have room for one.
void letter(Image& icon) {
    const int size = icon.w;
    const float unit = size * 0.60f / 12.f;
    const Image face = logoMask("V", unit, 0.f, 0);
    const int left = (size - face.w) / 2 - std::max(0, size / 64);
    const int top = int(size * 0.12f);
    auto in = [&](int x, int y) { return face.get(x - left, y - top).a != 0; };
    Image out(size, size);
    const int depth = size >= 32 ? std::max(1, size / 40) : 0;
    for (int d = depth; d >= 1; --d)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (in(x - d, y - d)) out.set(x, y, d == depth ? rgb(0x4a2a10) : pal::gold[0]);
    const int bevel = size >= 48 ? std::max(1, size / 48) : 0;
    auto near = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= bevel; ++k)
            if (!in(x + k * dx, y + k * dy)) return true;
        return false;
    };
    const std::vector<Rgba> upper{pal::gold[3], pal::gold[2]};
    const std::vector<Rgba> lower{pal::gold[2], pal::gold[1]};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!in(x, y)) continue;
            const float t = (y - top) / float(std::max(1, face.h - 1));
            Rgba c = t < 0.5f ? dither(upper, t / 0.5f, x, y) : dither(lower, (t - 0.5f) / 0.5f, x, y);
            if (bevel > 0) {
                if (near(x, y, 1, 0) || near(x, y, 0, 1)) c = pal::gold[0];
                else if (near(x, y, -1, 0) || near(x, y, 0, -1)) c = pal::white;
            }
            out.set(x, y, c);
        }
    outline(out, pal::ink, size >= 32);
    blit(icon, out, 0, 0);
}

}  // namespace

Image drawAppIcon(int size) {
    Image icon(size, size);
    plate(icon);
    rules(icon);
    letter(icon);
    return icon;
}
