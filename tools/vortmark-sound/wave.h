// Sound as the generator holds it: mono samples in [-1, 1] at the game's rate, made in code
// from oscillators, noise, envelopes and filters only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/sounds.h"

constexpr int kRate = kSoundRate;

using Wave = std::vector<float>;

inline size_t samplesOf(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }

// Adds source into target from sample offset on, scaled by gain; target grows as needed.
void mixInto(Wave& target, const Wave& source, size_t offset, float gain = 1.0f);
// Scales the wave so its largest sample has the given magnitude (a silent wave stays silent).
void normalise(Wave& wave, float peak);
float peakOf(const Wave& wave);
// A short fade at both ends so no sound starts or stops with a click.
void fadeEnds(Wave& wave, double inSeconds, double outSeconds);
// The average of the samples (the wave's offset from zero).
double offsetOf(const Wave& wave);
// Takes the offset away as one smooth bump over the whole wave, zero at both ends: the wave
// averages 0 after it, and a sound that starts and ends in silence still does.
void removeOffset(Wave& wave);
