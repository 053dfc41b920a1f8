// Unit figures: each figure is built from parts (hull, turret, wheels...), every part filled
// with a bevel of its own colour ramp, laid back to front, and the whole silhouette outlined
// in ink. The side colour covers the largest parts (uniform, hull, fuselage) so a unit's side
// reads at a glance on any terrain and in the ten-figure formation of the battle display.
#include "palette.h"
#include "sheets.h"

#include <functional>
#include <vector>

namespace {

constexpr int T = kMapTile;
using Ramp = pal::Ramp;

const Ramp steel{pal::stone[0], pal::stone[1], pal::stone[2], pal::stone[3], pal::stone[4]};
const Ramp lightSteel{pal::stone[1], pal::stone[2], pal::stone[3], pal::stone[4], pal::stone[5]};
const Ramp rubber{pal::ink, pal::stone[0], pal::stone[1], pal::stone[1], pal::stone[2]};
const Ramp skinRamp{pal::skin[0], pal::skin[0], pal::skin[1], pal::skin[2], pal::skin[2]};
const Ramp leather{pal::earth[0], pal::earth[1], pal::earth[2], pal::earth[3], pal::earth[4]};
const Ramp brass{pal::gold[0], pal::gold[0], pal::gold[1], pal::gold[2], pal::gold[3]};
const Ramp glassRamp{pal::glass[0], pal::glass[0], pal::glass[1], pal::glass[1], pal::glass[2]};

// A part's shape, drawn with the image primitives into a mask.
using Shape = std::function<void(Image&)>;

// Fills the mask's pixels with a bevel: lit top and left edges, dark bottom and right edges.
void part(Image& layer, const Shape& shape, const Ramp& r) {
    Image m(T, T);
    shape(m);
    auto in = [&](int x, int y) { return m.get(x, y).a != 0; };
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            if (!in(x, y)) continue;
            Rgba c = r[3];
            if (!in(x, y + 1) || !in(x + 1, y)) c = r[1];
            else if (!in(x, y - 1)) c = r[4];
            else if (!in(x, y + 2)) c = r[2];
            else if (!in(x - 1, y)) c = r[4];
            layer.set(x, y, c);
        }
}

Shape rect(int x, int y, int w, int h) {
    return [=](Image& m) { fillRect(m, x, y, w, h, pal::white); };
}
Shape poly(std::vector<float> xy) {
    return [=](Image& m) { fillPolygon(m, xy, pal::white); };
}
Shape ellipse(float cx, float cy, float rx, float ry) {
    return [=](Image& m) { fillEllipse(m, cx, cy, rx, ry, pal::white); };
}

void finish(Image& layer) { outline(layer, pal::ink); }

void wheel(Image& layer, float cx, float cy, float r) {
    part(layer, ellipse(cx, cy, r, r), rubber);
    part(layer, ellipse(cx, cy, r * 0.45f + 0.3f, r * 0.45f + 0.3f), lightSteel);
}

// Track with road wheels between x0 and x0 + w.
void track(Image& layer, int x0, int y0, int w, int h, int wheels) {
    part(layer, [=](Image& m) {
        fillRect(m, x0 + 2, y0, w - 4, h, pal::white);
        fillEllipse(m, x0 + h / 2.f, y0 + h / 2.f, h / 2.f, h / 2.f, pal::white);
        fillEllipse(m, x0 + w - h / 2.f, y0 + h / 2.f, h / 2.f, h / 2.f, pal::white);
    }, rubber);
    // Tread links along the bottom run.
    for (int x = x0 + 2; x < x0 + w - 2; x += 2) layer.set(x, y0 + h - 1, pal::stone[2]);
    float step = (w - h) / float(wheels - 1);
    for (int i = 0; i < wheels; ++i) {
        float cx = x0 + h / 2.f + i * step;
        part(layer, ellipse(cx, y0 + h / 2.f, h / 2.f - 1.3f, h / 2.f - 1.3f), lightSteel);
        layer.set(int(cx), int(y0 + h / 2.f), pal::stone[2]);
    }
}

