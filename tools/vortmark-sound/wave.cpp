/*
 * Edits sample vectors in place. It mixes one wave into another, growing the target as needed,
 * scales to a peak, and applies linear fades at both ends. It also removes the mean offset as a
 * raised-cosine bump.
 */
#include "wave.h"

#include <algorithm>
#include <cmath>

void mixInto(Wave& target, const Wave& source, size_t offset, float gain) {
    // New samples are zero-filled, so mixing past the end acts like adding onto silence.
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

float peakOf(const Wave& wave) {
    float peak = 0.0f;
    for (float s : wave) peak = std::max(peak, std::fabs(s));
    return peak;
}

void normalise(Wave& wave, float peak) {
    const float current = peakOf(wave);
    // A silent or empty wave has peak 0, and returning here avoids dividing by zero.
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& s : wave) s *= scale;
}

void fadeEnds(Wave& wave, double inSeconds, double outSeconds) {
    const size_t in = std::min(wave.size(), samplesOf(inSeconds));
    const size_t out = std::min(wave.size(), samplesOf(outSeconds));
    // Sample 0 becomes 0, and the gain rises linearly toward 1 at sample in.
    for (size_t i = 0; i < in; ++i) wave[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Counting back from the end, the last sample is multiplied by 0.
    for (size_t i = 0; i < out; ++i) wave[wave.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

double offsetOf(const Wave& wave) {
    if (wave.empty()) return 0.0;
    double sum = 0.0;
    for (float s : wave) sum += s;
    return sum / static_cast<double>(wave.size());
}

void removeOffset(Wave& wave) {
    const double offset = offsetOf(wave);
    const double n = static_cast<double>(wave.size());
    // A raised cosine over the wave: its samples add up to n / 2.
    for (size_t i = 0; i < wave.size(); ++i) {
        // The bumps add up to n / 2, so subtracting 2 · offset · bump removes n · offset in total
        // and the mean becomes 0. For an offset of 0.01, the middle drops by 0.02 and the ends by
        // almost nothing.
        const double bump = std::pow(std::sin(M_PI * (static_cast<double>(i) + 0.5) / n), 2.0);
        wave[i] -= static_cast<float>(2.0 * offset * bump);
    }
}
