#include "check_font.h"

#include "platform/kit.h"

namespace {

constexpr const char* kFontFile = "font/unifont_jp.otf";

// The code point of a character of at most three UTF-8 bytes (all CP932 holds).
char32_t codePointOf(const std::string& utf8) {
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1) return byte(0);
    if (utf8.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// The character of one CP932 code, or "" when the code holds none (or only a second name for a
// character another code holds).
std::string characterOf(const std::string& code) {
    const std::string utf8 = sys::cp932ToUtf8(code);
    std::string back;
    if (utf8.empty() || utf8.size() > 3 || !sys::utf8ToCp932(utf8, back) || back != code) return "";
    const char32_t point = codePointOf(utf8);
    if (point < 0x20 || point == 0x7F || (point >= 0xE000 && point <= 0xF8FF)) return "";
    return utf8;
}

}  // namespace

std::string charactersOfTheGame() {
    std::string all;
    for (int single = 0x20; single <= 0xDF; ++single) all += characterOf(std::string(1, static_cast<char>(single)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            all += characterOf(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
    return all;
}

int checkFont(const std::string& folder, Faults& faults) {
    const std::string file = folder + "/" + kFontFile;
    const std::string problem = gfx::fontFileProblem(file, charactersOfTheGame());
    if (problem.empty()) return 1;
    // The game would go looking for another copy, but a player's folder cannot count on one.
    faults.push_back({file, 0, "フォント: " + problem});
    return 0;
}