void drawInfantry(Image& f, const Ramp& r) {
    Image l(T, T);
    // Legs in stride: the back leg darker.
    part(l, poly({12, 21, 15, 21, 13, 28, 10, 28}), Ramp{r[0], r[0], r[1], r[1], r[2]});
    part(l, poly({14, 21, 18, 21, 19, 28, 16, 28}), r);
    part(l, rect(9, 27, 5, 2), rubber);
    part(l, rect(16, 27, 5, 2), rubber);
    // Pack, then the body.
    part(l, rect(8, 13, 5, 8), leather);
    part(l, poly({11, 13, 18, 13, 19, 22, 11, 22}), r);
    part(l, rect(11, 20, 8, 2), leather);
    l.set(16, 20, pal::gold[2]);
    // Head under the helmet.
    part(l, rect(13, 8, 5, 5), skinRamp);
    l.set(16, 10, pal::ink);
    part(l, [](Image& m) {
        fillEllipse(m, 15.f, 9.f, 4.5f, 4.5f, pal::white);
        fillRect(m, 10, 9, 10, 1, pal::white);
        fillRect(m, 10, 10, 12, 10, kClear);
    }, r);
    // Rifle held across the body, pointing right; the fore arm over it.
    part(l, rect(12, 16, 4, 2), leather);
    part(l, rect(15, 16, 12, 2), steel);
    l.set(26, 15, pal::stone[2]);
    part(l, poly({15, 14, 18, 14, 21, 16, 21, 18, 18, 18}), r);
    part(l, rect(20, 16, 2, 2), skinRamp);
    finish(l);
    blit(f, l, 0, 0);
}

void drawEngineer(Image& f, const Ramp& r) {
    Image l(T, T);
    part(l, poly({12, 21, 15, 21, 13, 28, 10, 28}), Ramp{r[0], r[0], r[1], r[1], r[2]});
    part(l, poly({14, 21, 18, 21, 19, 28, 16, 28}), r);
    part(l, rect(9, 27, 5, 2), rubber);
    part(l, rect(16, 27, 5, 2), rubber);
    // A tool box on the back, the body with a tool belt.
    part(l, rect(7, 14, 5, 7), lightSteel);
    part(l, poly({11, 13, 18, 13, 19, 22, 11, 22}), r);
    part(l, rect(11, 20, 8, 2), brass);
    part(l, rect(13, 8, 5, 5), skinRamp);
    l.set(16, 10, pal::ink);
    // Hard hat with a wide brim.
    part(l, [](Image& m) {
        fillEllipse(m, 15.f, 8.5f, 4.2f, 4.0f, pal::white);
        fillRect(m, 10, 8, 12, 1, pal::white);
        fillRect(m, 9, 9, 14, 10, kClear);
    }, brass);
    l.set(14, 5, pal::gold[3]);
    // A big spanner raised in the front hand.
    part(l, poly({19, 19, 25, 11, 26, 12, 20, 20}), lightSteel);
    part(l, [](Image& m) {
        fillEllipse(m, 26.f, 10.f, 3.f, 3.f, pal::white);
        fillRect(m, 26, 7, 2, 3, kClear);
        m.set(27, 10, kClear);
    }, lightSteel);
    part(l, poly({15, 14, 18, 14, 21, 17, 20, 19, 17, 17}), r);
    part(l, rect(19, 17, 2, 2), skinRamp);
    finish(l);
    blit(f, l, 0, 0);
}

void drawRecon(Image& f, const Ramp& r) {
    Image l(T, T);
    // Turret gun first: the cabin covers its mount.
    part(l, rect(15, 9, 10, 2), steel);
    part(l, rect(13, 8, 4, 4), steel);
    // Body: a sloped bonnet at the front, armoured cabin behind.
    part(l, poly({2, 16, 22, 16, 29, 19, 30, 24, 2, 24}), r);
    part(l, poly({8, 16, 10, 11, 20, 11, 24, 16}), r);
    part(l, poly({19, 12, 21, 12, 23, 15, 19, 15}), glassRamp);
    part(l, rect(11, 12, 5, 3), glassRamp);
    // Mudguard line and a headlight.
    fillRect(l, 3, 20, 26, 1, r[1]);
    l.set(29, 20, pal::gold[3]);
    l.set(29, 21, pal::gold[2]);
    wheel(l, 8.5f, 24.5f, 4.f);
    wheel(l, 23.5f, 24.5f, 4.f);
    finish(l);
    blit(f, l, 0, 0);
}

