/*
 * Renders a song from its text score into samples. The melody and chords are parsed and checked
 * against each other and against 16-step patterns. The bass, arpeggio and drum lines are derived
 * from them, and each note is synthesised afresh and mixed in at its sample offset. The lead has
 * its own buffer, so only it gets the echo before joining the rest. A looping song is rendered
 * three times and only the middle pass is kept, while a one-shot song is kept whole with a
 * fade-out.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "oscillators.h"
#include "score.h"
#include "shaping.h"

namespace {

// These gains only balance the voices against one another; the final normalise sets the overall
// level.
constexpr float kLeadGain = 0.34f;
constexpr float kArpeggioGain = 0.11f;
constexpr float kBassGain = 0.40f;
constexpr float kDrumGain = 0.30f;

// MIDI note 69 is 440 Hz and each step is a semitone, so 60 gives 440·2^(−9/12), about 261.6 Hz.
double hzOf(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A note rendered with its envelope; the oscillator restarts with every note, which is what
// keeps each pass of a loop identical to the one before.
template <typename Tone>
Wave voiceNote(const Adsr& env, double gate, float velocity, Tone tone) {
    // The length comes from env.length(gate), so the buffer holds the whole envelope for that
    // gate, not just the gate.
    Wave w(samplesOf(env.length(gate)));
    for (size_t i = 0; i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        w[i] = static_cast<float>(tone(t) * env.at(t, gate) * velocity);
    }
    return w;
}

Wave leadNote(double hz, double gate, float velocity, double duty) {
    Oscillator o, lfo;
    const Adsr env{0.005, 0.12, 0.55, 0.06};
    return voiceNote(env, gate, velocity, [&](double t) {
        // There is no vibrato for the first 0.18 s, then it grows to a 0.25 semitone depth by 0.33
        // s, so short notes stay steady.
        const double depth = 0.25 * std::clamp((t - 0.18) / 0.15, 0.0, 1.0);
        return o.pulse(hz * std::pow(2.0, depth * lfo.sine(5.5) / 12.0), duty);
    });
}

Wave arpeggioNote(double hz, double gate, float velocity) {
    Oscillator o;
    const Adsr env{0.002, 0.06, 0.3, 0.03};
    return voiceNote(env, gate, velocity, [&](double) { return o.pulse(hz, 0.125); });
}

Wave bassNote(double hz, double gate, float velocity) {
    Oscillator o;
    const Adsr env{0.003, 0.1, 0.8, 0.03};
    return voiceNote(env, gate, velocity, [&](double) { return o.triangle(hz); });
}

Wave drumHit(int kind) {
    // The seed depends only on the kind, so every hit of one kind is the same noise.
    Noise n(static_cast<uint32_t>(kind) * 7919u);
    OnePole filter;
    Oscillator tone;
    auto make = [](double seconds, auto f) {
        Wave w(samplesOf(seconds));
        for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
        return w;
    };
    // kind is a pattern character. 'k' is a sine falling from 155 Hz toward 45 Hz, 's' is
    // high-passed noise over a 190 Hz triangle, and 'h' is a 40 ms noise tick. Any other character
    // gives a 0.3 s noise wash.
    switch (kind) {
        case 'k':
            return make(0.16, [&](double t) { return tone.sine(45.0 + 110.0 * decayAt(t, 0.03)) * decayAt(t, 0.06); });
        case 's':
            return make(0.14, [&](double t) {
                return 0.8 * filter.highPass(n.white(), 900.0) * decayAt(t, 0.045) + 0.5 * tone.triangle(190.0) * decayAt(t, 0.03);
            });
        case 'h':
            return make(0.04, [&](double t) { return 0.45 * filter.highPass(n.white(), 6000.0) * decayAt(t, 0.012); });
        default:
            return make(0.3, [&](double t) { return 0.4 * filter.highPass(n.white(), 5000.0) * decayAt(t, 0.09); });
    }
}

// How long a note is held: most of its length, so repeated notes stay apart.
double gateOf(double seconds) { return std::max(0.02, std::min(seconds * 0.85, seconds - 0.02)); }

// A dotted-eighth echo on the lead, fed back into itself.
void addEcho(Wave& w, size_t delay) {
    // The loop runs forward and reads samples that are already echoed, so the echo feeds on
    // itself: an impulse gives 1, then 0.3, then 0.09, one delay apart.
    for (size_t i = delay; i < w.size(); ++i) w[i] += 0.3f * w[i - delay];
}

}  // namespace

bool renderSong(const Song& song, RenderedSong& out, std::string& error) {
    std::vector<ScoreNote> melody;
    int ticks = 0;
    // ticks receives the melody's length, which fixes the bar count; integer division below drops
    // a trailing partial bar.
    if (!readMelody(song.melody, melody, ticks, error)) return false;
    std::vector<Chord> chords;
    if (!readChords(song.chords, chords, error)) return false;
    const int bars = ticks / kTicksPerBar;
    // The chords must come two to a bar, so an 8-bar melody needs exactly 16.
    if (static_cast<int>(chords.size()) != bars * 2) {
        error = "the chords cover " + std::to_string(chords.size() / 2) + " bars, the melody " + std::to_string(bars);
        return false;
    }
    for (const char* pattern : {song.bass, song.arpeggio, song.drums, song.drumFill}) {
        if (std::string(pattern).size() != 16) {
            error = std::string("a step pattern must have 16 steps: ") + pattern;
            return false;
        }
    }

    // One pass in samples, at four quarters a bar: 8 bars at 22050 samples a quarter give 705600.
    const size_t loop = static_cast<size_t>(bars) * 4 * static_cast<size_t>(song.samplesPerQuarter);
    // There are eight ticks to a quarter, so tick 12 at 22050 samples a quarter lands on sample
    // 33075.
    auto sampleOf = [&](int tick) { return static_cast<size_t>(tick) * static_cast<size_t>(song.samplesPerQuarter) / 8; };
    auto secondsOf = [&](int length) { return static_cast<double>(sampleOf(length)) / kRate; };

    // Three passes of a loop: the middle one starts with the first one's echoes and releases
    // ringing into it, just as it will when it follows itself.
    const int passes = song.loops ? 3 : 1;
    Wave lead, rest;
    // The derived lines are built once, and each pass places them again at its base.
    const std::vector<ScoreNote> bass = bassLine(chords, song.bass);
    const std::vector<ScoreNote> arp = arpeggio(chords, song.arpeggio);
    const std::vector<ScoreNote> drums = drumLine(bars, song.drums, song.drumFill);
    for (int pass = 0; pass < passes; ++pass) {
        const size_t base = static_cast<size_t>(pass) * loop;
        for (const ScoreNote& n : melody)
            mixInto(lead, leadNote(hzOf(n.midi), gateOf(secondsOf(n.length)), n.velocity, song.leadDuty),
                    base + sampleOf(n.start), kLeadGain);
        for (const ScoreNote& n : bass)
            mixInto(rest, bassNote(hzOf(n.midi), gateOf(secondsOf(n.length)), n.velocity), base + sampleOf(n.start),
                    kBassGain);
        for (const ScoreNote& n : arp)
            mixInto(rest, arpeggioNote(hzOf(n.midi), gateOf(secondsOf(n.length)), n.velocity), base + sampleOf(n.start),
                    kArpeggioGain);
        for (const ScoreNote& n : drums) mixInto(rest, drumHit(n.midi), base + sampleOf(n.start), kDrumGain);
    }
    // This leaves 0.8 s beyond the last pass, so releases and echoes are not cut off.
    const size_t total = static_cast<size_t>(passes) * loop + samplesOf(0.8);
    // The lead is padded to total before the echo, because addEcho only writes within the buffer's
    // current length.
    lead.resize(std::max(lead.size(), total), 0.0f);
    addEcho(lead, static_cast<size_t>(song.samplesPerQuarter) * 3 / 4);
    // Mixing in the padded lead makes rest at least total long, which the slices below rely on.
    mixInto(rest, lead, 0);

    if (song.loops) {
        // The kept part is the middle pass plus kLoopTail samples of the third; its start already
        // holds the first pass's ringing, as a repeat of itself will.
        out.samples.assign(rest.begin() + static_cast<long>(loop), rest.begin() + static_cast<long>(2 * loop + kLoopTail));
        out.loopLength = loop;
        // One constant off every sample, the tail too, keeps the join as seamless as it was.
        const float offset = static_cast<float>(offsetOf(Wave(out.samples.begin(), out.samples.begin() + static_cast<long>(loop))));
        for (float& s : out.samples) s -= offset;
    } else {
        out.samples.assign(rest.begin(), rest.begin() + static_cast<long>(total));
        out.loopLength = 0;
        // There is no fade-in, only a 0.3 s fade-out at the end.
        fadeEnds(out.samples, 0.0, 0.3);
        removeOffset(out.samples);
    }
    normalise(out.samples, song.peak);
    return true;
}
