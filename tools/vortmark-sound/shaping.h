// What turns a raw tone into a sound: envelopes over time and simple filters.
#pragma once

#include <cmath>

// Attack, decay to the sustain level while the note is held (gate seconds), then release.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;

    // Level at t seconds after the note began.
    double at(double t, double gate) const;
    // How long the note sounds in all, release included.
    double length(double gate) const { return gate + release; }
};

// Falls to 1/e every tau seconds.
inline double decayAt(double t, double tau) { return std::exp(-t / tau); }

// One-pole low-pass; the high-pass is what it takes away.
class OnePole {
public:
    float lowPass(float x, double cutoff);
    float highPass(float x, double cutoff) { return x - lowPass(x, cutoff); }

private:
    float y_ = 0.0f;
};

// State-variable filter (topology-preserving form), stable while its cutoff sweeps.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out run(float x, double cutoff, double resonance);

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};
