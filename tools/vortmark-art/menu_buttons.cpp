// The 64 x 32 buttons of the command menu and the system menu. Both sheets share one frame
// (a navy plate with a lit top edge and an ink rim) and one label style: the game's own font
// (GNU Unifont, 16 px, rendered without smoothing), white with an ink drop shadow. The menu
// lays a translucent white box over the chosen button, so the plates are kept dark.
//
// Four full-width kanji are the whole 64 px at the font's advance; such a label runs from rim
// to rim (its first stroke covers the left rim), which reads far better than two lines of
// text squeezed into 32 px. Katakana carry wide side bearings, so a word that is too wide
// at the font's advance is set glyph by glyph at ink width when that makes it narrower.
#include "palette.h"
#include "sheets.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int W = 64;
constexpr int H = 32;
constexpr int kTextRoom = 56;  // widest label that leaves the frame clear
constexpr int kPackedSpace = 4;  // a space between words set at ink width

struct Glyph {
    Image mask;                 // the rendered glyph: alpha 255 where ink is
    int inkLeft = 0, inkRight = -1, inkTop = 0, inkBottom = -1;
};

std::vector<std::string> splitCharacters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

Glyph renderGlyph(TTF_Font* font, const std::string& ch) {
    Glyph g;
    // Solid rendering: one colour, no smoothing, exactly the pixels of the bitmap font.
    SDL_Surface* s = TTF_RenderUTF8_Solid(font, ch.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return g;
    g.mask = Image(c->w, c->h);
    g.inkLeft = c->w;
    g.inkTop = c->h;
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(c->pixels) + y * c->pitch + x * 4;
            if (p[3] == 0) continue;
            g.mask.set(x, y, pal::white);
            g.inkLeft = std::min(g.inkLeft, x);
            g.inkRight = std::max(g.inkRight, x);
            g.inkTop = std::min(g.inkTop, y);
            g.inkBottom = std::max(g.inkBottom, y);
        }
    SDL_FreeSurface(c);
    return g;
}

// A line of text as a mask trimmed to its ink.
struct LineInk {
    Image mask;
};

LineInk setLine(TTF_Font* font, const std::string& text) {
    std::vector<Glyph> glyphs;
    for (const std::string& ch : splitCharacters(text)) glyphs.push_back(renderGlyph(font, ch));
    // Positions at the font's advance first; pack by ink only when that is too wide.
    std::vector<int> at;
    int pen = 0;
    for (const Glyph& g : glyphs) {
        at.push_back(pen);
        pen += g.mask.w;
    }
    auto inkSpan = [&](int& left, int& right) {
        left = 1 << 20;
        right = -1;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i].inkRight < 0) continue;
            left = std::min(left, at[i] + glyphs[i].inkLeft);
            right = std::max(right, at[i] + glyphs[i].inkRight);
        }
    };
    int left, right;
    inkSpan(left, right);
    if (right - left + 1 > kTextRoom) {
        std::vector<int> natural = at;
        int naturalLeft = left, naturalRight = right;
        pen = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            at[i] = pen - glyphs[i].inkLeft;
            // A space has no ink, but the words on either side of it must stay apart.
            pen += glyphs[i].inkRight >= 0 ? glyphs[i].inkRight - glyphs[i].inkLeft + 2 : kPackedSpace;
        }
        inkSpan(left, right);
        if (right - left >= naturalRight - naturalLeft) {
            at = natural;
            left = naturalLeft;
            right = naturalRight;
        }
    }
    int top = 1 << 20, bottom = -1;
    for (const Glyph& g : glyphs)
        if (g.inkRight >= 0) {
            top = std::min(top, g.inkTop);
            bottom = std::max(bottom, g.inkBottom);
        }
    LineInk line;
    if (right < 0) return line;
    line.mask = Image(right - left + 1, bottom - top + 1);
    for (size_t i = 0; i < glyphs.size(); ++i)
        blit(line.mask, glyphs[i].mask, at[i] - left, -top);
    return line;
}

void drawPlate(Image& b) {
    // Navy body darkening towards the bottom, the bands joined by a checker dither.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgba c = y < 11 ? pal::panel[3] : y < 22 ? pal::panel[2] : pal::panel[1];
            if ((y == 11 || y == 22) && (x + y) % 2 == 0) c = y == 11 ? pal::panel[3] : pal::panel[2];
            b.set(x, y, c);
        }
    fillRect(b, 1, 1, W - 2, 1, pal::panel[4]);
    fillRect(b, 1, 2, 1, H - 4, mix(pal::panel[3], pal::panel[4], 0.5f));
    fillRect(b, 1, H - 2, W - 2, 1, pal::panel[0]);
    fillRect(b, W - 2, 2, 1, H - 3, pal::panel[0]);
    // Ink rim with clipped corners.
    for (int x = 0; x < W; ++x) {
        b.set(x, 0, pal::ink);
        b.set(x, H - 1, pal::ink);
    }
    for (int y = 0; y < H; ++y) {
        b.set(0, y, pal::ink);
        b.set(W - 1, y, pal::ink);
    }
    for (auto [x, y] : {std::pair{0, 0}, std::pair{W - 1, 0}, std::pair{0, H - 1}, std::pair{W - 1, H - 1}}) b.set(x, y, kClear);
    b.set(1, 1, pal::ink);
    b.set(W - 2, 1, pal::ink);
    b.set(1, H - 2, pal::ink);
    b.set(W - 2, H - 2, pal::ink);
}

// Lays the label centred on the button, white over an ink drop shadow.
void drawLabel(Image& b, TTF_Font* font, const std::string& text) {
    LineInk l = setLine(font, text);
    // Rounded up: a 63 px label keeps the left rim and lends the right one its last column.
    int x = (W - l.mask.w + 1) / 2;
    int y = (H - l.mask.h) / 2;
    for (int j = 0; j < l.mask.h; ++j)
        for (int k = 0; k < l.mask.w; ++k)
            if (l.mask.get(k, j).a) b.set(x + k + 1, y + j + 1, pal::ink);
    for (int j = 0; j < l.mask.h; ++j)
        for (int k = 0; k < l.mask.w; ++k)
            if (l.mask.get(k, j).a) b.set(x + k, y + j, pal::white);
}

Image drawButtons(const std::string& fontPath, const std::vector<std::string>& labels) {
    if (!TTF_WasInit() && TTF_Init() != 0) return Image();
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 16);
    if (!font) return Image();
    Image sheet(W, H * int(labels.size()));
    for (size_t i = 0; i < labels.size(); ++i) {
        Image b(W, H);
        drawPlate(b);
        drawLabel(b, font, labels[i]);
        blit(sheet, b, 0, int(i) * H);
    }
    TTF_CloseFont(font);
    return sheet;
}

}  // namespace

Image drawCommandButtons(const std::string& fontPath) {
    // Capture, build or repair, attack, wait, take the move back.
    return drawButtons(fontPath, {"占領", "建設修理", "攻撃", "待機", "移動取消"});
}

Image drawMenuButtons(const std::string& fontPath) {
    // End the turn, close the menu, save, back to the title screen.
    return drawButtons(fontPath, {"手番終了", "閉じる", "セーブ", "タイトル"});
}

Image drawCommandButtonsEnglish(const std::string& fontPath) {
    return drawButtons(fontPath, {"Capture", "Build", "Attack", "Wait", "Undo"});
}

Image drawMenuButtonsEnglish(const std::string& fontPath) {
    return drawButtons(fontPath, {"End Turn", "Close", "Save", "Title"});
}
