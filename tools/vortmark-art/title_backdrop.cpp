// The title screen's backdrop, 640 x 480: a dusk battlefield seen from low over a gridded
// plain, side 0's headquarters on the left and side 1's on the right with their units facing
// each other across the grid, and the game's name as a gold block-letter logo in the sky.
//
// The title menu writes three lines of white text at the top left (x 20 to 200, y 20 to 76)
// and lays a half-white bar over one of them, so that corner is the darkest and emptiest part
// of the sky: nothing but a few dim stars. Everything that draws the eye sits below y 100 or
// right of x 240.
//
// The landscape is drawn at the screen's own pixel size; the figures and buildings are the
// game's pixel art enlarged two or three times, the way the map shows them, so they read as the
// game's own pieces standing on its board.
#include "dither.h"
#include "noise.h"
#include "palette.h"
#include "sheets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int kHorizon = 296;  // where the ground plane meets the sky
constexpr float kLensF = 294.f;  // ground plane projection: screen x = 320 + X * f / Z
constexpr float kLensK = 846.f;  // and screen y = horizon + K / Z

// ---------------------------------------------------------------------------------------
// Sky

// Night above, the afterglow of the sun low over the horizon; the same dusk colours as the
// plain dusk battle backdrop, with the navy of the menu plates at the top.
const std::vector<Rgba> kDuskSky{rgb(0x0a0d1c), pal::panel[0], pal::panel[1], rgb(0x2a2c5c), rgb(0x3a3c70),
                                 rgb(0x6a4c7c), rgb(0xb2607a), rgb(0xe88a64), rgb(0xf8c27a)};

constexpr float kSunX = 320.f;

void sky(Image& b) {
    for (int y = 0; y < kHorizon + 8; ++y)
        for (int x = 0; x < W; ++x) {
            float t = std::pow(y / float(kHorizon), 1.7f);
            // The glow spreads wider and warmer around the sun.
            float dx = (x - kSunX) / 220.f;
            t += 0.14f * std::exp(-dx * dx) * t;
            b.set(x, y, dither(kDuskSky, t, x, y));
        }
}

bool inMenuCorner(int x, int y) { return x < 240 && y < 100; }

void stars(Image& b) {
    for (int k = 0; k < 150; ++k) {
        float v = noise01(k, 0, 301);
        int x = int(noise01(k, 1, 301) * W);
        int y = int(v * v * 190.f);
        float bright = noise01(k, 2, 301);
        if (inMenuCorner(x + 2, y + 2) || inMenuCorner(x - 2, y - 2)) bright *= 0.4f;
        Rgba c = bright > 0.85f ? pal::stone[5] : bright > 0.5f ? pal::stone[3] : pal::stone[2];
        b.set(x, y, c);
        // The brightest few twinkle with a small cross.
        if (bright > 0.93f) {
            b.set(x, y, pal::white);
            for (auto [i, j] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) b.set(x + i, y + j, pal::stone[3]);
        }
    }
}

// A thin crescent, lit on its left like everything else in the game.
void moon(Image& b, float cx, float cy, float r) {
    Image m(W, H);
    fillEllipse(m, cx, cy, r, r, rgb(0xfff4d0));
    fillEllipse(m, cx + r * 0.45f, cy - r * 0.2f, r * 0.9f, r * 0.9f, kClear);
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x)
            if (m.get(x, y).a && !m.get(x - 1, y).a) m.set(x, y, pal::white);
    blendEllipse(b, cx, cy, r + 5, r + 5, rgb(0x8a90c0, 30));
    blit(b, m, 0, 0);
}

// The low sun, cut by the horizontal bands of the afterglow, with a soft halo.
void sun(Image& b, float cx, float cy, float r) {
    for (int k = 4; k >= 1; --k) blendEllipse(b, cx, cy, r + 9.f * k, r + 9.f * k, rgb(0xffb070, uint8_t(18 + 4 * (4 - k))));
    for (int y = int(cy - r); y <= int(cy + r); ++y) {
        float rel = (y - (cy - r)) / (2 * r);  // 0 at the top
        // Gaps every 6 rows from a little above the middle, widening towards the bottom.
        int row = y - int(cy - r * 0.45f);
        if (row >= 0 && row % 6 >= 6 - std::min(4, 1 + row / 7)) continue;
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            if (!inEllipse(x, y, cx, cy, r, r)) continue;
            Rgba c = rel < 0.35f ? rgb(0xfff6d2) : rel < 0.6f ? rgb(0xffe49a) : rgb(0xffc274);
            if (rel >= 0.3f && rel < 0.4f && bayer(x, y) < (rel - 0.3f) * 10.f) c = rgb(0xffe49a);
            b.set(x, y, c);
        }
    }
}

