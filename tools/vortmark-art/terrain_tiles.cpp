// Map tiles. The map has no tile transitions (every cell shows its row's one tile), so each
// ground texture wraps at the tile edges and joins its neighbours of the same kind, and every
// building stands on the same grass as the plains tile so towns sit naturally in a field.
// Light comes from the top left throughout; shadows fall to the lower right.
#include "noise.h"
#include "palette.h"
#include "sheets.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int T = kMapTile;

// Five paving shades from dark to light; drawRoad takes 2 and 3 for cobble faces, 4 for their lit
// edges and 1 for joints and shaded edges.
constexpr std::array<Rgba, 5> pave{rgb(0x5a5244), rgb(0x857a66), rgb(0xa89c82), rgb(0xc6baa0), rgb(0xe2d8be)};

// The plains' grass, wrapping at the tile's edges. Every building stands on this same grass,
// so towns join the fields around them without a seam.
void grassGround(Image& t) {
    // A fixed seed gives every tile the same grass, which is what lets a building's tile sit next
    // to a plains tile without a seam.
    const uint32_t s = 5;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            // Noise cells are 8 pixels; the last argument, t.w / 8, is 4 for a 32-pixel tile, the
            // same count drawSea and drawRiver pass for their wrapping noise.
            float n = valueNoise(x * 1.f, y * 1.f, 8.f, s, t.w / 8);
            Rgba c = pal::leaf[3];
            // Above 0.74 a pixel always turns lighter, but between 0.66 and 0.74 only pixels with
            // even x + y do, dithering the patch's rim: at n 0.7, (3, 5) turns light while (3, 4)
            // keeps leaf[3]. The dark patches below 0.28 work the same way, with a solid core
            // under 0.2.
            if (n > 0.66f) c = ((x + y) % 2 == 0 || n > 0.74f) ? mix(pal::leaf[3], pal::leaf[4], 0.55f) : c;
            if (n < 0.28f) c = ((x + y) % 2 == 0 || n < 0.2f) ? mix(pal::leaf[3], pal::leaf[2], 0.5f) : c;
            t.set(x, y, c);
        }
    // Tufts: three blades with a lit tip.
    const int tufts[][2] = {{3, 5}, {13, 2}, {24, 6}, {8, 13}, {19, 12}, {28, 16}, {2, 22}, {14, 20}, {23, 25}, {9, 29}, {30, 28}};
    // Each tuft spans x to x + 2 and y - 1 to y + 1; setWrapped carries parts past the edge to the
    // far side, so the tuft at (30, 28) puts its right blade at x 0.
    for (auto& p : tufts) {
        int x = p[0], y = p[1];
        t.setWrapped(x, y, pal::leaf[2]);
        t.setWrapped(x + 2, y, pal::leaf[2]);
        t.setWrapped(x + 1, y + 1, pal::leaf[2]);
        t.setWrapped(x + 1, y - 1, pal::leaf[4]);
        t.setWrapped(x, y - 1, pal::leaf[4]);
    }
    // A few flowers.
    const int flowers[][2] = {{20, 19}, {6, 9}};
    for (auto& p : flowers) {
        t.setWrapped(p[0], p[1], rgb(0xfff2d8));
        t.setWrapped(p[0], p[1] + 1, pal::leaf[2]);
    }
    t.setWrapped(27, 10, pal::gold[2]);
    t.setWrapped(27, 11, pal::leaf[2]);
}

// A darker copy of the pixel: the shadow a building or tree casts on whatever lies below.
void shade(Image& t, int x, int y, float amount = 0.35f) {
    Rgba c = t.get(x, y);
    t.set(x, y, mix(c, rgb(0x0c1a10), amount));
}

// Scans the whole picture and shades each pixel inside the ellipse once; calls on overlapping
// areas darken twice.
void shadeEllipse(Image& t, float cx, float cy, float rx, float ry, float amount = 0.35f) {
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x)
            if (inEllipse(x, y, cx, cy, rx, ry)) shade(t, x, y, amount);
}

void shadeRect(Image& t, int x, int y, int w, int h, float amount = 0.35f) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (t.inside(i, j)) shade(t, i, j, amount);
}

// A glass pane lit from the top left: a bright top row and a dark right column below it.
void windowPane(Image& img, int x, int y, int w, int h) {
    fillRect(img, x, y, w, h, pal::glass[1]);
    fillRect(img, x, y, w, 1, pal::glass[2]);
    fillRect(img, x + w - 1, y + 1, 1, h - 1, pal::glass[0]);
}

