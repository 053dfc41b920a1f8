// The files the game writes for itself (config.txt, the saved match) are decimal integers
// separated by any white space. They are read one number at a time; the line layout is only
// what is written, never what is required.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct NumberStream {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
};

// False when the file cannot be opened for reading.
bool openNumberStream(NumberStream& stream, const std::string& path);
// The next whitespace-separated token as an int. False at the end of the file, and also for a
// token that is not a whole decimal number in the range of int ("12abc", "x", "99999999999"):
// a damaged file must not load as something else.
bool readNumber(NumberStream& stream, int& value);
// True when nothing but white space is left (or the stream is not open).
bool atEnd(NumberStream& stream);
// The text left in the file, at most most bytes of it (a file longer than ours is not read to its
// end); "" when the stream is not open.
std::string readRest(NumberStream& stream, size_t most);