// Long flat clouds over the glow: violet bodies lit from below by the sun, in pink and gold.
void cloudStreak(Image& b, float cx, float cy, float len, float thick, uint32_t seed) {
    Image c(W, H);
    int puffs = std::max(3, int(len / 14));
    for (int i = 0; i < puffs; ++i) {
        float t = i / float(puffs - 1);
        float px = cx - len / 2 + t * len;
        float ry = thick * (0.45f + 0.55f * std::sin(t * 3.14159f)) * (0.8f + 0.4f * noise01(i, 0, seed));
        fillEllipse(c, px, cy - ry * 0.3f, len / puffs * 1.1f, ry, pal::white);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!c.get(x, y).a) continue;
            float near = std::exp(-std::pow((x - kSunX) / 200.f, 2.f));
            Rgba body = mix(rgb(0x4a3a66), rgb(0x6a4a78), near);
            Rgba lit = mix(rgb(0x9a5a7e), rgb(0xf2906e), near);
            Rgba top = mix(rgb(0x5a4a7a), rgb(0x7a5a8a), near);
            Rgba col = body;
            if (!c.get(x, y + 1).a || !c.get(x, y + 2).a) col = lit;
            else if (!c.get(x, y - 1).a) col = top;
            b.set(x, y, col);
        }
}

// ---------------------------------------------------------------------------------------
// Land

// A band of hills: everything below the height curve, with a lit rim and shaded slopes that
// face away from the light.
void ridge(Image& b, float base, float amp, float cell, uint32_t seed, Rgba rim, Rgba body, Rgba shade, int bottom, float valley) {
    auto height = [&](float x) {
        // The hills part where the sun goes down.
        float open = 1.f - valley * std::exp(-std::pow((x - kSunX) / 90.f, 2.f));
        return base - open * (amp * valueNoise(x, 0, cell, seed) + amp * 0.3f * valueNoise(x, 7, cell / 3, seed + 1));
    };
    for (int x = 0; x < W; ++x) {
        int top = int(height(float(x)));
        float slope = height(x + 2.f) - height(x - 2.f);  // > 0: the ground falls to the right
        for (int y = top; y < bottom; ++y) {
            Rgba c = y < top + 2 ? rim : body;
            if (slope > 0.6f && y >= top + 1 && y < top + 10 && bayer(x, y) < 0.6f) c = shade;
            b.set(x, y, c);
        }
    }
}

// A dark wall of round tree tops along the far edge of the plain.
void treeLine(Image& b, float topY, int bottom, Rgba body, Rgba lit, uint32_t seed, float fromX, float toX) {
    Image layer(W, H);
    for (float x = fromX; x < toX;) {
        float r = 4.f + 4.f * noise01(int(x), 1, seed);
        float cy = topY + r + 5.f * noise01(int(x), 2, seed);
        fillEllipse(layer, x, cy, r, r, body);
        fillEllipse(layer, x - r * 0.3f, cy - r * 0.35f, r * 0.55f, r * 0.45f, lit);
        fillRect(layer, int(x - r), int(cy), int(2 * r), bottom - int(cy), body);
        x += r * (1.2f + 0.6f * noise01(int(x), 3, seed));
    }
    blit(b, layer, 0, 0);
}

// Dusk grass, dark to light: the plains' greens drained by the evening light.
const std::vector<Rgba> kDuskGrass{rgb(0x1a2228), rgb(0x243430), rgb(0x34482f), rgb(0x4a5e38), rgb(0x677443), rgb(0x8a8650)};
const Rgba kHaze = rgb(0x8a6478);

float groundDepth(int y) { return kLensK / float(y - kHorizon + 1); }
float groundAcross(int x, float depth) { return (x - 320.f) * depth / kLensF; }

// The river that runs out of the sunset towards the viewer between the two armies: its
// centre line in cells across at a depth, and its half width in cells.
float riverCentre(float depth) { return 0.4f * std::sin(depth * 0.32f + 1.4f) + 0.08f * std::sin(depth * 0.9f); }
constexpr float kRiverHalf = 0.55f;