// The shadow goes onto the ground t, while trunk and crown go onto layer, so the shadow darkens
// only the ground and never a tree drawn earlier. It lies 2.5 pixels right and 0.75 r down, away
// from the top left light.
void mapTree(Image& t, Image& layer, float cx, float cy, float r, uint32_t seed) {
    shadeEllipse(t, cx + 2.5f, cy + r * 0.75f, r * 0.95f, r * 0.45f, 0.45f);
    // The trunk is drawn first so the crown covers its top; for r 6.5 it starts 3 rows below the
    // centre and is 4 rows tall.
    fillRect(layer, int(cx) - 1, int(cy + r * 0.5f), 3, int(r * 0.6f) + 1, pal::earth[1]);
    layer.set(int(cx) - 1, int(cy + r * 0.5f), pal::earth[2]);
    // The box reaches r + 2 because the noise lump can push the crown edge up to 1.1 pixels past
    // r.
    for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
        for (int x = int(cx - r - 2); x <= int(cx + r + 2); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            float lump = (valueNoise(x * 1.f, y * 1.f, 2.5f, seed) - 0.5f) * 2.2f;
            if (d > r + lump) continue;
            // Light is the offset from the centre projected towards the top left, scaled by r,
            // plus up to ±0.45 of noise; a pixel 0.6 r left of and above the centre scores about
            // 0.96 before noise, so it falls in the brightest band and may get a leaf[5]
            // highlight.
            float light = (-dx * 0.7f - dy * 0.9f) / r + (valueNoise(x * 1.f, y * 1.f, 2.0f, seed + 7) - 0.5f) * 0.9f;
            Rgba c = light > 0.55f ? pal::leaf[4] : light > 0.0f ? pal::leaf[3] : light > -0.55f ? pal::leaf[2] : pal::leaf[1];
            if (light > 0.95f && noise01(x, y, seed + 3) > 0.5f) c = pal::leaf[5];
            layer.set(x, y, c);
        }
}

void drawPlains(Image& t) { grassGround(t); }

void drawForest(Image& t) {
    grassGround(t);
    // A darker floor under the canopy.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x)
            if (noise01(x, y, 99) < 0.5f) shade(t, x, y, 0.15f);
    Image layer(T, T);
    struct TreeAt { float x, y, r; };
    const TreeAt trees[] = {{8.5f, 8.5f, 6.5f}, {23.5f, 7.5f, 6.5f}, {16.f, 14.5f, 6.f}, {7.f, 21.5f, 6.5f}, {24.5f, 21.f, 6.5f}, {15.5f, 26.f, 5.5f}};
    uint32_t seed = 40;
    // Each tree is drawn alone, outlined and then blitted in list order, so every tree keeps its
    // own dark rim and later trees overlap earlier ones; the seeds 40 to 45 give each crown a
    // different shape.
    for (const TreeAt& tr : trees) {
        Image one(T, T);
        mapTree(t, one, tr.x, tr.y, tr.r, seed++);
        outline(one, pal::leaf[0]);
        blit(layer, one, 0, 0);
    }
    blit(t, layer, 0, 0);
}

// A rock mass given by its outline; the faces left of the ridge line catch the light, and a
// snow cap covers everything above snowY (with a ragged lower edge).
void mountainMass(Image& layer, const std::vector<float>& outlineXY, float peakX, float peakY, float baseY, float ridgeDrift, float snowY, uint32_t seed) {
    Image shape(T, T);
    fillPolygon(shape, outlineXY, pal::rock[2]);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            if (shape.get(x, y).a == 0) continue;
            float f = (y + 0.5f - peakY) / (baseY - peakY);
            float ridge = peakX + f * ridgeDrift + (valueNoise(0, y * 1.f, 2.5f, seed) - 0.5f) * 3.f;
            bool lit = x + 0.5f < ridge;
            float n = valueNoise(x * 1.f, y * 1.f, 3.f, seed + 1);
            Rgba c = lit ? (n > 0.6f ? pal::rock[4] : pal::rock[3]) : (n > 0.58f ? pal::rock[2] : pal::rock[1]);
            // Gullies: short dark streaks running down the slopes.
            if (noise01(x, y / 3, seed + 2) > 0.87f) c = lit ? pal::rock[2] : pal::rock[0];
            // A dark line of pixels just on the shaded side of the ridge marks the crest.
            if (std::fabs(x + 0.5f - ridge) < 0.7f && !lit) c = pal::rock[1];
            // The snow line rises by 2 on some pairs of columns and by 1 on every third column, so
            // with snowY 9 the cap ends at row 9, 10, 11 or 12.
            float edge = snowY + (noise01(x / 2, 0, seed + 4) > 0.5f ? 2.f : 0.f) + (x % 3 == 0 ? 1.f : 0.f);
            if (y + 0.5f < edge) c = lit ? (n > 0.75f ? pal::stone[6] : pal::white) : pal::stone[5];
            shape.set(x, y, c);
        }
    // Outlined before blitting, so each mass keeps its own rim where a later mass overlaps it.
    outline(shape, pal::rock[0]);
    blit(layer, shape, 0, 0);
}

