// Battle backdrops, 200 x 200, one per backdrop number of the terrain table: 0 open field,
// 1 forest, 2 mountains, 3 sea, 4 town, 5 river, 6 ruins, 7 a plain dusk field for any terrain
// without its own. The battle display stands ten small figures on the lower half (rows 100 to
// 196 of the picture), so every scene puts its horizon near row 100 and keeps the lower half
// an even, mid-toned ground: the scenery lives in the sky band above.
#include "dither.h"
#include "noise.h"
#include "palette.h"
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int B = 200;

void sky(Image& b, int y1, const std::vector<Rgba>& ramp) {
    for (int y = 0; y < y1; ++y)
        for (int x = 0; x < B; ++x) b.set(x, y, dither(ramp, y / float(y1), x, y));
}

const std::vector<Rgba> kDaySky{rgb(0x3f7cd0), rgb(0x5a96e0), rgb(0x7fb4ee), rgb(0xa9d2f6), rgb(0xd4ecfa)};

// A cumulus: a row of puffs over a flat base, white on top, blue-grey underneath.
void cloud(Image& b, float cx, float cy, float w, uint32_t seed) {
    Image c(B, B);
    int puffs = std::max(3, int(w / 9));
    for (int i = 0; i < puffs; ++i) {
        float t = puffs == 1 ? 0.5f : i / float(puffs - 1);
        float px = cx - w / 2 + t * w;
        float r = (w / 4.f) * (0.55f + 0.6f * std::sin(t * 3.14159f)) * (0.85f + 0.3f * noise01(i, 0, seed));
        fillEllipse(c, px, cy - r * 0.55f, r, r * 0.85f, pal::white);
    }
    for (int y = int(cy + 1); y < B; ++y)
        for (int x = 0; x < B; ++x) c.set(x, y, kClear);
    for (int y = 0; y < B; ++y)
        for (int x = 0; x < B; ++x) {
            if (!c.get(x, y).a) continue;
            bool bottomEdge = !c.get(x, y + 3).a || !c.get(x + 2, y + 2).a;
            bool low = y > cy - 4;
            c.set(x, y, bottomEdge || low ? rgb(0xc4d8ec) : pal::white);
            if (!c.get(x, y + 1).a || y >= int(cy)) c.set(x, y, rgb(0xa4bcd8));
        }
    blit(b, c, 0, 0);
}

// A band of rolling hills: everything below the height curve, with a lit rim.
void hills(Image& b, float base, float amp, float cell, uint32_t seed, Rgba rim, Rgba body, Rgba shade, int bottom) {
    for (int x = 0; x < B; ++x) {
        float h = base - amp * valueNoise(x * 1.f, 0, cell, seed) - amp * 0.35f * valueNoise(x * 1.f, 5, cell / 3, seed + 1);
        int top = int(h);
        float slope = (base - amp * valueNoise(x + 1.f, 0, cell, seed)) - (base - amp * valueNoise(x - 1.f, 0, cell, seed));
        for (int y = top; y < bottom; ++y) {
            Rgba c = y < top + 2 ? rim : body;
            if (slope > 0.25f && y >= top + 2 && y < top + 8 && bayer(x, y) < 0.5f) c = shade;
            b.set(x, y, c);
        }
    }
}

// A wall of round tree crowns, their tops between topY and topY + spread, filled down to bottom.
void treeLine(Image& b, float topY, float spread, float rMin, float rMax, int bottom, const std::array<Rgba, 5>& ramp, Rgba edge, uint32_t seed) {
    Image layer(B, B);
    fillRect(layer, 0, int(topY + rMax), B, bottom - int(topY + rMax), ramp[1]);
    for (float x = -10; x < B + 10;) {
        float r = rMin + (rMax - rMin) * noise01(int(x), 1, seed);
        float cy = topY + r + spread * noise01(int(x), 2, seed);
        for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
            for (int xx = int(x - r - 2); xx <= int(x + r + 2); ++xx) {
                float dx = xx + 0.5f - x, dy = y + 0.5f - cy;
                float d = std::sqrt(dx * dx + dy * dy);
                float lump = (valueNoise(xx * 1.f, y * 1.f, 3.f, seed + 5) - 0.5f) * 3.f;
                if (d > r + lump) continue;
                float light = (-dx * 0.6f - dy * 0.9f) / r + (valueNoise(xx * 1.f, y * 1.f, 2.5f, seed + 9) - 0.5f) * 0.8f;
                Rgba c = light > 0.55f ? ramp[4] : light > 0.05f ? ramp[3] : light > -0.5f ? ramp[2] : ramp[1];
                layer.set(xx, y, c);
            }
        x += r * (1.1f + 0.5f * noise01(int(x), 3, seed));
    }
    // Shadowed trunks at the foot of the wall.
    for (int x = 3; x < B; x += 9 + int(noise01(x, 4, seed) * 8)) fillRect(layer, x, bottom - 9, 2, 9, ramp[0]);
    outline(layer, edge);
    blit(b, layer, 0, 0);
}