// Water in the dusk: the game's river blues drained towards violet, brighter far off where
// it mirrors the glow, with ripples catching the sky and a broken column of sunlight.
const std::vector<Rgba> kDuskWater{rgb(0x161c3e), rgb(0x22306a), rgb(0x344a8a), rgb(0x6a5a96), rgb(0xc0788a), rgb(0xf2a478)};

Rgba water(int x, int y, float fromBank, float pxPerCell) {
    float dy = float(y - kHorizon);
    float t = 0.28f + 0.72f * std::exp(-dy / 22.f) + 0.1f * std::clamp(fromBank * 2.f, 0.f, 1.f);
    Rgba c = dither(kDuskWater, t * 0.8f, x, y);
    // Ripples: short dashes a step lighter, longer near the viewer, staggered from row to row.
    int len = 2 + int(dy / 14.f);
    int cellX = (x + (y * 5) % 11) / len;
    float r = noise01(cellX, y, 351);
    if (y % 2 == 0 && r > 0.78f) c = dither(kDuskWater, t * 0.8f + 0.25f, x, y);
    // Sunlight: a narrow column straight under the sun, in broken dashes.
    float column = 4.f + dy * 0.03f;
    if (std::fabs(x - kSunX) < column && y % 3 != 1 && r > 0.5f) c = r > 0.75f ? rgb(0xfff0c0) : rgb(0xffc274);
    // The banks throw a dark lip onto the water.
    if (fromBank * pxPerCell < 1.f) c = kDuskWater[0];
    return c;
}

