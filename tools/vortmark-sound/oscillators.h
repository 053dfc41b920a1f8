// Oscillators and noise. Pulse and saw are band-limited (polyBLEP) so high notes do not fold
// back into harsh tones at 22050 Hz; the triangle is left plain, its overtones are weak.
#pragma once

#include <cstdint>

class Oscillator {
public:
    // Each call returns one sample and advances by one sample at the given frequency. Every
    // wave is centred on zero: the pulse is shifted by its duty's offset, so a narrow one swings
    // far up and a little down, as a chip's output does after its coupling capacitor.
    float pulse(double frequency, double duty);
    float saw(double frequency);
    float triangle(double frequency);
    float sine(double frequency);

private:
    double advance(double frequency);
    double phase_ = 0.0;  // in [0, 1)
};

// White noise from a seeded xorshift: the same seed gives the same hiss on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float white();
    // Noise held for 1/frequency seconds at a time: the pitched rasp of old sound chips.
    float stepped(double frequency);

private:
    uint32_t state_;
    double hold_ = 1.0;
    float held_ = 0.0f;
};
