// CP932 stays at the edges of the program (table files, the name entry limit); inside, text is UTF-8.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/kit.h"

namespace {

// Converts in one go. Bytes that cannot be converted are either replaced (lenient) or make the
// whole conversion fail.
bool convert(const char* to, const char* from, const std::string& input, std::string& output, bool lenient,
             const std::string& replacement) {
    output.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = input;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    bool ok = true;
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        output.append(buffer, sizeof buffer - outLeft);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            if (!lenient) {
                ok = false;
                break;
            }
            // Skip one byte of the bad sequence and mark the spot.
            output += replacement;
            ++inPtr;
            --inLeft;
        }
    }
    if (ok) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        output.append(buffer, sizeof buffer - outLeft);
    }
    iconv_close(cd);
    return ok;
}

// Length in bytes of the UTF-8 sequence that starts with lead byte c.
int utf8SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

namespace sys {

std::string cp932ToUtf8(const std::string& cp932) {
    std::string out;
    convert("UTF-8", "CP932", cp932, out, true, "?");
    return out;
}

bool utf8ToCp932(const std::string& utf8, std::string& cp932) {
    return convert("CP932", "UTF-8", utf8, cp932, false, "");
}

int cp932Length(const std::string& utf8) {
    std::string cp932;
    if (utf8ToCp932(utf8, cp932)) return static_cast<int>(cp932.size());
    // Measure character by character so one bad character does not hide the rest.
    int length = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = static_cast<size_t>(utf8SequenceLength(static_cast<unsigned char>(utf8[i])));
        if (i + n > utf8.size()) n = utf8.size() - i;
        std::string one;
        if (utf8ToCp932(utf8.substr(i, n), one))
            length += static_cast<int>(one.size());
        else
            length += 2;
        i += n;
    }
    return length;
}

std::string clippedText(const std::string& utf8, int maxBytes) {
    if (cp932Length(utf8) <= maxBytes) return utf8;
    std::string kept;
    size_t i = 0;
    while (i < utf8.size()) {
        // One UTF-8 character: a lead byte and its continuation bytes.
        size_t next = i + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
        std::string longer = kept + utf8.substr(i, next - i);
        if (cp932Length(longer) > maxBytes - 2) break;
        kept = std::move(longer);
        i = next;
    }
    return kept + "…";
}

}  // namespace sys