// The ground seen at a low angle from row y0 down: each pixel is mapped to a point of the
// ground plane (across, depth), so patches shrink and flatten towards the horizon.
void groundPlane(Image& b, int y0, const std::function<Rgba(float across, float depth, int x, int y)>& at) {
    for (int y = y0; y < B; ++y) {
        float dy = float(y - y0 + 1);
        float depth = 40.f / dy;
        for (int x = 0; x < B; ++x) b.set(x, y, at((x - 100) * depth / 40.f, depth, x, y));
    }
}

// Three tones in patches of the plane, joined by a dither band.
Rgba patches(float across, float depth, int x, int y, uint32_t seed, Rgba dark, Rgba mid, Rgba light) {
    float n = valueNoise(across * 40.f + 400.f, depth * 90.f, 9.f, seed) * 0.7f + valueNoise(across * 120.f + 400.f, depth * 260.f, 9.f, seed + 1) * 0.3f;
    Rgba c = n > 0.6f ? light : n < 0.36f ? dark : mid;
    if (n > 0.55f && n <= 0.6f && bayer(x, y) < 0.5f) c = light;
    if (n >= 0.36f && n < 0.41f && bayer(x, y) < 0.5f) c = dark;
    return c;
}

// Grass on the ground plane, with tufts that grow towards the viewer.
void grassField(Image& b, int y0, const std::array<Rgba, 6>& g, uint32_t seed) {
    groundPlane(b, y0, [&](float a, float d, int x, int y) { return patches(a, d, x, y, seed, g[2], g[3], g[4]); });
    // Tufts: larger near the bottom.
    for (int k = 0; k < 70; ++k) {
        float z = noise01(k, 0, seed + 1);
        int y = y0 + 4 + int(z * z * (B - y0 - 8));
        int x = int(noise01(k, 1, seed + 1) * B);
        int size = 1 + int(z * 2.5f);
        for (int i = 0; i < size; ++i) {
            b.set(x - i, y - i, g[1]);
            b.set(x + i, y - i, g[1]);
            b.set(x, y - i - 1, g[5]);
        }
    }
}

// An ink rim with a lit inner top-left edge, so the two backdrops of a battle read as panels.
void frameEdge(Image& b) {
    for (int i = 0; i < B; ++i) {
        b.set(i, 0, pal::ink);
        b.set(i, B - 1, pal::ink);
        b.set(0, i, pal::ink);
        b.set(B - 1, i, pal::ink);
    }
    for (int i = 1; i < B - 1; ++i) {
        blendPixel(b, i, 1, rgb(0xffffff, 90));
        blendPixel(b, 1, i, rgb(0xffffff, 90));
        blendPixel(b, i, B - 2, rgb(0x000000, 90));
        blendPixel(b, B - 2, i, rgb(0x000000, 90));
    }
}

