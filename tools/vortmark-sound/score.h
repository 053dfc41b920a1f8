// Music as the songs write it down: notes on a grid of ticks (32 to a 4/4 bar), read from a
// small music macro language for melodies and from chord symbols and step patterns for the
// accompaniment. Every reader checks that bars add up, so a slip in a song stops the
// generator instead of shifting everything after it.
#pragma once

#include <string>
#include <vector>

constexpr int kTicksPerBar = 32;  // a 32nd note is one tick

struct ScoreNote {
    int start = 0;      // tick
    int length = 0;     // ticks
    int midi = 0;       // MIDI note number (60 = middle C); for drums, the drum letter
    float velocity = 1.0f;
};

// A melody in a music macro language: notes c d e f g a b with + or # (sharp) or - (flat),
// an optional length (1 2 4 8 16 32) and dot; r rests; o sets the octave, < and > step it;
// l sets the default length; v sets the velocity 0-15; | marks a bar line, which must fall
// on a whole bar. Drum letters k (kick) s (snare) h (closed hat) x (open hat) stand for notes
// in drum parts. Returns false with the reason in error.
bool readMelody(const std::string& text, std::vector<ScoreNote>& notes, int& ticks, std::string& error);

// Chord symbols, one per half bar ("C Am F G7" style roots with an optional m): the MIDI
// notes of root, third and fifth in octave 4.
struct Chord {
    int tones[3] = {60, 64, 67};
};
bool readChords(const std::string& text, std::vector<Chord>& chords, std::string& error);

// Accompaniment from a step pattern of 16 sixteenths per bar, repeated over the chords:
// for the bass R root, F fifth, O the root an octave up; for arpeggios 0 1 2 chord tones and
// 3 the root an octave up; - holds the note before, . is silence. The bass sits two octaves
// below the chords.
std::vector<ScoreNote> bassLine(const std::vector<Chord>& chords, const std::string& pattern);
std::vector<ScoreNote> arpeggio(const std::vector<Chord>& chords, const std::string& pattern);
// Drums from one pattern per bar (k s h x as above, . nothing); the last bar takes fill.
std::vector<ScoreNote> drumLine(int bars, const std::string& pattern, const std::string& fill);
