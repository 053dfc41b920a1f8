/*
 * Makes one sample per call. Each Oscillator keeps a phase in [0, 1) and steps it by frequency /
 * kRate through advance. Pulse and saw subtract polyBLEP corrections at their jumps to soften the
 * discontinuity. Noise runs a 32-bit xorshift, and stepped holds one of its values until a second
 * phase counter wraps.
 */
#include "oscillators.h"

#include <cmath>

#include "wave.h"

namespace {

// The polyBLEP correction around a jump at phase 0, for phase t and increment dt.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        // Within one increment after the jump, t is rescaled to [0, 1) and 2t - t² - 1 runs from
        // -1 up to 0.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        // Within one increment before the jump, t is rescaled to (-1, 0] and (t + 1)² runs from 0
        // up to 1.
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::advance(double frequency) {
    const double now = phase_;
    phase_ += frequency / kRate;
    phase_ -= std::floor(phase_);
    return now;
}

float Oscillator::pulse(double frequency, double duty) {
    const double dt = frequency / kRate;
    const double t = advance(frequency);
    double value = t < duty ? 1.0 : -1.0;
    value += polyBlep(t, dt);
    // The falling edge sits at t = duty. Shifting the phase by 1 - duty moves that edge to 0, so
    // the same correction fits it: for duty 0.25 and t 0.25, down is 0.
    double down = t + 1.0 - duty;
    down -= std::floor(down);
    value -= polyBlep(down, dt);
    // A bare pulse averages 2 * duty - 1, not 0: a narrow one sits well below the centre line.
    return static_cast<float>(value - (2.0 * duty - 1.0));
}

float Oscillator::saw(double frequency) {
    const double dt = frequency / kRate;
    const double t = advance(frequency);
    return static_cast<float>(2.0 * t - 1.0 - polyBlep(t, dt));
}

float Oscillator::triangle(double frequency) {
    const double t = advance(frequency);
    return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
}

float Oscillator::sine(double frequency) {
    const double t = advance(frequency);
    return static_cast<float>(std::sin(2.0 * M_PI * t));
}

float Noise::white() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits divided by 2^23 lie in [0, 2), and subtracting 1 gives [-1, 1).
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Noise::stepped(double frequency) {
    hold_ += frequency / kRate;
    // hold_ starts at 1.0, so the very first call draws a fresh value instead of returning 0.
    if (hold_ >= 1.0) {
        hold_ -= std::floor(hold_);
        held_ = white();
    }
    return held_;
}