// A distant rock mass with a snow cap, lit left of the ridge.
void peak(Image& b, float left, float peakX, float peakY, float right, float base, float snow, const std::array<Rgba, 5>& r, Rgba snowLit, Rgba snowShade, uint32_t seed) {
    Image m(B, B);
    std::vector<float> xy{left, base};
    for (int i = 0; i <= 8; ++i) {
        float t = i / 8.f;
        xy.push_back(left + (peakX - left) * t);
        xy.push_back(base + (peakY - base) * t + (i > 0 && i < 8 ? (noise01(i, 0, seed) - 0.5f) * 8.f : 0.f));
    }
    for (int i = 1; i <= 8; ++i) {
        float t = i / 8.f;
        xy.push_back(peakX + (right - peakX) * t);
        xy.push_back(peakY + (base - peakY) * t + (i < 8 ? (noise01(i, 1, seed) - 0.5f) * 8.f : 0.f));
    }
    xy.push_back(right);
    xy.push_back(base);
    fillPolygon(m, xy, r[2]);
    for (int y = 0; y < B; ++y)
        for (int x = 0; x < B; ++x) {
            if (!m.get(x, y).a) continue;
            float f = (y - peakY) / (base - peakY);
            float ridge = peakX + f * 10.f + (valueNoise(0, y * 1.f, 6.f, seed + 2) - 0.5f) * 10.f;
            bool lit = x < ridge;
            float n = valueNoise(x * 1.f, y * 1.f, 2.5f, seed + 3);
            Rgba c = lit ? (n > 0.72f ? r[4] : r[3]) : (n > 0.72f ? r[2] : r[1]);
            if (noise01(x / 2, y / 5, seed + 4) > 0.9f) c = lit ? r[2] : r[0];
            float edge = peakY + snow + (valueNoise(x * 1.f, 0, 4.f, seed + 5) - 0.5f) * snow * 0.9f;
            if (y < edge) c = lit ? snowLit : snowShade;
            m.set(x, y, c);
        }
    blit(b, m, 0, 0);
}

void drawField(Image& b) {
    sky(b, 104, kDaySky);
    cloud(b, 50, 32, 54, 1);
    cloud(b, 152, 50, 46, 2);
    hills(b, 92, 22, 60, 11, rgb(0x8cbcb4), rgb(0x78aaa6), rgb(0x6a9a98), 110);
    hills(b, 101, 12, 40, 12, pal::leaf[4], pal::leaf[2], pal::leaf[1], 110);
    grassField(b, 102, pal::leaf, 13);
}

void drawForestScene(Image& b) {
    sky(b, 80, kDaySky);
    cloud(b, 140, 22, 46, 4);
    const std::array<Rgba, 5> far{rgb(0x1e3e3a), rgb(0x2a5448), rgb(0x3a6a58), rgb(0x4e8064), rgb(0x6a9a74)};
    treeLine(b, 26, 14, 9, 15, 100, far, rgb(0x17302c), 21);
    treeLine(b, 54, 14, 11, 18, 104, {pal::leaf[0], pal::leaf[1], pal::leaf[2], pal::leaf[3], pal::leaf[4]}, pal::leaf[0], 22);
    std::array<Rgba, 6> floor{pal::leaf[0], pal::leaf[1], pal::leaf[2], mix(pal::leaf[2], pal::leaf[3], 0.6f), pal::leaf[3], pal::leaf[4]};
    grassField(b, 104, floor, 23);
    // Fallen leaves.
    for (int k = 0; k < 40; ++k) {
        int x = int(noise01(k, 0, 24) * B), y = 108 + int(noise01(k, 1, 24) * 90);
        b.set(x, y, k % 3 ? pal::earth[3] : pal::gold[1]);
    }
}

void drawMountainScene(Image& b) {
    sky(b, 110, {rgb(0x5a90d8), rgb(0x7eaee6), rgb(0xa6cbf0), rgb(0xcfe4f6), rgb(0xe6f2fa)});
    cloud(b, 36, 24, 44, 5);
    const std::array<Rgba, 5> far{rgb(0x5a6a8a), rgb(0x6c7e9c), rgb(0x8294b0), rgb(0x9aaac4), rgb(0xb4c2d8)};
    peak(b, -50, 45, 12, 140, 106, 22, far, rgb(0xf2f6fc), rgb(0xc8d4e6), 31);
    peak(b, 80, 150, 4, 260, 106, 26, far, rgb(0xf2f6fc), rgb(0xc8d4e6), 32);
    peak(b, 30, 100, 40, 185, 106, 16, pal::rock, pal::white, pal::stone[5], 33);
    // Stony ground.
    groundPlane(b, 104, [](float a, float d, int x, int y) { return patches(a, d, x, y, 34, pal::rock[1], pal::rock[2], pal::rock[3]); });
    for (int k = 0; k < 24; ++k) {
        float z = noise01(k, 0, 35);
        int y = 110 + int(z * z * 84), x = int(noise01(k, 1, 35) * B);
        float r = 1.5f + z * 4.f;
        fillEllipse(b, x, y, r * 1.3f, r * 0.7f, pal::rock[1]);
        fillEllipse(b, x - 0.5f, y - 0.8f, r * 1.1f, r * 0.5f, pal::rock[3]);
        b.set(x - int(r * 0.6f), y - int(r * 0.6f), pal::rock[4]);
    }
    // Grass clinging between the stones.
    for (int k = 0; k < 30; ++k) {
        int x = int(noise01(k, 2, 36) * B), y = 106 + int(noise01(k, 3, 36) * 90);
        b.set(x, y, pal::leaf[2]);
        b.set(x + 1, y - 1, pal::leaf[3]);
        b.set(x - 1, y - 1, pal::leaf[3]);
    }
}

