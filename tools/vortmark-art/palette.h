// The one palette of the game's pictures. Every generator takes its colours from here, so
// terrain, units, buttons and backdrops share the same greens, stones, waters and side colours.
#pragma once

#include "image.h"

#include <array>

namespace pal {

inline constexpr Rgba ink = rgb(0x14101c);        // outlines
inline constexpr Rgba white = rgb(0xffffff);

// Grass and foliage, dark to light.
inline constexpr std::array<Rgba, 6> leaf{rgb(0x17301f), rgb(0x23512a), rgb(0x347a31), rgb(0x4f9a38), rgb(0x74b944), rgb(0xa8d864)};
// Earth and wood, dark to light.
inline constexpr std::array<Rgba, 6> earth{rgb(0x30201a), rgb(0x553726), rgb(0x7e5533), rgb(0xa97c4c), rgb(0xcfa872), rgb(0xeed8a6)};
// Stone, steel and concrete, dark to light.
inline constexpr std::array<Rgba, 7> stone{rgb(0x1d1d27), rgb(0x363847), rgb(0x545869), rgb(0x767b8c), rgb(0x9ba0ae), rgb(0xc4c8d2), rgb(0xe9ebf0)};
// Rock of the mountains: warm grey-brown, dark to light.
inline constexpr std::array<Rgba, 5> rock{rgb(0x3a302c), rgb(0x5c4c42), rgb(0x80705f), rgb(0xa89782), rgb(0xcdbfa8)};
// Sea, dark to light.
inline constexpr std::array<Rgba, 6> sea{rgb(0x0f2552), rgb(0x183a80), rgb(0x2454ae), rgb(0x3a78d0), rgb(0x78b0ec), rgb(0xd2ecff)};
// River water: lighter and greener than the sea.
inline constexpr std::array<Rgba, 5> river{rgb(0x1b5f8c), rgb(0x2884b4), rgb(0x3ea8d4), rgb(0x7cd2ee), rgb(0xd6f6ff)};
// Gold and brass.
inline constexpr std::array<Rgba, 4> gold{rgb(0x7a4a12), rgb(0xc4861e), rgb(0xf2c23c), rgb(0xfff0a0)};
// Skin.
inline constexpr std::array<Rgba, 3> skin{rgb(0x9c5a36), rgb(0xd8946a), rgb(0xf6c8a0)};
// Fire, hot to cool.
inline constexpr std::array<Rgba, 6> fire{rgb(0xffffff), rgb(0xfff4b0), rgb(0xffd24a), rgb(0xff9226), rgb(0xe2461e), rgb(0x9a221e)};
// Smoke, dark to light.
inline constexpr std::array<Rgba, 4> smoke{rgb(0x3a3638), rgb(0x5c5658), rgb(0x857e7e), rgb(0xb2acaa)};
// Window glass.
inline constexpr std::array<Rgba, 3> glass{rgb(0x2c4c78), rgb(0x5c9ad0), rgb(0xb4e4ff)};

// Colour ramps of an owner: neutral, side 0 (red), side 1 (blue); dark to light.
using Ramp = std::array<Rgba, 5>;
inline constexpr Ramp neutralRamp{rgb(0x3c3e4c), rgb(0x6c7080), rgb(0xa2a6b4), rgb(0xcfd2da), rgb(0xf4f5f8)};
inline constexpr Ramp redRamp{rgb(0x4c0c16), rgb(0x8e1a22), rgb(0xd0302c), rgb(0xf2644a), rgb(0xffa88a)};
inline constexpr Ramp blueRamp{rgb(0x0c1650), rgb(0x1a3a9c), rgb(0x2c66e0), rgb(0x52a0fa), rgb(0xa8d6ff)};

// Owner code order: 0 neutral, 1 side 0, 2 side 1.
inline const Ramp& ownerRamp(int owner) {
    return owner == 1 ? redRamp : owner == 2 ? blueRamp : neutralRamp;
}

// User interface: buttons and panels.
inline constexpr std::array<Rgba, 5> panel{rgb(0x0e1326), rgb(0x1b2444), rgb(0x283763), rgb(0x3c5289), rgb(0x7d95cf)};

}  // namespace pal