// The plain as a board of square cells running to the horizon: patches of grass in world
// space, a faint checker of cells and faint grid lines that fade out with distance.
void ground(Image& b) {
    for (int y = kHorizon; y < H; ++y) {
        float z = groundDepth(y);
        float rowPx = float(y - kHorizon + 1) * float(y - kHorizon + 1) / kLensK;  // a cell's height on screen
        float pxPerCell = kLensF / z;
        float gridFade = std::clamp((y - kHorizon - 8) / 60.f, 0.f, 1.f);
        for (int x = 0; x < W; ++x) {
            float across = groundAcross(x, z);
            float fromCentre = std::fabs(across - riverCentre(z));
            if (fromCentre < kRiverHalf) {
                b.set(x, y, water(x, y, kRiverHalf - fromCentre, pxPerCell));
                continue;
            }
            float a = across + 0.5f;  // cells centred on the middle of the screen
            float n = valueNoise(a * 7.f + 300.f, z * 7.f, 5.f, 311) * 0.7f + valueNoise(a * 21.f + 300.f, z * 21.f, 5.f, 312) * 0.3f;
            int tone = n > 0.6f ? 3 : n < 0.38f ? 1 : 2;
            if (n > 0.56f && n <= 0.6f && bayer(x, y) < 0.5f) tone = 3;
            if (n >= 0.38f && n < 0.42f && bayer(x, y) < 0.5f) tone = 1;
            // The far ground catches the glow; the near ground lies in the dusk's shadow.
            float far = std::clamp(1.f - (y - kHorizon) / 50.f, 0.f, 1.f);
            float near = std::clamp((y - 400) / 70.f, 0.f, 1.f);
            if (far > bayer(x, y)) ++tone;
            if (near > bayer(x, y)) --tone;
            bool odd = (int(std::floor(a)) + int(std::floor(z))) & 1;
            Rgba c = kDuskGrass[size_t(std::clamp(tone, 0, int(kDuskGrass.size()) - 1))];
            if (odd) c = mix(c, rgb(0x10141c), 0.12f * gridFade);
            // Banks: a strip of lit earth along the water, wider towards the viewer.
            float bank = (fromCentre - kRiverHalf) * pxPerCell;
            if (bank < 2.5f * pxPerCell / 40.f + 1.f) c = across < riverCentre(z) ? pal::earth[3] : pal::earth[2];
            float haze = std::clamp(1.f - (y - kHorizon) / 24.f, 0.f, 1.f);
            if (haze > bayer(x, y)) c = mix(c, kHaze, 0.45f);
            float lineA = std::fabs(a - std::round(a)) * pxPerCell;  // pixels to the nearest line across
            float lineZ = std::fabs(z - std::round(z)) * rowPx;       // pixels to the nearest line in depth
            if (gridFade > 0 && (lineA < 0.5f || lineZ < 0.5f)) c = mix(c, rgb(0xf0e0a8), 0.28f * gridFade);
            b.set(x, y, c);
        }
    }
    // Tufts, bigger towards the viewer.
    for (int k = 0; k < 260; ++k) {
        float t = noise01(k, 0, 313);
        int y = kHorizon + 12 + int(t * t * (H - kHorizon - 12));
        int x = int(noise01(k, 1, 313) * W);
        float z = groundDepth(y);
        if (std::fabs(groundAcross(x, z) - riverCentre(z)) < kRiverHalf + 0.2f) continue;
        int size = 1 + int(t * 3.f);
        for (int i = 0; i < size; ++i) {
            b.set(x - i, y - i, kDuskGrass[1]);
            b.set(x + i, y - i, kDuskGrass[1]);
            b.set(x, y - i - 1, kDuskGrass[4]);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Buildings and figures

void star(Image& img, int cx, int cy, Rgba fill, Rgba dark) {
    const char* rows[] = {"...x...", "...x...", "xxxxxxx", ".xxxxx.", "..xxx..", ".xx.xx.", ".x...x."};
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i)
            if (rows[j][i] == 'x') img.set(cx - 3 + i, cy - 3 + j, j >= 4 ? dark : fill);
}

void pane(Image& img, int x, int y, int w, int h, bool lit) {
    fillRect(img, x, y, w, h, lit ? pal::gold[2] : pal::glass[1]);
    fillRect(img, x, y, w, 1, lit ? pal::gold[3] : pal::glass[2]);
    fillRect(img, x + w - 1, y + 1, 1, h - 1, lit ? pal::gold[1] : pal::glass[0]);
}

// A headquarters in the style of the map tile, with more room for detail: two wings with
// coloured roof bands, a central tower with the gold star, a flag and a radio mast. Windows
// are lit here and there for the evening. Drawn at the game's pixel size, enlarged later.
Image headquarters(int owner) {
    const pal::Ramp& r = pal::ownerRamp(owner);
    Image b(60, 52);
    // Wings.
    fillRect(b, 2, 24, 56, 5, r[2]);
    fillRect(b, 2, 24, 56, 1, r[3]);
    fillRect(b, 2, 28, 56, 1, r[1]);
    fillRect(b, 2, 29, 56, 20, pal::stone[6]);
    fillRect(b, 2, 48, 56, 1, pal::stone[4]);
    fillRect(b, 56, 29, 2, 20, pal::stone[5]);
    fillRect(b, 2, 29, 56, 1, pal::stone[4]);
    for (int x : {5, 10, 15, 42, 47, 52})
        for (int y : {32, 40}) pane(b, x, y, 3, 4, noise01(x, y, 320 + uint32_t(owner)) > 0.55f);
    // Tower.
    fillRect(b, 19, 11, 22, 5, r[2]);
    fillRect(b, 19, 11, 22, 1, r[3]);
    fillRect(b, 19, 15, 22, 1, r[1]);
    fillRect(b, 20, 16, 20, 33, pal::stone[5]);
    fillRect(b, 20, 16, 2, 33, pal::stone[6]);
    fillRect(b, 38, 16, 2, 33, pal::stone[4]);
    star(b, 30, 22, pal::gold[2], pal::gold[1]);
    b.set(30, 19, pal::gold[3]);
    pane(b, 23, 30, 3, 4, true);
    pane(b, 34, 30, 3, 4, false);
    // Door and steps.
    fillRect(b, 26, 37, 8, 11, r[1]);
    fillRect(b, 26, 37, 8, 1, r[0]);
    fillRect(b, 29, 38, 2, 10, r[0]);
    fillRect(b, 27, 38, 1, 10, r[2]);
    fillRect(b, 24, 48, 12, 1, pal::stone[4]);
    fillRect(b, 23, 49, 14, 1, pal::stone[3]);
    // A radio mast on the left wing with its warning light.
    fillRect(b, 8, 12, 1, 12, pal::stone[2]);
    for (int y = 14; y < 24; y += 3) {
        b.set(7, y, pal::stone[3]);
        b.set(9, y + 1, pal::stone[2]);
    }
    b.set(8, 11, pal::redRamp[4]);
    outline(b, pal::stone[0]);
    // Flag: a swallow tail on a pole above the tower, with its own rim.
    Image f(b.w, b.h);
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 7; ++j) {
            if (i >= 10 && (j == 3 || (i >= 11 && (j == 2 || j == 4)))) continue;
            Rgba c = j == 0 ? r[4] : j < 4 ? r[3] : r[2];
            if (i >= 10) c = r[2];
            if ((i == 4 || i == 5) && j >= 2 && j <= 4) c = pal::gold[2];
            f.set(31 + i, 2 + j, c);
        }
    fillRect(f, 30, 1, 1, 10, pal::stone[2]);
    f.set(30, 0, pal::gold[2]);
    outline(f, pal::stone[0]);
    blit(b, f, 0, 0);
    return b;
}

// A round tree like the map's forest, in the dusk's muted greens; drawn at the game's pixel
// size, enlarged later.
Image duskTree(uint32_t seed) {
    const Rgba dusk = rgb(0x2a2040);
    const std::array<Rgba, 5> g{mix(pal::leaf[0], dusk, 0.3f), mix(pal::leaf[1], dusk, 0.3f), mix(pal::leaf[2], dusk, 0.3f),
                                mix(pal::leaf[3], dusk, 0.3f), mix(pal::leaf[4], dusk, 0.3f)};
    Image t(18, 20);
    const float cx = 9.f, cy = 8.f, r = 6.5f;
    fillRect(t, 8, 12, 3, 6, pal::earth[1]);
    t.set(8, 12, pal::earth[2]);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float lump = (valueNoise(x * 1.f, y * 1.f, 2.5f, seed) - 0.5f) * 2.2f;
            if (std::sqrt(dx * dx + dy * dy) > r + lump) continue;
            float light = (-dx * 0.7f - dy * 0.9f) / r + (valueNoise(x * 1.f, y * 1.f, 2.f, seed + 7) - 0.5f) * 0.9f;
            t.set(x, y, light > 0.55f ? g[4] : light > 0.f ? g[3] : light > -0.55f ? g[2] : g[1]);
        }
    outline(t, g[0]);
    return t;
}