void drawSeaScene(Image& b) {
    sky(b, 92, kDaySky);
    cloud(b, 60, 30, 60, 6);
    cloud(b, 164, 58, 40, 7);
    // A far island on the horizon, hazy blue, lit along its crest.
    Image island(B, B);
    fillEllipse(island, 150.f, 93.f, 30.f, 7.f, rgb(0x6a8ca4));
    fillEllipse(island, 136.f, 93.f, 12.f, 9.f, rgb(0x6a8ca4));
    for (int y = 92; y < B; ++y)
        for (int x = 0; x < B; ++x) island.set(x, y, kClear);
    for (int y = 0; y < 92; ++y)
        for (int x = 0; x < B; ++x)
            if (island.get(x, y).a && !island.get(x, y - 1).a) island.set(x, y, rgb(0x8cacc0));
    blit(b, island, 0, 0);
    groundPlane(b, 92, [](float a, float d, int x, int y) {
        Rgba c = patches(a, d, x, y, 42, pal::sea[1], pal::sea[2], pal::sea[3]);
        return d > 10.f ? mix(c, pal::sea[4], 0.35f) : c;
    });
    // Wave crests: short, pale near the horizon; longer with white tops near the viewer.
    for (int k = 0; k < 90; ++k) {
        float z = noise01(k, 0, 43);
        int y = 94 + int(z * z * 102), x = int(noise01(k, 1, 43) * B);
        int len = 2 + int(z * 12);
        for (int i = 0; i < len; ++i) {
            b.set(x + i, y, pal::sea[4]);
            if (i > 0 && i < len - 1 && z > 0.35f) b.set(x + i, y - 1, pal::sea[5]);
            b.set(x + i, y + 1, pal::sea[1]);
        }
    }
    // Glints.
    for (int k = 0; k < 20; ++k) b.set(int(noise01(k, 2, 44) * B), 94 + int(noise01(k, 3, 44) * 100), pal::white);
}

void drawTownScene(Image& b) {
    sky(b, 100, kDaySky);
    cloud(b, 150, 22, 44, 8);
    // Far towers, pale with haze; near blocks with rows of windows.
    auto block = [&](int x, int top, int w, int bottom, Rgba wall, Rgba lit, Rgba win, Rgba winLit, Rgba edge, int pitchX, int pitchY) {
        fillRect(b, x, top, w, bottom - top, wall);
        fillRect(b, x, top, 2, bottom - top, lit);
        fillRect(b, x + w - 1, top, 1, bottom - top, edge);
        fillRect(b, x, top, w, 1, edge);
        for (int y = top + 4; y < bottom - 4; y += pitchY)
            for (int i = x + 4; i + 2 < x + w - 2; i += pitchX) {
                bool on = noise01(i, y, uint32_t(x)) > 0.75f;
                fillRect(b, i, y, 2, 3, on ? winLit : win);
            }
    };
    int x = -6;
    for (int k = 0; x < B; ++k) {
        int w = 18 + int(noise01(k, 0, 51) * 16), top = 30 + int(noise01(k, 1, 51) * 34);
        block(x, top, w, 100, rgb(0x9cb4cc), rgb(0xb4c8dc), rgb(0x86a0bc), rgb(0xc8dcec), rgb(0x7890ac), 5, 6);
        x += w + 1;
    }
    x = -10;
    for (int k = 0; x < B; ++k) {
        int w = 24 + int(noise01(k, 0, 52) * 20), top = 52 + int(noise01(k, 1, 52) * 30);
        Rgba wall = k % 3 == 0 ? rgb(0xb88a6a) : k % 3 == 1 ? pal::stone[4] : rgb(0xcab89a);
        block(x, top, w, 100, wall, mix(wall, pal::white, 0.3f), pal::glass[0], pal::gold[3], pal::stone[1], 6, 7);
        // Roof edge.
        fillRect(b, x - 1, top - 2, w + 2, 2, pal::stone[2]);
        x += w + 3 + int(noise01(k, 2, 52) * 6);
    }
    // Pavement, kerb, then the street.
    for (int y = 100; y < 112; ++y)
        for (int x2 = 0; x2 < B; ++x2) {
            Rgba c = pal::stone[5];
            if ((x2 + (y / 4) * 5) % 12 == 0 || y % 4 == 3) c = pal::stone[4];
            b.set(x2, y, c);
        }
    fillRect(b, 0, 112, B, 2, pal::stone[6]);
    fillRect(b, 0, 114, B, 1, pal::stone[2]);
    for (int y = 115; y < B; ++y)
        for (int x2 = 0; x2 < B; ++x2) {
            float n = noise01(x2, y, 53);
            Rgba c = n > 0.85f ? rgb(0x8a8e9c) : n < 0.12f ? rgb(0x686c7a) : rgb(0x7a7e8c);
            b.set(x2, y, c);
        }
    // Lane markings, wider towards the viewer.
    for (int x2 = 4; x2 < B; x2 += 36) fillRect(b, x2, 154, 20, 3, pal::stone[6]);
    for (int x2 = 0; x2 < B; ++x2) b.set(x2, 115, rgb(0x5a5e6c));
}

