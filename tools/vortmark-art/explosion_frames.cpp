// Sixteen frames of an explosion: a white flash, a fireball that swells and cools from yellow
// through orange to red, then a cloud of smoke that rises, spreads and fades away. The
// fireball is a cluster of billows whose heat falls off from their centres; colours come in
// hard bands of the fire ramp, so the frames stay crisp pixel art.
#include "noise.h"
#include "palette.h"
#include "sheets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int T = 32;
constexpr int kFrames = 16;

struct Billow {
    float angle, reach, size;
};

const Billow kBillows[] = {
    {0.0f, 0.0f, 1.0f},   {0.9f, 0.55f, 0.7f}, {2.0f, 0.6f, 0.65f}, {3.1f, 0.5f, 0.75f},
    {4.2f, 0.6f, 0.6f},   {5.3f, 0.55f, 0.7f}, {1.5f, 0.75f, 0.5f}, {4.8f, 0.8f, 0.45f},
};

Image frame(int f) {
    Image img(T, T);
    // Size: quick growth, then slow spreading as smoke.
    const float radius = f < 5 ? 3.5f + f * 2.3f : 12.7f + (f - 5) * 0.4f;
    // Heat: 1 while burning, falling to 0 by frame 10. The burning core is the part of the
    // cloud denser than 1 - heat, so it shrinks inside the smoke as it cools.
    const float heat = std::clamp(1.f - std::max(0, f - 3) * 0.15f, 0.f, 1.f);
    const float rise = std::max(0, f - 6) * 0.9f;
    const float fade = f < 11 ? 1.f : std::max(0.f, 1.f - (f - 10) / 5.5f);
    const float cx = 16.f, cy = 18.f - rise;
    // Density of the cloud: the strongest billow at each pixel, 1 at its centre, 0 at its rim.
    std::vector<float> best(T * T, -1.f), light(T * T, 0.f);
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float wobble = (valueNoise(x * 1.f, y * 1.f, 3.f, 200 + f) - 0.5f) * (heat > 0.f ? 2.f : 1.2f);
            for (const Billow& b : kBillows) {
                float spread = radius * b.reach;
                float bx = cx + std::cos(b.angle) * spread, by = cy + std::sin(b.angle) * spread * 0.8f;
                float br = radius * b.size * (b.reach > 0 ? 0.75f : 0.85f);
                float v = 1.f - (std::hypot(x + 0.5f - bx, y + 0.5f - by) + wobble) / br;
                if (v > best[y * T + x]) {
                    best[y * T + x] = v;
                    // Each billow is a ball lit from the upper left: a bright cap inside
                    // it towards the light, a dark crescent on the far side.
                    float px = x + 0.5f, py = y + 0.5f;
                    bool cap = std::hypot(px - (bx - 0.3f * br), py - (by - 0.3f * br)) < 0.55f * br;
                    bool far = std::hypot(px - (bx - 0.2f * br), py - (by - 0.2f * br)) > 0.95f * br;
                    light[y * T + x] = cap ? 1.f : far ? -1.f : 0.f;
                }
            }
        }
    auto density = [&](int x, int y) { return (x < 0 || y < 0 || x >= T || y >= T) ? -1.f : best[y * T + x]; };
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            float d = density(x, y);
            if (d <= 0.f) continue;
            Rgba c;
            float core = 1.f - heat;
            if (f == 0) {
                c = d > 0.4f ? pal::fire[0] : pal::fire[2];
            } else if (heat > 0.f && d > core) {
                // Hot inside, cooler towards the rim of the core.
                float h = (d - core) / (1.f - core + 1e-3f) * (0.45f + heat * 0.75f);
                c = h > 0.85f ? pal::fire[0] : h > 0.62f ? pal::fire[1] : h > 0.42f ? pal::fire[2] : h > 0.25f ? pal::fire[3] : h > 0.1f ? pal::fire[4] : pal::fire[5];
            } else {
                float l = light[y * T + x];
                c = l > 0.5f ? pal::smoke[3] : l > -0.5f ? pal::smoke[2] : pal::smoke[1];
                if (density(x + 1, y + 1) <= 0.f) c = pal::smoke[0];
                // Glowing embers in the young smoke.
                if (heat > 0.f && noise01(x, y, 300 + f) > 0.9f) c = pal::fire[4];
            }
            float alpha = fade;
            if (heat == 0.f && d < 0.15f) alpha *= 0.6f;
            c.a = uint8_t(std::lround(255 * alpha));
            if (c.a > 0) img.set(x, y, c);
        }
    // Sparks flying out while the fireball is young.
    if (f >= 2 && f <= 7)
        for (int k = 0; k < 6; ++k) {
            float a = k * 1.05f + 0.4f;
            float r = radius + 2.f + (f - 2) * 0.8f;
            img.set(int(cx + std::cos(a) * r), int(cy + std::sin(a) * r * 0.8f), f < 5 ? pal::fire[1] : pal::fire[3]);
        }
    return img;
}

}  // namespace

Image drawExplosionFrames() {
    Image sheet(T * kFrames, T);
    for (int f = 0; f < kFrames; ++f) blit(sheet, frame(f), f * T, 0);
    return sheet;
}