void drawMountain(Image& t) {
    grassGround(t);
    shadeEllipse(t, 18.f, 28.5f, 14.f, 3.5f, 0.45f);
    Image layer(T, T);
    // The peak arguments equal the outline's top vertex (17.5, 2; then 8.5, 12), so the lit and
    // shaded faces divide at the summit. The smaller mass comes second and so stands in front.
    mountainMass(layer, {3.f, 29.f, 7.f, 21.f, 10.f, 15.f, 13.f, 8.f, 17.5f, 2.f, 21.f, 6.f, 23.f, 8.5f, 26.f, 14.f, 28.f, 19.f, 31.f, 29.f},
                 17.5f, 2.f, 29.f, 6.f, 9.f, 71);
    mountainMass(layer, {0.f, 31.f, 2.5f, 24.f, 6.f, 16.f, 8.5f, 12.f, 11.f, 15.f, 14.f, 21.f, 18.f, 31.f}, 8.5f, 12.f, 31.f, 4.f, 16.f, 72);
    blit(t, layer, 0, 0);
}

void drawSea(Image& t) {
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = valueNoise(x * 1.f, y * 1.f, 8.f, 31, 4);
            // Below 0.33 is dark water, 0.33 to 0.38 a dithered border, above 0.7 a lighter patch.
            Rgba c = n < 0.33f ? pal::sea[1] : pal::sea[2];
            if (n < 0.38f && n >= 0.33f && (x + y) % 2 == 0) c = pal::sea[1];
            if (n > 0.7f) c = mix(pal::sea[2], pal::sea[3], 0.45f);
            t.set(x, y, c);
        }
    // Wave crests on a staggered grid so a large sea shows no straight lines.
    const int crest[][2] = {{3, 4}, {19, 2}, {11, 11}, {26, 12}, {4, 19}, {18, 21}, {28, 27}, {10, 28}};
    // Each crest is five pixels wide: a bright arch on the row above, dark trough under its
    // middle, wrapped at the tile edges.
    for (auto& c : crest) {
        int x = c[0], y = c[1];
        t.setWrapped(x, y, pal::sea[3]);
        t.setWrapped(x + 1, y - 1, pal::sea[4]);
        t.setWrapped(x + 2, y - 1, pal::sea[5]);
        t.setWrapped(x + 3, y - 1, pal::sea[4]);
        t.setWrapped(x + 4, y, pal::sea[3]);
        t.setWrapped(x + 1, y, pal::sea[1]);
        t.setWrapped(x + 2, y, pal::sea[1]);
        t.setWrapped(x + 3, y, pal::sea[1]);
    }
}