void drawRiverScene(Image& b) {
    sky(b, 84, kDaySky);
    cloud(b, 70, 24, 50, 9);
    const std::array<Rgba, 5> far{rgb(0x1e3e3a), rgb(0x2a5448), rgb(0x3a6a58), rgb(0x4e8064), rgb(0x6a9a74)};
    treeLine(b, 58, 10, 7, 11, 92, far, rgb(0x17302c), 61);
    // The far bank.
    for (int y = 90; y < 98; ++y)
        for (int x = 0; x < B; ++x) b.set(x, y, y < 92 ? pal::leaf[4] : y < 96 ? pal::leaf[3] : pal::earth[3]);
    for (int x = 0; x < B; ++x)
        if (noise01(x, 0, 62) > 0.6f) b.set(x, 96, pal::earth[4]);
    // The river flowing across, deep in the middle, shallow over sand and pebbles nearby.
    const std::vector<Rgba> water{pal::river[0], pal::river[1], pal::river[2], rgb(0x66c4dc), rgb(0x9adcdc)};
    groundPlane(b, 98, [&](float a, float d, int x, int y) {
        float n = valueNoise(a * 25.f + 200.f, d * 120.f, 9.f, 63);
        float shallow = std::clamp((1.2f - d) * 1.1f, 0.f, 1.f);
        return dither(water, 0.3f + shallow * 0.55f + (n - 0.5f) * 0.35f, x, y);
    });
    // Pebbles under the shallow water.
    for (int k = 0; k < 40; ++k) {
        float z = 0.5f + 0.5f * noise01(k, 0, 64);
        int y = 97 + int(z * 103), x = int(noise01(k, 1, 64) * B);
        float r = 1.f + z * 2.f;
        fillEllipse(b, x, y, r * 1.4f, r * 0.7f, rgb(0x8ab8b4));
        b.set(x - 1, y - 1, rgb(0xb4dcd4));
    }
    // Ripples running with the current.
    for (int k = 0; k < 60; ++k) {
        float z = noise01(k, 2, 65);
        int y = 100 + int(z * 96), x = int(noise01(k, 3, 65) * B);
        int len = 3 + int(z * 10);
        for (int i = 0; i < len; ++i) {
            b.set(x + i, y, i == 1 ? pal::river[4] : pal::river[3]);
            b.set(x + i + 1, y + 1, pal::river[1]);
        }
    }
}

