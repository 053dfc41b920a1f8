/*
 * Computes envelope levels and filter samples. The filters keep state between calls, so each
 * instance must process one signal in order, one sample per call.
 */
#include "shaping.h"

#include <algorithm>

#include "wave.h"

double Adsr::at(double t, double gate) const {
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        // A straight line from 1 down to sustain across the decay time.
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    if (t >= gate + release) return 0.0;
    // Release fades from whatever level the note had reached at gate. With attack 0.005 and gate
    // 0.002, it fades from 0.4.
    return held(gate) * (1.0 - (t - gate) / release);
}

float OnePole::lowPass(float x, double cutoff) {
    // The cutoff is capped at 0.45 * kRate, and a = 1 - e^(-2π·fc/fs) sets how far the output
    // moves toward each new input.
    const double a = 1.0 - std::exp(-2.0 * M_PI * std::min(cutoff, kRate * 0.45) / kRate);
    y_ += static_cast<float>(a) * (x - y_);
    return y_;
}

Svf::Out Svf::run(float x, double cutoff, double resonance) {
    const double g = std::tan(M_PI * std::min(cutoff, kRate * 0.45) / kRate);
    // Resonance is clamped to [0, 0.98], so the damping k runs from 2 down to 0.04 and never
    // reaches 0.
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}
