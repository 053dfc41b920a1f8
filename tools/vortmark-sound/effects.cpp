#include "effects.h"

#include <cmath>

#include "oscillators.h"
#include "shaping.h"

namespace {

// A wave of the given length whose sample at t seconds is f(t).
template <typename F>
Wave render(double seconds, F f) {
    Wave w(samplesOf(seconds));
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
    return w;
}

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A plucked chip note: a pulse with a quick attack and an exponential fall.
Wave blip(double hz, double seconds, double duty, double tau) {
    Oscillator o;
    return render(seconds, [&](double t) { return o.pulse(hz, duty) * std::min(1.0, t / 0.002) * decayAt(t, tau); });
}

// Notes one after another, each starting at its own offset.
struct Step {
    double at;
    double hz;
    double seconds;
    double tau;
};
Wave sequence(std::initializer_list<Step> steps, double duty) {
    Wave w;
    for (const Step& s : steps) mixInto(w, blip(s.hz, s.seconds, duty, s.tau), samplesOf(s.at));
    return w;
}

Wave finish(Wave w, float peak) {
    fadeEnds(w, 0.001, 0.01);
    // Decaying sines and filtered noise leave a little offset of their own.
    removeOffset(w);
    normalise(w, peak);
    return w;
}

Wave cursorStep() { return finish(blip(1760.0, 0.035, 0.5, 0.010), 0.40f); }

Wave menuStep() { return finish(blip(1175.0, 0.05, 0.25, 0.015), 0.45f); }

Wave decide() {
    return finish(sequence({{0.0, noteHz(14), 0.06, 0.03}, {0.05, noteHz(19), 0.12, 0.05}}, 0.5), 0.5f);
}

Wave cancel() {
    return finish(sequence({{0.0, noteHz(10), 0.06, 0.03}, {0.05, noteHz(3), 0.12, 0.05}}, 0.25), 0.5f);
}

// A low, beating buzz twice: something the game will not do.
Wave refused() {
    Oscillator a, b;
    OnePole lp;
    Wave w = render(0.22, [&](double t) {
        const bool on = t < 0.08 || (t > 0.12 && t < 0.2);
        const double s = on ? 0.5 * (a.pulse(98.0, 0.5) + b.pulse(104.0, 0.5)) : 0.0;
        return lp.lowPass(static_cast<float>(s), 1400.0);
    });
    return finish(w, 0.55f);
}

Wave stepFoot() {
    Noise n(11);
    OnePole lp, lp2;
    Wave w = render(0.09, [&](double t) {
        const float thud = lp.lowPass(n.white(), 380.0) * static_cast<float>(decayAt(t, 0.02));
        const float scuff = lp2.highPass(n.white(), 2500.0) * static_cast<float>(decayAt(t, 0.006)) * 0.3f;
        return thud + scuff;
    });
    return finish(w, 0.45f);
}

// A diesel's putter: a low saw wobbling at the firing rate, filtered dark.
Wave stepWheels() {
    Oscillator engine, wobble;
    Noise n(12);
    OnePole lp, rumble;
    Wave w = render(0.16, [&](double t) {
        const double firing = 0.6 + 0.4 * wobble.sine(28.0);
        const double s = engine.saw(58.0 + 6.0 * t) * firing + rumble.lowPass(n.white(), 200.0) * 1.5;
        return lp.lowPass(static_cast<float>(s), 650.0) * std::min(1.0, t / 0.02) * decayAt(t, 0.12);
    });
    return finish(w, 0.5f);
}

// Rotor blades: band-passed air chopped at the blade rate.
Wave stepRotor() {
    Noise n(13);
    Svf band;
    Oscillator chop;
    Wave w = render(0.2, [&](double t) {
        const double blade = std::pow(0.5 + 0.5 * chop.sine(17.0), 3.0);
        const double air = band.run(n.white(), 420.0, 0.6).band;
        return air * (0.2 + blade) * std::min(1.0, t / 0.02);
    });
    return finish(w, 0.5f);
}

// A short rifle burst: three cracks.
Wave shotFoot() {
    Wave w;
    for (int k = 0; k < 3; ++k) {
        Noise n(21 + static_cast<uint32_t>(k));
        OnePole hp, body;
        Wave crack = render(0.06, [&](double t) {
            const float white = n.white();
            return hp.highPass(white, 1800.0) * decayAt(t, 0.008) + body.lowPass(white, 900.0) * 2.0 * decayAt(t, 0.02);
        });
        mixInto(w, crack, samplesOf(0.07 * k), k == 2 ? 0.8f : 1.0f);
    }
    return finish(w, 0.7f);
}

// A tank gun: a bright blast that darkens, over a falling low thump.
Wave shotWheels() {
    Noise n(31);
    OnePole blast;
    Oscillator thump;
    Wave w = render(0.7, [&](double t) {
        const double cutoff = 200.0 + 3800.0 * decayAt(t, 0.05);
        const double noise = blast.lowPass(n.white(), cutoff) * decayAt(t, 0.16);
        const double low = thump.sine(40.0 + 45.0 * decayAt(t, 0.06)) * decayAt(t, 0.2);
        return noise * 3.0 + 0.7 * low;
    });
    return finish(w, 0.8f);
}

// Two rockets leaving their pods: a pop, then a rising whoosh each.
Wave shotRotor() {
    Wave w;
    for (int k = 0; k < 2; ++k) {
        Noise n(41 + static_cast<uint32_t>(k));
        Svf band;
        OnePole pop;
        Wave rocket = render(0.38, [&](double t) {
            const float white = n.white();
            const double sweep = 700.0 + 2600.0 * (t / 0.38);
            const double whoosh = band.run(white, sweep, 0.7).band * std::sin(M_PI * t / 0.38);
            return whoosh * 1.6 + pop.lowPass(white, 1200.0) * 2.0 * decayAt(t, 0.012);
        });
        mixInto(w, rocket, samplesOf(0.12 * k));
    }
    return finish(w, 0.7f);
}

// Metal struck: inharmonic partials over a burst of noise.
Wave hit() {
    Oscillator p1, p2, p3;
    Noise n(51);
    OnePole hp;
    Wave w = render(0.28, [&](double t) {
        const double ring = p1.sine(523.0) * decayAt(t, 0.08) + 0.7 * p2.sine(769.0) * decayAt(t, 0.06) +
                            0.5 * p3.sine(1093.0) * decayAt(t, 0.04);
        return ring + hp.highPass(n.white(), 1200.0) * decayAt(t, 0.015) * 1.5;
    });
    return finish(w, 0.65f);
}

Wave explosion() {
    Noise n(61), crackle(62);
    OnePole body, crack;
    Oscillator sub;
    Wave w = render(1.3, [&](double t) {
        const double cutoff = 150.0 + 3600.0 * decayAt(t, 0.12);
        const double roar = body.lowPass(n.white(), cutoff) * 4.0 * decayAt(t, 0.35) * std::min(1.0, t / 0.004);
        const double low = 0.5 * sub.sine(30.0 + 35.0 * decayAt(t, 0.1)) * decayAt(t, 0.3);
        const double bits = crack.highPass(crackle.stepped(900.0), 1500.0) * 0.3 * decayAt(t, 0.25) *
                            (crackle.white() > 0.6f ? 1.0 : 0.2);
        return roar + low + bits;
    });
    return finish(w, 0.85f);
}

// A flag raised: an upward arpeggio ending on a held note with vibrato.
Wave capture() {
    Wave w = sequence({{0.0, noteHz(3), 0.08, 0.05}, {0.07, noteHz(7), 0.08, 0.05}, {0.14, noteHz(10), 0.08, 0.05}},
                      0.25);
    Oscillator o, lfo;
    Wave held = render(0.32, [&](double t) {
        const double vibrato = 1.0 + 0.006 * lfo.sine(6.0) * std::min(1.0, t / 0.1);
        return o.pulse(noteHz(15) * vibrato, 0.25) * std::min(1.0, t / 0.004) * decayAt(t, 0.18);
    });
    mixInto(w, held, samplesOf(0.21));
    return finish(w, 0.55f);
}

// Three hammer blows and a short rising "done".
Wave buildRepair() {
    Wave w;
    for (int k = 0; k < 3; ++k) {
        Noise n(71 + static_cast<uint32_t>(k));
        OnePole hp;
        Oscillator ring;
        Wave blow = render(0.09, [&](double t) {
            return hp.highPass(n.white(), 2000.0) * decayAt(t, 0.01) + 0.8 * ring.sine(1850.0) * decayAt(t, 0.025);
        });
        mixInto(w, blow, samplesOf(0.11 * k));
    }
    mixInto(w, sequence({{0.0, noteHz(10), 0.06, 0.04}, {0.06, noteHz(15), 0.12, 0.06}}, 0.5), samplesOf(0.36), 0.6f);
    return finish(w, 0.6f);
}

// The coin: a short note and a long one a fourth above.
Wave purchase() {
    return finish(sequence({{0.0, noteHz(14), 0.07, 0.05}, {0.06, noteHz(19), 0.35, 0.12}}, 0.5), 0.5f);
}

// A bright chord opening up: a new turn begins.
Wave turnStart() {
    Wave w;
    const int chord[] = {3, 7, 10, 15};
    for (int k = 0; k < 4; ++k) {
        Oscillator tone, shimmer;
        const double hz = noteHz(chord[k]);
        Wave voice = render(0.75, [&](double t) {
            const double env = std::min(1.0, t / 0.02) * decayAt(t, 0.3);
            return (0.6 * tone.triangle(hz) + 0.4 * shimmer.pulse(hz * 1.003, 0.125)) * env;
        });
        mixInto(w, voice, samplesOf(0.045 * k));
    }
    return finish(w, 0.6f);
}

// A soft chime of three bell notes.
Wave save() {
    Wave w;
    const int notes[] = {19, 14, 26};
    for (int k = 0; k < 3; ++k) {
        Oscillator fundamental, overtone;
        const double hz = noteHz(notes[k]);
        Wave bell = render(0.45, [&](double t) {
            return (fundamental.sine(hz) * decayAt(t, 0.18) + 0.3 * overtone.sine(hz * 2.76) * decayAt(t, 0.06)) *
                   std::min(1.0, t / 0.002);
        });
        mixInto(w, bell, samplesOf(0.1 * k));
    }
    return finish(w, 0.5f);
}

}  // namespace

Wave makeEffect(Sound sound) {
    switch (sound) {
        case Sound::CursorStep: return cursorStep();
        case Sound::MenuStep: return menuStep();
        case Sound::Decide: return decide();
        case Sound::Cancel: return cancel();
        case Sound::Refused: return refused();
        case Sound::StepFoot: return stepFoot();
        case Sound::StepWheels: return stepWheels();
        case Sound::StepRotor: return stepRotor();
        case Sound::ShotFoot: return shotFoot();
        case Sound::ShotWheels: return shotWheels();
        case Sound::ShotRotor: return shotRotor();
        case Sound::Hit: return hit();
        case Sound::Explosion: return explosion();
        case Sound::Capture: return capture();
        case Sound::BuildRepair: return buildRepair();
        case Sound::Purchase: return purchase();
        case Sound::TurnStart: return turnStart();
        case Sound::Save: return save();
        case Sound::Count: break;
    }
    return {};
}