void drawRuinsScene(Image& b) {
    sky(b, 104, {rgb(0x4a4250), rgb(0x6a5a62), rgb(0x8e7068), rgb(0xb4866a), rgb(0xd8a070)});
    // A column of smoke drifting right: billows lit on their upper left, paler as they rise.
    for (int k = 13; k >= 0; --k) {
        float t = k / 13.f;
        float cx = 128 + t * 56 + std::sin(t * 6) * 6, cy = 92 - t * 88, r = 5 + t * 11;
        Rgba body = mix(rgb(0x2e2a2e), rgb(0x6e6468), t), lit = mix(rgb(0x4a4448), rgb(0x92868a), t);
        fillEllipse(b, cx, cy, r, r * 0.85f, mix(body, rgb(0x1e1a1e), 0.3f));
        fillEllipse(b, cx - 0.6f, cy - 0.6f, r - 1.2f, r * 0.85f - 1.2f, body);
        fillEllipse(b, cx - r * 0.3f, cy - r * 0.3f, r * 0.5f, r * 0.42f, lit);
    }
    // Broken buildings: jagged tops, empty windows showing the sky.
    auto wreck = [&](int x, int w, int top, Rgba wall, Rgba dark, uint32_t seed) {
        for (int i = 0; i < w; ++i) {
            int t = top + int(valueNoise(i * 1.f, 0, 4.f, seed) * 22) + (noise01(i, 0, seed) > 0.8f ? 3 : 0);
            for (int y = t; y < 104; ++y) b.set(x + i, y, i < 2 ? mix(wall, pal::white, 0.15f) : wall);
            b.set(x + i, t, dark);
        }
        for (int y = top + 26; y < 96; y += 10)
            for (int i = x + 4; i + 4 < x + w; i += 8)
                if (noise01(i, y, seed) > 0.25f && b.get(i, y - 3).r == wall.r) fillRect(b, i, y, 4, 6, dark);
    };
    wreck(-4, 40, 40, rgb(0x5a5058), rgb(0x2c262c), 71);
    wreck(44, 30, 58, rgb(0x6a5e64), rgb(0x2c262c), 72);
    wreck(92, 48, 30, rgb(0x54494f), rgb(0x2a2428), 73);
    wreck(152, 52, 62, rgb(0x665a60), rgb(0x2c262c), 74);
    // Rubble-strewn ground.
    groundPlane(b, 104, [](float a, float d, int x, int y) { return patches(a, d, x, y, 75, pal::earth[1], pal::earth[2], pal::earth[3]); });
    for (int k = 0; k < 40; ++k) {
        float z = noise01(k, 0, 76);
        int y = 108 + int(z * z * 88), x = int(noise01(k, 1, 76) * B);
        int w = 2 + int(z * 6), h = 1 + int(z * 3);
        bool brick = noise01(k, 2, 76) > 0.6f;
        fillRect(b, x, y, w, h, brick ? rgb(0x9a4a34) : pal::stone[3]);
        fillRect(b, x, y, w, 1, brick ? rgb(0xc4704c) : pal::stone[4]);
        fillRect(b, x + 1, y + h, w, 1, pal::earth[0]);
    }
}

void drawDuskField(Image& b) {
    sky(b, 102, {rgb(0x3a3c70), rgb(0x6a4c7c), rgb(0xb2607a), rgb(0xe88a64), rgb(0xf8c27a)});
    // A low sun and flat-topped hills against it.
    fillEllipse(b, 130, 92, 14, 14, rgb(0xfff0c0));
    hills(b, 102, 16, 50, 81, rgb(0x6a4a6a), rgb(0x4e3a5a), rgb(0x443250), 104);
    groundPlane(b, 102, [](float a, float d, int x, int y) { return patches(a, d, x, y, 82, pal::earth[2], pal::earth[3], pal::earth[4]); });
    for (int k = 0; k < 40; ++k) {
        float z = noise01(k, 0, 83);
        int y = 106 + int(z * z * 90), x = int(noise01(k, 1, 83) * B);
        b.set(x, y, pal::leaf[2]);
        b.set(x - 1, y - 1, pal::leaf[3]);
        b.set(x + 1, y - 1, pal::leaf[3]);
    }
}

}  // namespace

Image drawBattleBackdrops() {
    // Indexed by backdrop number (the last number of a terrain row's numbers line).
    const std::vector<std::function<void(Image&)>> scenes = {
        drawField, drawForestScene, drawMountainScene, drawSeaScene, drawTownScene, drawRiverScene, drawRuinsScene, drawDuskField,
    };
    Image sheet(4 * B, 2 * B);
    for (size_t i = 0; i < scenes.size(); ++i) {
        Image b(B, B, pal::ink);
        scenes[i](b);
        frameEdge(b);
        blit(sheet, b, int(i % 4) * B, int(i / 4) * B);
    }
    return sheet;
}