void drawRoad(Image& t) {
    // Cobbles: cells around scattered points, measured with wrapped distances so the street
    // joins the next road tile without a seam.
    std::vector<std::array<float, 2>> pts;
    // One point per 6.4-pixel cell of a 5 x 5 grid (5 x 6.4 = 32), kept in the middle 60 % of its
    // cell so no two cobbles merge.
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 5; ++gx)
            pts.push_back({(gx + 0.2f + 0.6f * noise01(gx, gy, 53)) * 6.4f, (gy + 0.2f + 0.6f * noise01(gx, gy, 54)) * 6.4f});
    // Shortest distance on a 32-pixel ring: an offset of 30 counts as 2, so cobbles near one edge
    // meet those near the other.
    auto wrapd = [](float a) { a = std::fabs(a); return std::min(a, T - a); };
    Image id(T, T);
    std::vector<int> owner(T * T), gap(T * T);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float best = 1e9f, second = 1e9f;
            int bi = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                float dx = wrapd(x + 0.5f - pts[i][0]), dy = wrapd(y + 0.5f - pts[i][1]);
                float d = std::sqrt(dx * dx + dy * dy);
                // Nearest and second-nearest points are tracked; a pixel is a joint when both lie
                // within 1.1 pixels of each other, that is near the border of two cobbles.
                if (d < best) { second = best; best = d; bi = int(i); }
                else if (d < second) second = d;
            }
            owner[y * T + x] = bi;
            gap[y * T + x] = (second - best) < 1.1f;
        }
    // Adding T before the modulo keeps the neighbour lookups at x - 1 or y - 1 = -1 inside the
    // arrays and wraps them across the tile.
    auto isGap = [&](int x, int y) { return gap[((y + T) % T) * T + (x + T) % T] != 0; };
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            // Noise is keyed on the owning point's index, so each cobble has one flat shade.
            float v = noise01(owner[y * T + x], 0, 55);
            Rgba c = v < 0.3f ? pave[2] : v < 0.8f ? mix(pave[2], pave[3], 0.6f) : pave[3];
            // Order matters: a joint to the left or above lights the edge, a joint to the right or
            // below replaces it with shadow, and a joint pixel itself overrides both, matching
            // light from the top left.
            if (isGap(x - 1, y) || isGap(x, y - 1)) c = mix(c, pave[4], 0.6f);
            if (isGap(x + 1, y) || isGap(x, y + 1)) c = mix(pave[1], pave[2], 0.6f);
            if (isGap(x, y)) c = mix(pave[1], pave[2], 0.25f);
            t.set(x, y, c);
        }
}

void drawRiver(Image& t) {
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = valueNoise(x * 1.f, y * 1.f, 8.f, 61, 4);
            Rgba c = n < 0.3f ? mix(pal::river[1], pal::river[2], 0.4f) : pal::river[2];
            if (n >= 0.3f && n < 0.36f && (x + y) % 2 == 0) c = mix(pal::river[1], pal::river[2], 0.4f);
            t.set(x, y, c);
        }
    // Ripples: short light dashes with a dark trough below, in every direction of flow.
    const int ripple[][3] = {{2, 3, 5}, {17, 5, 4}, {9, 10, 6}, {24, 13, 5}, {3, 17, 4}, {14, 20, 5}, {26, 24, 4}, {6, 27, 5}, {19, 29, 3}};
    // Each entry is x, y and dash length; the dash's second pixel is the brightest, and a dark
    // trough runs one row lower and one pixel to the right.
    for (auto& r : ripple) {
        for (int i = 0; i < r[2]; ++i) {
            t.setWrapped(r[0] + i, r[1], i == 1 ? pal::river[4] : pal::river[3]);
            t.setWrapped(r[0] + i + 1, r[1] + 1, pal::river[1]);
        }
    }
    // Two pebbles breaking the surface, with foam.
    const int rocks[][2] = {{11, 14}, {27, 4}};
    // A 2 x 2 stone lit at its top left, with foam pixels beside it and below.
    for (auto& p : rocks) {
        int x = p[0], y = p[1];
        t.setWrapped(x - 1, y + 1, pal::river[4]);
        t.setWrapped(x + 2, y + 1, pal::river[4]);
        t.setWrapped(x, y, pal::stone[4]);
        t.setWrapped(x + 1, y, pal::stone[3]);
        t.setWrapped(x, y + 1, pal::stone[3]);
        t.setWrapped(x + 1, y + 1, pal::stone[2]);
        t.setWrapped(x, y + 2, pal::river[4]);
        t.setWrapped(x + 1, y + 2, pal::river[4]);
    }
}