// A unit figure of the game's sheet, enlarged; side 1 faces left as in the battle display.
Image unitFigure(const Image& sheet, int type, int side, int factor) {
    Image t = crop(sheet, (2 * type + side) * kMapTile, 0, kMapTile, kMapTile);
    // The helicopter's ground shadow belongs to the map; in the air it would float with it.
    for (Rgba& p : t.px)
        if (p.a < 255) p = kClear;
    if (side == 1) t = mirrored(t);
    return scaled(t, factor);
}

// A soft shadow on the ground, cast to the lower right.
void groundShadow(Image& b, float cx, float cy, float rx, float ry) {
    blendEllipse(b, cx + rx * 0.15f, cy, rx, ry, rgb(0x0a0814, 70));
    blendEllipse(b, cx + rx * 0.15f, cy, rx * 0.75f, ry * 0.7f, rgb(0x0a0814, 60));
}

// Stands a figure with its feet at (footX, footY).
void placeFigure(Image& b, const Image& fig, int footX, int footY, int factor, bool onGround) {
    if (onGround) groundShadow(b, float(footX), float(footY - factor), fig.w * 0.36f, 3.f * factor);
    blit(b, fig, footX - fig.w / 2, footY - fig.h + factor);
}

// The map cursor, enlarged to frame a figure of the given size whose top left is (x, y): the
// unit the player has just selected.
void cursorOn(Image& b, const Image& cursor, int x, int y, int size) {
    int f = std::max(1, size / kMapTile);
    Image c = scaled(cursor, f);
    blit(b, c, x - (c.w - size) / 2, y - (c.h - size) / 2);
}

// ---------------------------------------------------------------------------------------
// Logo

// Block capitals with clipped corners, as polygons in units of a grid 12 units tall: the fills
// are painted first, then the holes (the counters of O, R and A) are cut out of them.
struct Letter {
    float width;
    std::vector<std::vector<float>> fills;
    std::vector<std::vector<float>> holes;
};

