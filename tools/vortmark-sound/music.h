// The game's music: each song is a melody, a chord progression and step patterns for bass,
// arpeggio and drums, played by chip voices. A loop is rendered as a steady state (its own end
// ringing into its start), so it joins itself without a click.
#pragma once

#include <string>

#include "wave.h"

struct Song {
    int samplesPerQuarter;  // a whole number, so every bar is a whole number of samples
    bool loops;
    const char* melody;     // see readMelody
    const char* chords;     // two per bar
    const char* bass;       // 16 steps, see bassLine
    const char* arpeggio;   // 16 steps, see arpeggio
    const char* drums;      // 16 steps, see drumLine
    const char* drumFill;   // the last bar's drums
    double leadDuty;
    float peak = 0.8f;      // the loudest sample: a quiet piece stays quiet beside the others
};

struct RenderedSong {
    Wave samples;
    // For a loop: the loop is samples [0, loopLength); the samples after it repeat its start,
    // so a decoder that overlaps blocks has the true continuation at the loop's end. 0 for a
    // song played once.
    size_t loopLength = 0;
};

bool renderSong(const Song& song, RenderedSong& out, std::string& error);

// The continuation kept after a loop's end.
constexpr size_t kLoopTail = 4096;
