// The last link of the mixer's chain: a peak limiter on the mixed output, so that an explosion
// over the loudest bar of the music comes out a little quieter instead of clipped. The mixer adds
// in floating point, where a sum above full scale is still whole; the limiter brings it back
// under its ceiling before the output turns it into the sound card's integers.
//
// It looks a little ahead (the output is that much late): the gain is lowered smoothly before a
// peak arrives, never more than the peak needs, and comes back up slowly after it, so what is
// heard is a short dip in loudness, no click and no distortion. Sound that stays under the
// ceiling passes untouched.
#pragma once

#include <array>
#include <vector>

constexpr float kLimiterCeiling = 0.97f;  // the loudest sample that leaves it, of full scale
constexpr int kLimiterLookahead = 64;     // frames: 1.5 ms at 44.1 kHz

struct Limiter {
    int channels = 2;
    double release = 0.0;  // how far the gain climbs back towards 1 each frame
    // The frames on their way through, and each one's gain that keeps it under the ceiling.
    std::vector<float> delayed;
    std::array<double, kLimiterLookahead + 1> needed{};
    // The released gains of the last frames, averaged into the gain applied.
    std::array<double, kLimiterLookahead> smoothed{};
    double released = 1.0;
    int position = 0;  // frames so far, counted round where both windows start again
};

// A limiter for interleaved frames of the given channel count at the given rate, its gain
// coming back up with a time constant of releaseSeconds.
Limiter makeLimiter(int channels, int rate, double releaseSeconds = 0.15);
// Limits frames (interleaved float samples) in place.
void limit(Limiter& limiter, float* samples, int frames);
