// The backdrop of the screens between the title and the match (map choice, player setup, key
// configuration, settings), 640 x 480: a war-room map table at night. A navy field with a faint
// chart grid, and across its lower part a sketched battlefield in contour lines with a river,
// both headquarters and a few of the game's units, dimmed like pieces on the table.
//
// Those screens write white text from the top left (up to about x 400 and y 130), the map
// choice puts its preview in the top right corner and the settings put their help in the last
// lines, so the top and the bottom stay dark and empty but for the grid; everything that draws
// the eye sits in the band between y 240 and y 410.
#include "noise.h"
#include "palette.h"
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int kSketchTop = 240;     // where the sketched battlefield begins to show
constexpr int kSketchBottom = 410;  // ... and where it has faded out again

Rgba shade(Rgba c, float f) {
    auto ch = [&](uint8_t v) { return uint8_t(std::clamp(v * f, 0.f, 255.f)); };
    return Rgba{ch(c.r), ch(c.g), ch(c.b), c.a};
}

// How much of the sketch shows at row y: nothing above kSketchTop, rising, then fading out
// towards kSketchBottom.
float sketchStrength(int y) {
    return std::clamp(std::min((y - kSketchTop) / 80.f, (kSketchBottom - y) / 30.f), 0.f, 1.f);
}

void field(Image& b) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float t = y / float(H);
            Rgba c = mix(pal::panel[0], pal::panel[1], t * 0.8f);
            // Darker towards the corners, like a lamp over the middle of the table.
            const float dx = (x - W / 2.f) / (W / 2.f), dy = (y - H * 0.6f) / (H * 0.6f);
            c = shade(c, 1.f - 0.35f * std::min(1.f, dx * dx * 0.6f + dy * dy * 0.5f));
            b.set(x, y, c);
        }
}

void chartGrid(Image& b) {
    const Rgba minor = rgb(0x222c50), major = rgb(0x2e3c6a);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool onMajor = x % 160 == 0 || y % 160 == 0;
            const bool onMinor = x % 32 == 0 || y % 32 == 0;
            if (onMajor)
                blendPixel(b, x, y, Rgba{major.r, major.g, major.b, 200});
            else if (onMinor && (x + y) % 2 == 0)
                blendPixel(b, x, y, Rgba{minor.r, minor.g, minor.b, 160});
        }
}

// Height of the sketched land: a few hills rising from the table.
float height(int x, int y) {
    return valueNoise(float(x), float(y), 90.f, 71) * 0.6f + valueNoise(float(x), float(y), 40.f, 72) * 0.4f;
}

void contours(Image& b) {
    const Rgba line = pal::leaf[2];
    for (int y = kSketchTop; y < kSketchBottom; ++y)
        for (int x = 0; x < W; ++x) {
            const float s = sketchStrength(y);
            if (s <= 0.f) continue;
            const float h = height(x, y) * 9.f;
            const float h2 = height(x + 1, y) * 9.f, h3 = height(x, y + 1) * 9.f;
            // A line wherever a whole level is crossed between this pixel and its neighbours.
            if (int(std::floor(h)) != int(std::floor(h2)) || int(std::floor(h)) != int(std::floor(h3)))
                blendPixel(b, x, y, Rgba{line.r, line.g, line.b, uint8_t(150 * s)});
        }
}

// The river winds across the sketch from the left edge to the bottom.
void river(Image& b) {
    for (int x = 0; x < W; ++x) {
        const float cy = 320.f + 30.f * std::sin(x / 70.f) + x * 0.08f;
        for (int d = -2; d <= 2; ++d) {
            const int y = int(cy) + d;
            const float s = sketchStrength(y);
            const Rgba c = std::abs(d) == 2 ? pal::sea[1] : pal::sea[2];
            blendPixel(b, x, y, Rgba{c.r, c.g, c.b, uint8_t(200 * s)});
        }
    }
}

// A picture dimmed to the lamp light of the table and placed with its bottom at y.
void piece(Image& b, const Image& src, int x, int y, float light) {
    Image dim = src;
    for (Rgba& p : dim.px) p = shade(p, light);
    blit(b, dim, x, y - dim.h);
}

// A map tile lies on the table like a card: a shadow below it and a dark edge round it.
void card(Image& b, const Image& tile, int x, int y, float light) {
    blendRect(b, x + 4, y - tile.h + 4, tile.w, tile.h, Rgba{0, 0, 0, 110});
    fillRect(b, x - 2, y - tile.h - 2, tile.w + 4, tile.h + 4, pal::ink);
    fillRect(b, x - 1, y - tile.h - 1, tile.w + 2, tile.h + 2, shade(pal::earth[5], light));
    piece(b, tile, x, y, light);
}

void pieces(Image& b) {
    const Image chips = drawMapChips();
    const Image units = drawUnitChips();
    auto mapTile = [&](int row) {
        return crop(chips, (row % kSheetAcross) * kMapTile, (row / kSheetAcross) * kMapTile, kMapTile, kMapTile);
    };
    auto unit = [&](int type, int side) { return crop(units, (2 * type + side) * kMapTile, 0, kMapTile, kMapTile); };
    // Terrain rows 7 and 8 are the headquarters of side 0 and side 1.
    card(b, scaled(mapTile(7), 2), 36, 392, 0.8f);
    card(b, scaled(mapTile(8), 2), W - 36 - 64, 392, 0.8f);
    // Units of both sides facing each other across the river.
    piece(b, scaled(unit(3, 0), 2), 130, 384, 0.75f);
    piece(b, scaled(unit(0, 0), 2), 210, 330, 0.7f);
    piece(b, scaled(mirrored(unit(3, 1)), 2), 440, 350, 0.75f);
    piece(b, scaled(mirrored(unit(0, 1)), 2), 350, 396, 0.7f);
    piece(b, scaled(mirrored(unit(4, 1)), 2), 500, 296, 0.65f);
    // A pin in each side's colour, as on a planning map.
    for (auto [x, y, ramp] : {std::tuple{108, 270, pal::redRamp}, std::tuple{604, 262, pal::blueRamp}}) {
        fillEllipse(b, float(x), float(y), 5.f, 5.f, ramp[2]);
        fillEllipse(b, x - 1.5f, y - 1.5f, 1.5f, 1.5f, ramp[4]);
        drawLine(b, x, y + 5, x, y + 14, pal::stone[3]);
    }
}

}  // namespace

Image drawScreenBackdrop() {
    Image b(W, H);
    field(b);
    chartGrid(b);
    contours(b);
    river(b);
    pieces(b);
    return b;
}