// A swallow-tailed flag on a pole; drawn on its own layer so it gets its own rim.
void flag(Image& layer, int poleX, int topY, int poleLen, int owner) {
    // Owner 0 is drawn neutral in white and greys, the others in their ramp.
    const pal::Ramp& r = pal::ownerRamp(owner);
    const bool neutral = owner == 0;
    Image f(layer.w, layer.h);
    // A 9 x 5 cloth right of the pole: lightest top row, darker lower rows and last column;
    // skipping the middle row in the last two columns cuts the swallow tail.
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (i >= 7 && j == 2) continue;
            Rgba c = j == 0 ? r[4] : j < 3 ? r[3] : r[2];
            if (i == 8) c = r[2];
            if (neutral) c = j == 0 || i < 2 ? pal::white : j < 3 ? pal::stone[6] : pal::stone[5];
            f.set(poleX + 1 + i, topY + j, c);
        }
    }
    // The pole starts one row above the cloth and is poleLen + 1 long, with a gold tip; with the
    // headquarters' values it covers rows 0 to 5, ending right on the tower roof.
    fillRect(f, poleX, topY - 1, 1, poleLen + 1, pal::stone[2]);
    f.set(poleX, topY - 1, pal::gold[2]);
    outline(f, pal::stone[0]);
    blit(layer, f, 0, 0);
}

void star(Image& img, int cx, int cy, Rgba fill, Rgba dark) {
    // Rows 3 and 4 use the dark shade, giving the star a shaded lower half.
    const char* rows[] = {"..x..", ".xxx.", "xxxxx", ".xxx.", ".x.x."};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            if (rows[j][i] == 'x') img.set(cx - 2 + i, cy - 2 + j, j >= 3 ? dark : fill);
}

void drawHeadquarters(Image& t, int owner) {
    const pal::Ramp& r = pal::ownerRamp(owner);
    grassGround(t);
    // Ground shadows below and right of the building, matching its outline after the top left
    // light.
    shadeRect(t, 6, 27, 25, 4, 0.4f);
    shadeRect(t, 28, 14, 3, 14, 0.4f);
    Image b(T, T);
    // Wings: a wide two-storey block.
    fillRect(b, 2, 13, 26, 4, r[2]);
    fillRect(b, 2, 13, 26, 1, r[3]);
    fillRect(b, 2, 16, 26, 1, r[1]);
    fillRect(b, 2, 17, 26, 12, pal::stone[6]);
    fillRect(b, 2, 28, 26, 1, pal::stone[4]);
    fillRect(b, 27, 17, 1, 12, pal::stone[5]);
    for (int x : {4, 8, 20, 24}) {
        windowPane(b, x, 19, 2, 3);
        windowPane(b, x, 24, 2, 3);
    }
    // The central tower with the emblem and the flag.
    fillRect(b, 10, 6, 11, 3, r[2]);
    fillRect(b, 10, 6, 11, 1, r[3]);
    fillRect(b, 10, 8, 11, 1, r[1]);
    fillRect(b, 10, 9, 11, 20, pal::stone[5]);
    fillRect(b, 10, 9, 1, 20, pal::stone[6]);
    fillRect(b, 20, 9, 1, 20, pal::stone[4]);
    star(b, 15, 12, pal::gold[2], pal::gold[1]);
    // Door with steps.
    fillRect(b, 13, 21, 5, 7, r[1]);
    fillRect(b, 13, 21, 5, 1, r[0]);
    fillRect(b, 15, 22, 1, 6, r[0]);
    fillRect(b, 12, 28, 7, 1, pal::stone[4]);
    outline(b, pal::stone[0]);
    // The flag is added after the building's outline so it gets its own rim instead of merging
    // with the tower's.
    flag(b, 15, 1, 5, owner);
    blit(t, b, 0, 0);
}

void house(Image& b, int x, int y, int w, int roofH, int wallH, const pal::Ramp& r, bool door) {
    // Hipped roof: the front slope in tile courses under a lit ridge, the lit left hip, the
    // shaded right hip and a dark eave.
    for (int j = 0; j < roofH; ++j) {
        // The inset shrinks towards the eave, giving the hip: for roofH 6 the rows are inset 3, 2,
        // 1, 1, 0, 0.
        int inset = (roofH - 1 - j) * 3 / 5;
        int x0 = x + inset, x1 = x + w - 1 - inset;
        for (int i = x0; i <= x1; ++i) {
            Rgba c = r[2];
            // Every third pixel of odd rows is darker, shifted by j / 2, drawing staggered tile
            // courses; the later tests override it, and the eave row overrides everything.
            if ((j % 2 == 1) && ((i - x + j / 2) % 3 == 0)) c = r[1];
            if (j == 0) c = r[4];
            if (i <= x0 + (inset > 0 ? 1 : 0) && j > 0) c = r[3];
            if (i >= x1 - (inset > 0 ? 1 : 0) && j > 0) c = r[1];
            if (j == roofH - 1) c = r[1];
            b.set(i, y + j, c);
        }
    }
    int wy = y + roofH;
    fillRect(b, x + 1, wy, w - 2, wallH, pal::earth[5]);
    fillRect(b, x + w - 2, wy, 1, wallH, pal::earth[4]);
    fillRect(b, x + 1, wy, w - 2, 1, pal::earth[4]);
    // One opening every four pixels; when door is set the middle one becomes a door. For w 14 that
    // gives two openings, the second, at x + 7, being the door.
    int wins = (w - 4) / 4;
    for (int k = 0; k < wins; ++k) {
        int wx = x + 3 + k * 4;
        if (door && k == wins / 2) {
            fillRect(b, wx, wy + wallH - 4, 2, 4, pal::earth[1]);
            b.set(wx, wy + wallH - 4, pal::earth[2]);
        } else {
            windowPane(b, wx, wy + 2, 2, 2);
        }
    }
}

