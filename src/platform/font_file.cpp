// A font file looked at before it is used: whole, opened at the game's size, and able to draw
// every character asked for.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/catalog.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/whole_file.h"

namespace {

// The code points of a UTF-8 text; a broken sequence counts as the character U+FFFD.
std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // A lead byte 110xxxxx gives 2 bytes, 1110xxxx gives 3 and 11110xxx gives 4; a stray
        // continuation byte gives 0. The bytes that follow a lead byte are counted here but not
        // checked.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Only one byte is skipped, so each leftover continuation byte of a cut-off sequence
        // becomes its own U+FFFD.
        if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Worked example: for あ (E3 81 82), 0xE3 & 0x0F = 3, then 3<<6|1 = 0xC1, then 0xC1<<6|2 =
        // 0x3042.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) point = point << 6 | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

// Encodes a code point as UTF-8 again, so that listed can show the character itself beside its U+
// code.
std::string utf8Of(char32_t point) {
    std::string out;
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

// "X Y Z", at most a few of them, then how many more.
std::string listed(const std::vector<char32_t>& points) {
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < points.size() && i < kShown; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(points[i]));
        if (i > 0) text += ' ';
        text += utf8Of(points[i]);
        text += '(';
        text += code;
        text += ')';
    }
    // For 13 characters, the first 10 are listed, followed by the count of the remaining 3.
    if (points.size() > kShown) text += trFormat(" ほか%zu文字", points.size() - kShown);
    return text;
}

}  // namespace

namespace kit {

TTF_Font* openCheckedFont(const std::string& path, const std::string& text, std::string& bytes, std::string& problem) {
    if (!readFileBytes(path, bytes)) {
        problem = tr("ファイルがないか読めません");
        return nullptr;
    }
    problem = fontDamage(bytes);
    if (!problem.empty()) return nullptr;
    // The RWops reads from the buffer of bytes and holds no copy of it, so the caller's bytes must
    // outlive the returned font.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // With freesrc set to 1, closing the font also frees the RWops; the font opens at size 16.
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, 16) : nullptr;
    if (!font) {
        problem = trFormat("開けません(%s)", TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    std::vector<char32_t> missing;
    std::vector<char32_t> undrawn;
    const SDL_Color white{255, 255, 255, 255};
    for (char32_t point : codePoints(text)) {
        // Control characters such as newline and tab are never drawn, so they are not checked.
        if (point < 0x20) continue;
        // A glyph that the font lists but cannot render counts as damage, not as a missing
        // character.
        if (!TTF_GlyphIsProvided32(font, point)) {
            missing.push_back(point);
        } else if (SDL_Surface* glyph = TTF_RenderGlyph32_Solid(font, point, white)) {
            SDL_FreeSurface(glyph);
        } else {
            undrawn.push_back(point);
        }
    }
    // Missing characters are reported in preference to ones that cannot be drawn.
    if (!missing.empty())
        problem = tr("この文字がありません: ") + listed(missing);
    else if (!undrawn.empty())
        problem = tr("壊れています: この文字を描けません: ") + listed(undrawn);
    if (problem.empty()) return font;
    TTF_CloseFont(font);
    return nullptr;
}

}  // namespace kit

namespace gfx {

std::string fontFileProblem(const std::string& path, const std::string& text) {
    // Balanced with the TTF_Quit below; the kit's own TTF_Init stays in force.
    if (TTF_Init() != 0) return trFormat("フォントを読む準備ができません(%s)", TTF_GetError());
    std::string bytes;
    std::string problem;
    // The font is only opened to test it and is closed at once; an empty problem means the file
    // passed.
    if (TTF_Font* font = kit::openCheckedFont(path, text, bytes, problem)) TTF_CloseFont(font);
    TTF_Quit();
    return problem;
}

}  // namespace gfx
