// Seeded hash noise: the same coordinates and seed always give the same value, so the
// generator writes byte-identical pictures on every run.
#pragma once

#include <cstdint>

inline uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Uniform in [0, 1).
inline float noise01(int x, int y, uint32_t seed) { return (hash3(x, y, seed) & 0xFFFFFF) / float(0x1000000); }

// Smooth value noise with the given cell size; periodic with period `wrap` cells when wrap > 0
// (a tile of wrap * cell pixels then joins itself seamlessly).
float valueNoise(float x, float y, float cell, uint32_t seed, int wrap = 0);