Letter letterOf(char c) {
    switch (c) {
        case 'V': return {10, {{0, 0, 3.2f, 0, 5, 8.2f, 6.8f, 0, 10, 0, 6.6f, 12, 3.4f, 12}}, {}};
        case 'O': return {10, {{2, 0, 8, 0, 10, 2, 10, 10, 8, 12, 2, 12, 0, 10, 0, 2}}, {{4, 3.2f, 6, 3.2f, 6.8f, 4, 6.8f, 8, 6, 8.8f, 4, 8.8f, 3.2f, 8, 3.2f, 4}}};
        case 'R': return {10, {{0, 0, 8, 0, 10, 2, 10, 5.6f, 8.4f, 7.2f, 3.2f, 7.2f, 3.2f, 12, 0, 12}, {4.6f, 6, 7.8f, 6, 10.2f, 12, 6.8f, 12}},
                          {{3.2f, 2.9f, 6.4f, 2.9f, 6.8f, 3.3f, 6.8f, 4, 6.4f, 4.4f, 3.2f, 4.4f}}};
        case 'T': return {10, {{0, 0, 10, 0, 10, 3, 6.6f, 3, 6.6f, 12, 3.4f, 12, 3.4f, 3, 0, 3}}, {}};
        case 'M': return {11.6f, {{0, 0, 3.2f, 0, 5.8f, 4.6f, 8.4f, 0, 11.6f, 0, 11.6f, 12, 8.4f, 12, 8.4f, 6.2f, 6.6f, 9.4f, 5, 9.4f, 3.2f, 6.2f, 3.2f, 12, 0, 12}}, {}};
        case 'A': return {10, {{0, 12, 0, 3, 3, 0, 7, 0, 10, 3, 10, 12, 6.8f, 12, 6.8f, 8.6f, 3.2f, 8.6f, 3.2f, 12}}, {{3.2f, 4.2f, 4.2f, 3.2f, 5.8f, 3.2f, 6.8f, 4.2f, 6.8f, 5.6f, 3.2f, 5.6f}}};
        case 'K': return {10.4f, {{0, 0, 3.2f, 0, 3.2f, 4.6f, 6.8f, 0, 10.4f, 0, 5.8f, 5.9f, 10.4f, 12, 6.8f, 12, 3.2f, 7.4f, 3.2f, 12, 0, 12}}, {}};
        default: return {6, {}, {}};
    }
}

}  // namespace

Image logoMask(const std::string& word, float unit, float gap, int pad) {
    float total = 0;
    for (char c : word) total += letterOf(c).width + gap;
    total -= gap;
    Image m(int(std::ceil(total * unit)) + 2 * pad, int(std::ceil(12 * unit)) + 2 * pad);
    float pen = 0;
    for (char c : word) {
        Letter l = letterOf(c);
        auto place = [&](const std::vector<float>& xy) {
            std::vector<float> out(xy.size());
            for (size_t i = 0; i < xy.size(); i += 2) {
                out[i] = pad + (pen + xy[i]) * unit;
                out[i + 1] = pad + xy[i + 1] * unit;
            }
            return out;
        };
        for (const auto& f : l.fills) fillPolygon(m, place(f), pal::white);
        for (const auto& h : l.holes) fillPolygon(m, place(h), kClear);
        pen += l.width + gap;
    }
    return m;
}

