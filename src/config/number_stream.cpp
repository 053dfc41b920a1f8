/*
 * Reads whitespace-separated decimal ints from a text held whole in memory. The file is loaded
 * once by openNumberStream, or the text is given to openNumberText; readNumber then moves the
 * cursor at forward one token at a time. atEnd looks ahead without moving, and readRest hands over
 * what follows the last token read. linesOf splits a text into lines on its own and does not use a
 * stream.
 */
#include "config/number_stream.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace {

// A fixed set of six ASCII characters, so the result does not depend on the C locale the way
// std::isspace does.
bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Longer than any int can be written; a longer token is not a number.
constexpr size_t kLongestToken = 12;
// Far more than the largest save (256 x 256 cells) takes; a file beyond it is not read into memory.
constexpr size_t kLargestFile = 16u << 20;

// A token reaching here has at most 12 characters, and 12 digits fit a long long, so magnitude
// cannot overflow. "-2147483648" gives magnitude 2147483648 and signedValue INT_MIN, which is
// accepted; "2147483648" is over INT_MAX and refused; "+" or "-" alone fails at the empty check.
bool parseInt(const std::string& token, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i == token.size()) return false;
    long long magnitude = 0;
    for (; i < token.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
        magnitude = magnitude * 10 + (token[i] - '0');
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT_MIN || signedValue > INT_MAX) return false;
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace

bool openNumberStream(NumberStream& stream, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string text;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kLargestFile) text.append(buffer, got);
    const bool failed = std::ferror(file) != 0 || text.size() > kLargestFile;
    std::fclose(file);
    if (failed) return false;
    openNumberText(stream, text);
    return true;
}

void openNumberText(NumberStream& stream, const std::string& text) {
    stream.text = text;
    stream.at = 0;
}

bool readNumber(NumberStream& stream, int& value) {
    const std::string& text = stream.text;
    size_t& at = stream.at;
    while (at < text.size() && isSpace(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) return false;
    std::string token;
    while (at < text.size() && !isSpace(static_cast<unsigned char>(text[at]))) {
        // A thirteenth character fails the read with the cursor left inside the token, so a failed
        // stream is not read on.
        if (token.size() == kLongestToken) return false;
        token.push_back(text[at++]);
    }
    return parseInt(token, value);
}

// Works on a copy of the cursor, so the stream is left where it was.
bool atEnd(NumberStream& stream) {
    size_t at = stream.at;
    while (at < stream.text.size() && isSpace(static_cast<unsigned char>(stream.text[at]))) ++at;
    return at == stream.text.size();
}

std::string readRest(NumberStream& stream, size_t most) {
    // The clamp keeps substr from throwing when at lies past the end of the text.
    const size_t from = std::min(stream.at, stream.text.size());
    std::string text = stream.text.substr(from, most);
    stream.at = from + text.size();
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Skipping the newline means a final "\n" adds no empty line: "a\nb\n" gives two lines,
        // while "a\n\nb" keeps the empty one in the middle.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}
