/*
 * Turns song text into ScoreNote lists on the 32-tick grid. readMelody parses notes and rests with
 * the help of readLength, which accepts only lengths that divide the bar. readChords turns symbols
 * into root, third and fifth triads. bassLine and arpeggio repeat a 16-step pattern over those
 * chords through stepLine, which takes each step's note from the chord of its half bar. drumLine
 * lays one pattern per bar and uses the fill for the last bar.
 */
#include "score.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr int kSteps = 16;                      // sixteenths in a bar
// 32 ticks over 16 steps gives 2 ticks for each sixteenth.
constexpr int kTicksPerStep = kTicksPerBar / kSteps;

int semitoneOf(char letter) {
    switch (letter) {
        case 'c': return 0;
        case 'd': return 2;
        case 'e': return 4;
        case 'f': return 5;
        case 'g': return 7;
        case 'a': return 9;
        case 'b': return 11;
        default: return -1;
    }
}

bool isDrum(char c) { return c == 'k' || c == 's' || c == 'h' || c == 'x'; }

// Reads a length (and dot) at text[i]; defaultTicks when no number stands there.
bool readLength(const std::string& text, size_t& i, int defaultTicks, int& ticks) {
    size_t digits = i;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    ticks = defaultTicks;
    if (digits > i) {
        const int division = std::atoi(text.substr(i, digits - i).c_str());
        // The division must split the bar exactly: 4 gives 8 ticks, while 3, 0 and 64 are all
        // rejected.
        if (division <= 0 || kTicksPerBar % division != 0) return false;
        ticks = kTicksPerBar / division;
        i = digits;
    }
    if (i < text.size() && text[i] == '.') {
        // A dot adds half the length, so 8 ticks become 12; a single tick cannot be halved and is
        // refused.
        if (ticks % 2 != 0) return false;
        ticks += ticks / 2;
        ++i;
    }
    return true;
}

// Bass and arpeggio: the note chosen by one step character under a chord, or -1.
template <typename Pick>
std::vector<ScoreNote> stepLine(const std::vector<Chord>& chords, const std::string& pattern, Pick pick) {
    std::vector<ScoreNote> notes;
    // A pattern that is not exactly 16 characters gives no notes at all, with no error reported.
    if (pattern.size() != static_cast<size_t>(kSteps)) return notes;
    // Two chords fill a bar, so 16 chords give 8 bars, which is 128 steps.
    const int steps = static_cast<int>(chords.size()) * kSteps / 2;
    for (int step = 0; step < steps; ++step) {
        const char c = pattern[static_cast<size_t>(step % kSteps)];
        if (c == '-') {
            // A hold only lengthens a note that ends exactly at this step. A '-' after a silent
            // step, or at the very start, therefore stays silent.
            if (!notes.empty() && notes.back().start + notes.back().length == step * kTicksPerStep)
                notes.back().length += kTicksPerStep;
            continue;
        }
        // step / 8 is the half-bar index, so step 9 uses chord 1.
        const int midi = pick(chords[static_cast<size_t>(step / (kSteps / 2))], c);
        if (midi < 0) continue;
        notes.push_back({step * kTicksPerStep, kTicksPerStep, midi, 1.0f});
    }
    return notes;
}

}  // namespace