void drawTank(Image& f, const Ramp& r) {
    Image l(T, T);
    part(l, rect(20, 12, 10, 2), steel);
    part(l, rect(28, 11, 3, 4), steel);
    track(l, 3, 21, 26, 8, 5);
    part(l, poly({2, 21, 5, 16, 27, 16, 30, 21}), r);
    fillRect(l, 3, 20, 27, 1, r[1]);
    part(l, poly({8, 16, 9, 12, 11, 10, 20, 10, 23, 12, 23, 16}), r);
    fillRect(l, 10, 14, 12, 1, r[2]);
    part(l, rect(12, 8, 4, 3), Ramp{r[0], r[1], r[2], r[2], r[3]});
    finish(l);
    blit(f, l, 0, 0);
}

void drawHelicopter(Image& f, const Ramp& r) {
    Image shadow(T, T);
    fillEllipse(shadow, 16.f, 29.5f, 9.f, 1.6f, rgb(0x000000, 80));
    blit(f, shadow, 0, 0);
    Image l(T, T);
    // Tail boom and fin.
    part(l, poly({3, 14, 10, 15, 10, 18, 3, 17}), r);
    part(l, poly({1, 9, 4, 9, 6, 15, 2, 17}), r);
    part(l, ellipse(3.f, 11.5f, 1.5f, 3.5f), lightSteel);
    // Skids.
    part(l, rect(12, 21, 1, 3), steel);
    part(l, rect(20, 21, 1, 3), steel);
    part(l, [](Image& m) { fillRect(m, 9, 24, 15, 1, pal::white); m.set(24, 23, pal::white); }, steel);
    // Fuselage, canopy, stub wing with a rocket pod, chin gun.
    part(l, poly({8, 14, 13, 11, 22, 12, 27, 16, 27, 18, 22, 21, 10, 20}), r);
    part(l, poly({15, 12, 21, 12, 25, 16, 15, 16}), glassRamp);
    l.set(17, 13, pal::glass[2]);
    part(l, rect(11, 18, 7, 3), steel);
    part(l, rect(24, 19, 5, 1), steel);
    // Rotor mast and the blade, with a light streak for its sweep.
    part(l, rect(15, 8, 3, 4), steel);
    part(l, [](Image& m) { fillRect(m, 2, 7, 28, 2, pal::white); }, steel);
    finish(l);
    for (int x = 4; x < 30; x += 5) l.set(x, 7, pal::stone[5]);
    blit(f, l, 0, 0);
}

void drawHeavyTank(Image& f, const Ramp& r) {
    Image l(T, T);
    // Twin barrels.
    part(l, rect(21, 8, 10, 2), steel);
    part(l, rect(21, 12, 10, 2), steel);
    part(l, rect(29, 7, 3, 4), steel);
    part(l, rect(29, 11, 3, 4), steel);
    track(l, 1, 21, 30, 9, 6);
    // Hull with armour skirts over the upper run of the track.
    part(l, poly({0, 21, 3, 14, 28, 14, 31, 21}), r);
    part(l, rect(2, 20, 27, 4), Ramp{r[0], r[1], r[2], r[2], r[3]});
    for (int x = 8; x < 28; x += 6) fillRect(l, x, 21, 1, 2, r[0]);
    // A wide, flat turret with a cupola.
    part(l, poly({6, 14, 7, 8, 11, 5, 20, 5, 23, 8, 23, 14}), r);
    part(l, rect(10, 3, 5, 3), Ramp{r[0], r[1], r[2], r[2], r[3]});
    fillRect(l, 8, 11, 14, 1, r[1]);
    finish(l);
    blit(f, l, 0, 0);
}

}  // namespace

Image drawUnitChips() {
    // Indexed by unit type of gamedata/unitdata.vmk.
    const std::vector<std::function<void(Image&, const Ramp&)>> types = {
        drawInfantry, drawEngineer, drawRecon, drawTank, drawHelicopter, drawHeavyTank,
    };
    const int across = 2 * int(types.size());
    Image sheet(across * T, T);
    for (size_t j = 0; j < types.size(); ++j)
        for (int side = 0; side < 2; ++side) {
            Image tile(T, T);
            types[j](tile, side == 0 ? pal::redRamp : pal::blueRamp);
            blit(sheet, tile, int(2 * j + side) * T, 0);
        }
    return sheet;
}
