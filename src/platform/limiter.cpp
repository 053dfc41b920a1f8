#include "platform/limiter.h"

#include <algorithm>
#include <cmath>

Limiter makeLimiter(int channels, int rate, double releaseSeconds) {
    Limiter l;
    l.channels = std::max(1, channels);
    l.release = 1.0 - std::exp(-1.0 / (std::max(1, rate) * std::max(releaseSeconds, 1e-3)));
    l.delayed.assign(static_cast<size_t>(kLimiterLookahead * l.channels), 0.0f);
    l.needed.fill(1.0f);
    l.smoothed.fill(1.0f);
    return l;
}

// Frame n leaves kLimiterLookahead frames after it came in. Its needed gain stays in the window
// of needed gains for all the kLimiterLookahead + 1 frames from its arrival to its leaving, so
// each released gain of that time is at most it, and so is their average, the gain it leaves
// with: no frame ever leaves above the ceiling.
void limit(Limiter& l, float* samples, int frames) {
    const size_t channels = static_cast<size_t>(l.channels);
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<size_t>(f) * channels;
        double peak = 0.0;
        for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(static_cast<double>(frame[c])));
        const double need = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0;
        l.needed[static_cast<size_t>(l.position) % l.needed.size()] = need;
        const double lowest = *std::min_element(l.needed.begin(), l.needed.end());
        l.released = std::min(lowest, l.released + (1.0 - l.released) * l.release);
        const size_t slot = static_cast<size_t>(l.position) % l.smoothed.size();
        l.smoothed[slot] = l.released;
        double sum = 0.0;
        for (double g : l.smoothed) sum += g;
        // The average can round a hair above what the leaving frame needs (the oldest of the
        // needed gains); never above that.
        const double leaving = l.needed[static_cast<size_t>(l.position + 1) % l.needed.size()];
        const double gain = std::min(sum / static_cast<double>(l.smoothed.size()), leaving);
        // Out goes the frame that came in kLimiterLookahead frames ago; in its place the new one.
        float* held = l.delayed.data() + slot * channels;
        for (size_t c = 0; c < channels; ++c) {
            const float in = frame[c];
            frame[c] = static_cast<float>(held[c] * gain);
            held[c] = in;
        }
        l.position = (l.position + 1) % static_cast<int>(l.needed.size() * l.smoothed.size());
    }
}
