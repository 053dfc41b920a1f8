#include "config/number_stream.h"

#include <cctype>
#include <climits>

namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Longer than any int can be written; a longer token is not a number.
constexpr size_t kLongestToken = 12;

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
    stream.file.reset(std::fopen(path.c_str(), "rb"));
    return stream.file != nullptr;
}

bool readNumber(NumberStream& stream, int& value) {
    if (!stream.file) return false;
    std::FILE* file = stream.file.get();
    int c = std::fgetc(file);
    while (c != EOF && isSpace(c)) c = std::fgetc(file);
    if (c == EOF) return false;
    std::string token;
    while (c != EOF && !isSpace(c)) {
        if (token.size() == kLongestToken) return false;
        token.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return parseInt(token, value);
}

bool atEnd(NumberStream& stream) {
    if (!stream.file) return true;
    std::FILE* file = stream.file.get();
    int c = std::fgetc(file);
    while (c != EOF && isSpace(c)) c = std::fgetc(file);
    if (c == EOF) return true;
    std::ungetc(c, file);
    return false;
}

std::string readRest(NumberStream& stream, size_t most) {
    std::string text;
    if (!stream.file) return text;
    std::FILE* file = stream.file.get();
    for (int c = std::fgetc(file); c != EOF && text.size() < most; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
    return text;
}
