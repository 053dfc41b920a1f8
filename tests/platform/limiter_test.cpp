// The limiter at the end of the mixer's chain, on signals made here: nothing leaves above its
// ceiling however loud the sum, sound under the ceiling passes untouched (only late), and the
// gain comes back after a peak.
#include "platform/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Stereo frames of a signal given per frame and channel, at t seconds.
std::vector<float> stereo(double seconds, const std::function<float(double t, int channel)>& f) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = f(static_cast<double>(i / 2) / kRate, static_cast<int>(i % 2));
    return samples;
}

float sine(double t, double hz, double amplitude) { return static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * t)); }

// Through a fresh limiter, in buffers of the mixer's size.
std::vector<float> limited(std::vector<float> samples) {
    Limiter limiter = makeLimiter(2, kRate);
    for (size_t at = 0; at < samples.size(); at += 2048)
        limit(limiter, samples.data() + at, static_cast<int>(std::min<size_t>(2048, samples.size() - at) / 2));
    return samples;
}

float peakOf(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

struct LoudCase {
    const char* what;
    std::function<float(double t, int channel)> signal;
};

void PrintTo(const LoudCase& c, std::ostream* os) { *os << c.what; }

class LimiterLoud : public ::testing::TestWithParam<LoudCase> {};

TEST_P(LimiterLoud, NothingLeavesAboveTheCeilingAndTheSoundStays) {
    const std::vector<float> out = limited(stereo(1.0, GetParam().signal));
    EXPECT_LE(peakOf(out), kLimiterCeiling);
    // Limited, not silenced: the loud part still comes out near the ceiling.
    EXPECT_GT(peakOf(out), 0.8f * kLimiterCeiling);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimiterLoud,
    ::testing::Values(
        LoudCase{"a sine just over full scale", [](double t, int) { return sine(t, 220.0, 1.2); }},
        LoudCase{"a sine four times full scale", [](double t, int) { return sine(t, 3000.0, 4.0); }},
        LoudCase{"a square wave twice full scale",
                 [](double t, int) { return std::fmod(t * 110.0, 1.0) < 0.5 ? 2.0f : -2.0f; }},
        LoudCase{"one sample ten times full scale over a quiet tone",
                 [](double t, int) { return static_cast<int>(t * kRate) == 22050 ? 10.0f : sine(t, 440.0, 0.5); }},
        LoudCase{"a loud burst in the left channel only",
                 [](double t, int channel) { return channel == 0 && t > 0.3 && t < 0.35 ? sine(t, 80.0, 3.0) : 0.2f; }},
        LoudCase{"a sum that grows from nothing to three times full scale",
                 [](double t, int) { return sine(t, 330.0, 3.0 * t) + sine(t, 497.0, 0.5); }}));

TEST(Limiter, SoundUnderTheCeilingPassesUntouchedOnlyLate) {
    const std::vector<float> in = stereo(0.5, [](double t, int channel) { return sine(t, 440.0 + channel, 0.96); });
    const std::vector<float> out = limited(in);
    for (size_t i = 0; i + 2 * kLimiterLookahead < in.size(); ++i)
        ASSERT_EQ(out[i + 2 * kLimiterLookahead], in[i]) << "frame " << i / 2;
    EXPECT_EQ(peakOf(out, 0, 2 * kLimiterLookahead), 0.0f);
}

TEST(Limiter, BothChannelsDipTogetherAndTheGainComesBackAfterAPeak) {
    // A quiet tone in both channels, a moment of overload in the left one at 0.2 s.
    const std::vector<float> in = stereo(1.5, [](double t, int channel) {
        return sine(t, 440.0, 0.5) + (channel == 0 && t > 0.2 && t < 0.21 ? 2.0f : 0.0f);
    });
    const std::vector<float> out = limited(in);
    const size_t late = 2 * kLimiterLookahead;
    const size_t peak = static_cast<size_t>(0.205 * kRate) * 2;
    // During the peak the right channel, which was not loud, dips by the same gain.
    EXPECT_LT(std::fabs(out[peak + late + 1]), 0.5f * std::fabs(in[peak + 1]) + 1e-6f);
    // A second after it the tone is back at its own level.
    for (size_t i = static_cast<size_t>(1.25 * kRate) * 2; i + late < in.size(); ++i)
        ASSERT_NEAR(out[i + late], in[i], 1e-3f) << "frame " << i / 2;
}

}  // namespace