void drawCity(Image& t, int owner) {
    const pal::Ramp& r = pal::ownerRamp(owner);
    grassGround(t);
    shadeRect(t, 15, 8, 2, 10, 0.4f);
    shadeRect(t, 29, 12, 2, 10, 0.4f);
    shadeRect(t, 8, 29, 17, 2, 0.4f);
    shadeRect(t, 23, 20, 2, 10, 0.4f);
    Image b(T, T);
    // A chimney on the back house.
    fillRect(b, 10, 1, 3, 4, pal::earth[2]);
    fillRect(b, 10, 1, 1, 4, pal::earth[3]);
    fillRect(b, 10, 1, 3, 1, pal::stone[1]);
    // Houses go back to front, so each lower one overlaps the one behind it.
    house(b, 1, 2, 14, 6, 9, r, true);
    house(b, 17, 6, 13, 6, 8, r, true);
    house(b, 6, 15, 17, 6, 8, r, true);
    outline(b, pal::stone[0]);
    blit(t, b, 0, 0);
}

void drawFactory(Image& t, int owner) {
    const pal::Ramp& r = pal::ownerRamp(owner);
    grassGround(t);
    shadeRect(t, 4, 29, 28, 2, 0.4f);
    shadeRect(t, 30, 12, 2, 17, 0.4f);
    Image b(T, T);
    // Hall walls with a coloured band and a rolling door.
    fillRect(b, 1, 16, 29, 13, pal::stone[4]);
    fillRect(b, 1, 16, 29, 2, r[2]);
    fillRect(b, 1, 16, 29, 1, r[3]);
    fillRect(b, 29, 18, 1, 11, pal::stone[3]);
    fillRect(b, 1, 28, 29, 1, pal::stone[3]);
    fillRect(b, 11, 20, 9, 9, pal::stone[2]);
    for (int j = 21; j < 28; j += 2) fillRect(b, 12, j, 7, 1, pal::stone[3]);
    fillRect(b, 11, 20, 9, 1, pal::stone[1]);
    windowPane(b, 3, 20, 6, 3);
    windowPane(b, 22, 20, 6, 3);
    // Saw-tooth roof: three sloped bays, each with its glazed north face.
    for (int k = 0; k < 3; ++k) {
        // Bays start at x 1, 11 and 20; the last moves one pixel left so its glazing stays inside
        // the hall. Each slope falls from row 15 at its left to row 10 at its ninth column.
        int x0 = 1 + k * 10 - (k == 2 ? 1 : 0);
        for (int i = 0; i < 9; ++i) {
            int top = 15 - (i * 6) / 9;
            for (int y = top; y < 16; ++y) b.set(x0 + i, y, y == top ? r[4] : (y - top) % 2 ? r[2] : r[3]);
        }
        for (int y = 9; y < 16; ++y) {
            b.set(x0 + 9, y, y >= 10 ? pal::glass[1] : r[1]);
            // The glazed face stands right of each slope; the test keeps the third bay's second
            // column out of x 30, beyond the hall wall.
            if (x0 + 10 < 30) b.set(x0 + 10, y, y >= 10 ? pal::glass[0] : r[1]);
        }
        b.set(x0 + 9, 10, pal::glass[2]);
    }
    // Chimney with a puff of smoke.
    fillRect(b, 4, 2, 4, 11, pal::earth[2]);
    fillRect(b, 4, 2, 1, 11, pal::earth[3]);
    fillRect(b, 7, 2, 1, 11, pal::earth[1]);
    fillRect(b, 4, 4, 4, 1, r[2]);
    fillRect(b, 4, 2, 4, 1, pal::stone[1]);
    outline(b, pal::stone[0]);
    // The smoke is blitted after the outline, so it has no dark rim.
    Image puff(T, T);
    fillEllipse(puff, 9.5f, 1.5f, 2.5f, 1.8f, pal::stone[5]);
    fillEllipse(puff, 13.f, 1.f, 2.f, 1.5f, pal::stone[6]);
    puff.set(10, 2, pal::stone[4]);
    puff.set(9, 3, pal::stone[4]);
    blit(b, puff, 0, 0);
    blit(t, b, 0, 0);
}