namespace {

// The gold logo: a bevelled face, light from the top left, a deep extrusion to the lower
// right, a double ink rim and a soft drop shadow.
Image logo(const std::string& word) {
    constexpr int kPad = 14, kDepth = 6;
    const Image face = logoMask(word, 4.5f, 1.3f, kPad);
    auto in = [&](int x, int y) { return face.get(x, y).a != 0; };
    Image out(face.w, face.h);
    int top = face.h, bottom = 0;
    for (int y = 0; y < face.h; ++y)
        for (int x = 0; x < face.w; ++x)
            if (in(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The extrusion, darkest at the back.
    for (int d = kDepth; d >= 1; --d)
        for (int y = 0; y < face.h; ++y)
            for (int x = 0; x < face.w; ++x) {
                if (!in(x - d, y - d)) continue;
                bool sideFace = !in(x - d, y - d + 1);  // under a bottom edge: the lower facet
                Rgba c = d >= kDepth - 1 ? rgb(0x4a2a10) : sideFace ? pal::gold[0] : mix(pal::gold[0], rgb(0x4a2a10), 0.5f);
                out.set(x, y, c);
            }
    // The face: pale gold above, a bright band, deep gold below, like polished metal.
    const std::vector<Rgba> upper{pal::gold[3], pal::gold[2]};
    const std::vector<Rgba> lower{pal::gold[2], pal::gold[1]};
    for (int y = 0; y < face.h; ++y)
        for (int x = 0; x < face.w; ++x) {
            if (!in(x, y)) continue;
            float t = (y - top) / float(std::max(1, bottom - top));
            Rgba c = t < 0.48f ? dither(upper, t / 0.48f, x, y) : dither(lower, (t - 0.48f) / 0.52f, x, y);
            if (t >= 0.48f && t < 0.52f) c = pal::gold[3];
            // Bevel: two lit pixels along top and left edges, two dark along bottom and right.
            bool litEdge = !in(x - 1, y) || !in(x, y - 1) || !in(x - 1, y - 1);
            bool litEdge2 = !in(x - 2, y) || !in(x, y - 2);
            bool darkEdge = !in(x + 1, y) || !in(x, y + 1) || !in(x + 1, y + 1);
            bool darkEdge2 = !in(x + 2, y) || !in(x, y + 2);
            if (darkEdge) c = pal::gold[0];
            else if (darkEdge2) c = pal::gold[1];
            else if (litEdge) c = pal::white;
            else if (litEdge2) c = pal::gold[3];
            out.set(x, y, c);
        }
    outline(out, pal::ink, true);
    outline(out, pal::ink, false);
    // Glints on the lit corners of the first and last letters.
    auto glint = [&](int x, int y) {
        for (int i = -4; i <= 4; ++i) {
            Rgba c = std::abs(i) <= 1 ? pal::white : pal::gold[3];
            blendPixel(out, x + i, y, c);
            blendPixel(out, x, y + i, c);
        }
        blendPixel(out, x - 1, y - 1, pal::white);
        blendPixel(out, x + 1, y + 1, pal::white);
        blendPixel(out, x - 1, y + 1, pal::white);
        blendPixel(out, x + 1, y - 1, pal::white);
    };
    glint(kPad + 3, top + 3);
    glint(face.w - kPad - 13, top + 3);
    // A soft shadow under everything, towards the lower right.
    Image shadowed(out.w, out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            if (out.get(x - 3, y - 4).a) shadowed.set(x, y, rgb(0x05040c, 110));
    blit(shadowed, out, 0, 0);
    return shadowed;
}

// ---------------------------------------------------------------------------------------
// Subtitle

// The text as a one-bit mask, rendered from the game's bitmap font without smoothing.
Image textMask(TTF_Font* font, const std::string& text) {
    SDL_Surface* s = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return Image();
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return Image();
    Image m(c->w, c->h);
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x)
            if (static_cast<const uint8_t*>(c->pixels)[y * c->pitch + x * 4 + 3]) m.set(x, y, pal::white);
    SDL_FreeSurface(c);
    return m;
}

// The subtitle in white with an ink rim, between a red rule on the left and a blue one on the
// right: the two sides of the war.
void subtitle(Image& b, TTF_Font* font, const std::string& text, int centreX, int y) {
    Image t = textMask(font, text);
    if (t.w == 0) return;
    Image lettered(t.w + 2, t.h + 2);
    for (int j = 0; j < t.h; ++j)
        for (int i = 0; i < t.w; ++i)
            if (t.get(i, j).a) lettered.set(i + 1, j + 1, pal::white);
    outline(lettered, pal::ink, true);
    int x = centreX - lettered.w / 2;
    blit(b, lettered, x, y);
    auto rule = [&](int from, int to, const pal::Ramp& r, bool leftEnd) {
        int mid = y + lettered.h / 2;
        fillRect(b, from, mid - 2, to - from, 5, pal::ink);
        fillRect(b, from + 1, mid - 1, to - from - 2, 1, r[4]);
        fillRect(b, from + 1, mid, to - from - 2, 1, r[2]);
        fillRect(b, from + 1, mid + 1, to - from - 2, 1, r[1]);
        // A small diamond at the outer end.
        int dx = leftEnd ? from : to - 1;
        for (int j = -4; j <= 4; ++j)
            for (int i = -4 + std::abs(j); i <= 4 - std::abs(j); ++i) {
                bool edge = std::abs(i) + std::abs(j) == 4;
                b.set(dx + i, mid + j, edge ? pal::ink : (i + j < 0 ? pal::gold[3] : pal::gold[1]));
            }
    };
    rule(x - 96, x - 10, pal::redRamp, true);
    rule(x + lettered.w + 10, x + lettered.w + 96, pal::blueRamp, false);
}

// ---------------------------------------------------------------------------------------

// Darkens towards the edges (most at the top left, where the menu is) so the middle glows.
void vignette(Image& b) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float dx = (x - 320.f) / 360.f, dy = (y - 250.f) / 300.f;
            float v = std::clamp((dx * dx + dy * dy - 0.55f) * 0.6f, 0.f, 0.35f);
            float corner = std::clamp(1.f - std::hypot(x / 300.f, y / 150.f), 0.f, 1.f) * 0.45f;
            float a = std::min(0.6f, v + corner);
            if (a <= 0) continue;
            Rgba p = b.get(x, y);
            b.set(x, y, mix(p, rgb(0x05060e), a));
        }
}

}  // namespace

