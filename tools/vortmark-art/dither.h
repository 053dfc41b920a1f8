// Ordered (Bayer) dithering, shared by the pictures that shade skies and water in bands.
#pragma once

#include <algorithm>
#include <vector>

#include "image.h"

// Threshold in (0, 1) of the 4 x 4 Bayer matrix at (x, y).
inline float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5f) / 16.f;
}

// A colour of the ramp for t in [0, 1], ordered-dithered between neighbouring steps.
inline Rgba dither(const std::vector<Rgba>& ramp, float t, int x, int y) {
    float f = std::clamp(t, 0.f, 1.f) * (ramp.size() - 1);
    int i = int(f);
    if (i >= int(ramp.size()) - 1) return ramp.back();
    return (f - i) > bayer(x, y) ? ramp[size_t(i + 1)] : ramp[size_t(i)];
}
