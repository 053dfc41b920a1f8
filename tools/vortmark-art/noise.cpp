/*
 * Bilinear value noise: hashed values at the four lattice corners around a point are blended with
 * smoothstep weights.
 */
#include "noise.h"

#include <cmath>

float valueNoise(float x, float y, float cell, uint32_t seed, int wrap) {
    float fx = x / cell, fy = y / cell;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        if (wrap > 0) {
            // The double modulo maps negative indices into range, so -1 with wrap 4 gives 3.
            i = ((i % wrap) + wrap) % wrap;
            j = ((j % wrap) + wrap) % wrap;
        }
        return noise01(i, j, seed);
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