void drawRuins(Image& t) {
    grassGround(t);
    // Scorched, trampled earth around the wreck.
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float n = valueNoise(x * 1.f, y * 1.f, 5.f, 81);
            // Distance from (16, 25) with rows stretched 1.6 times, so the scorch is a flat
            // ellipse: (16, 15) is at d 1 and can reach at most the lightest band, while the
            // centre can reach all three.
            float d = std::hypot(x - 16.f, (y - 25.f) * 1.6f) / 16.f;
            float v = n - d * 0.8f;
            if (v > 0.0f) t.set(x, y, noise01(x, y, 82) > 0.3f ? pal::earth[3] : pal::earth[4]);
            if (v > 0.2f) t.set(x, y, noise01(x, y, 83) > 0.35f ? pal::earth[2] : pal::earth[3]);
            if (v > 0.4f && noise01(x, y, 84) > 0.5f) t.set(x, y, pal::earth[1]);
        }
    Image b(T, T);
    // Broken brick walls: courses of three rows, joints offset every course, ragged tops.
    auto wall = [&](int x0, int w, int base, const int* tops, int shadeFrom) {
        for (int i = 0; i < w; ++i)
            for (int y = tops[i]; y < base; ++y) {
                int course = (base - 1 - y) / 3;
                bool joint = ((base - 1 - y) % 3 == 2) || ((i + (course % 2) * 3) % 6 == 0);
                Rgba c = i >= shadeFrom ? pal::stone[3] : pal::stone[4];
                if (joint) c = pal::stone[2];
                if (y == tops[i]) c = i >= shadeFrom ? pal::stone[4] : pal::stone[5];
                b.set(x0 + i, y, c);
            }
    };
    const int topsA[] = {9, 8, 8, 10, 9, 12, 13, 15, 14, 17, 19, 21};
    // shadeFrom 20 is past the wall's 12 columns, so this wall is lit throughout; the second wall
    // shades its last 3.
    wall(3, 12, 23, topsA, 20);
    // The empty window shows the ground behind it.
    for (int y = 14; y < 18; ++y)
        for (int x = 6; x < 9; ++x) b.set(x, y, kClear);
    b.set(6, 14, pal::stone[4]);
    b.set(8, 14, pal::stone[4]);
    const int topsB[] = {15, 14, 14, 16, 17, 16, 19, 21, 20, 23};
    wall(19, 10, 27, topsB, 7);
    // A fallen roof beam, then the rubble over its foot.
    for (int i = 0; i < 9; ++i) {
        b.set(13 + i, 27 - i / 2 - 1, pal::earth[2]);
        b.set(13 + i, 27 - i / 2, pal::earth[1]);
    }
    const int rubble[][3] = {{4, 26, 2}, {8, 27, 3}, {13, 28, 2}, {17, 28, 2}, {25, 29, 2}, {11, 25, 1}, {28, 28, 1}};
    for (auto& p : rubble) {
        fillEllipse(b, p[0] + 0.5f, p[1] + 0.5f, p[2] + 0.3f, p[2] * 0.7f + 0.3f, pal::stone[3]);
        b.set(p[0] - 1, p[1] - 1, pal::stone[5]);
        b.set(p[0], p[1] - 1, pal::stone[4]);
        b.set(p[0] + 1, p[1], pal::stone[2]);
    }
    b.set(9, 26, pal::redRamp[1]);
    b.set(10, 26, pal::earth[2]);
    b.set(15, 27, pal::redRamp[1]);
    outline(b, pal::stone[0]);
    blit(t, b, 0, 0);
}