bool readMelody(const std::string& text, std::vector<ScoreNote>& notes, int& ticks, std::string& error) {
    int octave = 4;
    int defaultTicks = 8;
    float velocity = 1.0f;
    ticks = 0;
    size_t i = 0;
    auto fail = [&](const std::string& why) {
        // The message quotes at most the first 40 characters of the text.
        error = why + " at character " + std::to_string(i) + " of \"" + text.substr(0, 40) + "...\"";
        return false;
    };
    while (i < text.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '|') {
            // A bar line after 24 ticks fails with "24 ticks in"; a bar line at 0 or 32 ticks
            // passes.
            if (ticks % kTicksPerBar != 0) return fail("bar line inside a bar (" + std::to_string(ticks % kTicksPerBar) + " ticks in)");
            ++i;
        } else if (c == '<' || c == '>') {
            // The octave is not bounded here, so repeated signs can move it anywhere.
            octave += c == '>' ? 1 : -1;
            ++i;
        } else if (c == 'o' || c == 'l' || c == 'v') {
            size_t end = ++i;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            if (end == i) return fail(std::string("number missing after ") + c);
            const int value = std::atoi(text.substr(i, end - i).c_str());
            if (c == 'o') octave = value;
            // v15 gives 1.0 and v10 gives about 0.67.
            if (c == 'v') velocity = static_cast<float>(value) / 15.0f;
            if (c == 'l') {
                if (value <= 0 || kTicksPerBar % value != 0) return fail("length not on the grid");
                defaultTicks = kTicksPerBar / value;
            }
            i = end;
        } else if (c == 'r' || semitoneOf(c) >= 0 || isDrum(c)) {
            ++i;
            // C in octave 4 is 12 * 5 + 0 = 60. A drum stores its letter's character code, and a
            // rest gets -1 so it only advances time.
            int midi = c == 'r' ? -1 : (isDrum(c) ? c : 12 * (octave + 1) + semitoneOf(c));
            // The sign is read only after a note letter, so '-' here means flat: e- in octave 4 is
            // 63.
            if (semitoneOf(c) >= 0 && i < text.size() && (text[i] == '+' || text[i] == '#' || text[i] == '-')) {
                midi += text[i] == '-' ? -1 : 1;
                ++i;
            }
            int length = 0;
            if (!readLength(text, i, defaultTicks, length)) return fail("length not on the grid");
            if (midi >= 0) notes.push_back({ticks, length, midi, velocity});
            ticks += length;
        } else {
            return fail(std::string("unknown sign '") + c + "'");
        }
    }
    // Without this check, a missing final bar line would let a short last bar through.
    if (ticks % kTicksPerBar != 0) return fail("the last bar is not whole");
    return true;
}

bool readChords(const std::string& text, std::vector<Chord>& chords, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string symbol = text.substr(i, end - i);
        i = end;
        // The root letter is matched case-insensitively; symbol is never empty, because runs of
        // spaces are skipped above.
        const int root = semitoneOf(static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[0]))));
        if (root < 0) {
            error = "unknown chord " + symbol;
            return false;
        }
        size_t k = 1;
        int shift = 0;
        // A 'b' after the root means flat, so Bb is 60 + 11 - 1 = 70.
        if (k < symbol.size() && (symbol[k] == '#' || symbol[k] == 'b')) shift = symbol[k++] == '#' ? 1 : -1;
        const bool minor = k < symbol.size() && symbol[k] == 'm';
        if (minor) ++k;
        // Any further character, such as a 7, makes the whole symbol unknown.
        if (k != symbol.size()) {
            error = "unknown chord " + symbol;
            return false;
        }
        Chord chord;
        // Am gives 69, 72 and 76; C gives 60, 64 and 67.
        chord.tones[0] = 60 + root + shift;
        chord.tones[1] = chord.tones[0] + (minor ? 3 : 4);
        chord.tones[2] = chord.tones[0] + 7;
        chords.push_back(chord);
    }
    // An odd count would leave half a bar without a chord.
    if (chords.size() % 2 != 0) {
        error = "chords must fill whole bars (two to a bar)";
        return false;
    }
    return true;
}

std::vector<ScoreNote> bassLine(const std::vector<Chord>& chords, const std::string& pattern) {
    return stepLine(chords, pattern, [](const Chord& chord, char c) {
        // Under C, R gives 36, F gives 43 and O gives 48.
        const int root = chord.tones[0] - 24;
        if (c == 'R') return root;
        if (c == 'F') return root + 7;
        if (c == 'O') return root + 12;
        return -1;
    });
}

std::vector<ScoreNote> arpeggio(const std::vector<Chord>& chords, const std::string& pattern) {
    return stepLine(chords, pattern, [](const Chord& chord, char c) {
        // '0' to '2' index the triad directly. Every other character, '.' included, gives -1 and
        // so leaves a silent step.
        if (c >= '0' && c <= '2') return chord.tones[c - '0'];
        if (c == '3') return chord.tones[0] + 12;
        return -1;
    });
}

std::vector<ScoreNote> drumLine(int bars, const std::string& pattern, const std::string& fill) {
    std::vector<ScoreNote> notes;
    for (int bar = 0; bar < bars; ++bar) {
        // The fill replaces the pattern in the last bar. With one bar only the fill sounds, and
        // with zero bars there are no notes.
        const std::string& steps = bar == bars - 1 ? fill : pattern;
        // A pattern shorter than 16 leaves the remaining steps empty, and characters past 16 are
        // ignored.
        for (int s = 0; s < kSteps && s < static_cast<int>(steps.size()); ++s) {
            const char c = steps[static_cast<size_t>(s)];
            if (isDrum(c)) notes.push_back({bar * kTicksPerBar + s * kTicksPerStep, kTicksPerStep, c, 1.0f});
        }
    }
    return notes;
}