Image drawTitleBackdrop(const std::string& fontPath, const std::string& subtitleText) {
    if (!TTF_WasInit() && TTF_Init() != 0) return Image();
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 16);
    if (!font) return Image();
    Image b(W, H, pal::ink);

    sky(b);
    stars(b);
    moon(b, 585.f, 52.f, 13.f);
    sun(b, kSunX, kHorizon - 20.f, 36.f);
    cloudStreak(b, 250.f, 236.f, 190.f, 6.f, 331);
    cloudStreak(b, 430.f, 252.f, 150.f, 5.f, 332);
    cloudStreak(b, 120.f, 212.f, 120.f, 4.f, 333);
    cloudStreak(b, 540.f, 206.f, 110.f, 4.f, 334);
    ridge(b, 286.f, 50.f, 80.f, 341, rgb(0x8a6a8e), rgb(0x664c78), rgb(0x5a4470), kHorizon + 4, 0.75f);
    ridge(b, 294.f, 22.f, 46.f, 342, rgb(0x5e4870), rgb(0x433658), rgb(0x3a2e4e), kHorizon + 4, 0.5f);
    treeLine(b, 282.f, kHorizon + 4, rgb(0x2a2c3a), rgb(0x3c3e4a), 343, -10.f, 200.f);
    treeLine(b, 284.f, kHorizon + 4, rgb(0x2a2c3a), rgb(0x3c3e4a), 344, 450.f, 660.f);
    ground(b);

    // The two headquarters on the far side of the board.
    // Not mirrored like the figures: a building keeps its light from the top left.
    Image hqRed = scaled(headquarters(1), 2), hqBlue = scaled(headquarters(2), 2);
    groundShadow(b, 95.f, 318.f, 62.f, 7.f);
    groundShadow(b, 545.f, 318.f, 62.f, 7.f);
    blit(b, hqRed, 95 - hqRed.w / 2, 322 - hqRed.h);
    blit(b, hqBlue, 545 - hqBlue.w / 2, 322 - hqBlue.h);

    // A few trees about the board.
    const int trees[][2] = {{22, 346}, {44, 338}, {188, 322}, {206, 326}, {452, 322}, {604, 340}, {624, 350}};
    uint32_t treeSeed = 360;
    for (auto [x, y] : trees) {
        Image t = scaled(duskTree(treeSeed++), 2);
        groundShadow(b, float(x), float(y - 2), 14.f, 4.f);
        blit(b, t, x - t.w / 2, y - t.h);
    }

    // The two armies across the grid, red facing right, blue facing left.
    const Image units = drawUnitChips();
    placeFigure(b, unitFigure(units, 0, 0, 2), 150, 360, 2, true);
    placeFigure(b, unitFigure(units, 2, 0, 2), 226, 392, 2, true);
    placeFigure(b, unitFigure(units, 0, 1, 2), 492, 360, 2, true);
    placeFigure(b, unitFigure(units, 1, 1, 2), 418, 392, 2, true);
    placeFigure(b, unitFigure(units, 3, 0, 3), 110, 462, 3, true);
    placeFigure(b, unitFigure(units, 5, 1, 3), 530, 462, 3, true);
    placeFigure(b, unitFigure(units, 4, 0, 2), 214, 268, 2, false);
    placeFigure(b, unitFigure(units, 4, 1, 2), 432, 258, 2, false);
    cursorOn(b, drawCursor(), 110 - 48, 462 - 96 + 3, 96);

    vignette(b);

    Image mark = logo("VORTMARK");
    const int logoY = 96;
    blit(b, mark, 320 - mark.w / 2 + 2, logoY);
    subtitle(b, font, subtitleText, 320, logoY + mark.h - 2);
    TTF_CloseFont(font);
    return b;
}