void drawVacantLot(Image& t) {
    grassGround(t);
    // Levelled earth inside a low fence.
    for (int y = 4; y < 29; ++y)
        for (int x = 3; x < 29; ++x) {
            float n = valueNoise(x * 1.f, y * 1.f, 4.f, 91);
            Rgba c = n > 0.62f ? pal::earth[4] : n < 0.3f ? pal::earth[2] : pal::earth[3];
            if (noise01(x, y, 92) > 0.96f) c = pal::earth[5];
            t.set(x, y, c);
        }
    // A darker top row gives the levelled ground an edge under the back fence.
    for (int x = 3; x < 29; ++x) t.set(x, 4, pal::earth[2]);
    // Tyre tracks across the lot.
    for (int x = 5; x < 27; ++x) {
        // The two tracks break their dashes at different columns, so the gaps do not line up.
        if (x % 3 != 0) t.set(x, 18, pal::earth[2]);
        if (x % 3 != 1) t.set(x, 22, pal::earth[2]);
    }
    Image b(T, T);
    auto post = [&](int x, int y) {
        fillRect(b, x, y - 3, 2, 4, pal::earth[2]);
        b.set(x, y - 3, pal::earth[4]);
    };
    // Posts every six pixels along the back and front and on both sides; a post's y is its bottom
    // pixel.
    for (int x = 2; x <= 28; x += 6) {
        post(x, 4);
        post(x, 29);
    }
    for (int y = 10; y <= 23; y += 6) {
        post(2, y);
        post(28, y);
    }
    // Rails fill only pixels still clear, so the posts stay in front; the right rail is darker, on
    // the shaded side.
    for (int x = 2; x < 30; ++x) {
        if (b.get(x, 2).a == 0) b.set(x, 2, pal::earth[4]);
        if (b.get(x, 27).a == 0) b.set(x, 27, pal::earth[4]);
    }
    for (int y = 3; y < 28; ++y) {
        if (b.get(2, y).a == 0) b.set(2, y, pal::earth[4]);
        if (b.get(29, y).a == 0) b.set(29, y, pal::earth[3]);
    }
    // A sign board on a stake.
    fillRect(b, 17, 8, 8, 5, pal::stone[6]);
    fillRect(b, 17, 12, 8, 1, pal::stone[4]);
    fillRect(b, 18, 9, 5, 1, pal::stone[3]);
    fillRect(b, 18, 11, 4, 1, pal::stone[3]);
    fillRect(b, 20, 13, 2, 4, pal::earth[2]);
    // Survey stakes with red tips.
    for (auto p : {std::array<int, 2>{8, 10}, std::array<int, 2>{10, 23}}) {
        fillRect(b, p[0], p[1], 1, 4, pal::earth[4]);
        b.set(p[0], p[1], pal::redRamp[3]);
    }
    outline(b, pal::earth[0]);
    blit(t, b, 0, 0);
}

}  // namespace

Image drawMapChips() {
    // Indexed by terrain row of gamedata/landdata.vmk.
    const std::vector<std::function<void(Image&)>> rows = {
        drawPlains,
        drawForest,
        drawMountain,
        drawSea,
        drawRoad,
        drawRiver,
        [](Image& t) { drawHeadquarters(t, 0); },
        [](Image& t) { drawHeadquarters(t, 1); },
        [](Image& t) { drawHeadquarters(t, 2); },
        [](Image& t) { drawCity(t, 0); },
        [](Image& t) { drawCity(t, 1); },
        [](Image& t) { drawCity(t, 2); },
        [](Image& t) { drawFactory(t, 0); },
        [](Image& t) { drawFactory(t, 1); },
        [](Image& t) { drawFactory(t, 2); },
        drawRuins,
        drawVacantLot,
    };
    // Rounds up: 17 tiles need 2 lines of 10, a 320 x 64 sheet, and tile 15, the ruins, lands at
    // (160, 32).
    int down = (int(rows.size()) + kSheetAcross - 1) / kSheetAcross;
    Image sheet(kSheetAcross * T, down * T);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each tile starts as opaque plain grass colour before its function draws, so no pixel is
        // left transparent.
        Image tile(T, T, pal::leaf[3]);
        rows[i](tile);
        blit(sheet, tile, int(i % kSheetAcross) * T, int(i / kSheetAcross) * T);
    }
    return sheet;
}
