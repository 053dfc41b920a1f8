// The files the game writes for itself (config.txt, the saved match) are decimal integers
// separated by any white space. They are read one number at a time; the line layout is only
// what is written, never what is required.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct NumberStream {
    std::string text;
    size_t at = 0;
};

// Reads the whole file; false when it cannot be opened for reading.
bool openNumberStream(NumberStream& stream, const std::string& path);
// Reads from a text already in memory (a save carried inside a replay).
void openNumberText(NumberStream& stream, const std::string& text);
// The next whitespace-separated token as an int. False at the end of the text, and also for a
// token that is not a whole decimal number in the range of int ("12abc", "x", "99999999999"):
// a damaged file must not load as something else.
bool readNumber(NumberStream& stream, int& value);
// True when nothing but white space is left.
bool atEnd(NumberStream& stream);
// The text left, at most most bytes of it (a file longer than ours is not read to its end).
std::string readRest(NumberStream& stream, size_t most);

// The lines of a text the game wrote, without their line ends (LF or CR LF).
std::vector<std::string> linesOf(const std::string& text);
