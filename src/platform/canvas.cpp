// The gfx operations, on whatever renderer the current backend provides.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/game_folders.h"
#include "platform/kit.h"
#include "platform/whole_file.h"

// Where Debian's fonts-unifont keeps the font; the build names the place it found it in.
#ifndef VORTMARK_FONT_SYSTEM
#define VORTMARK_FONT_SYSTEM "/usr/share/fonts/opentype/unifont/unifont_jp.otf"
#endif

namespace {

// A handle from addPicture indexes pictures. A picture is a texture plus the rectangle of it to
// draw, so the tiles of one file share a texture and differ only in source. Pictures own nothing:
// textures are freed through Canvas::textures.
struct Picture {
    SDL_Texture* texture = nullptr;  // shared by the tiles of one file
    SDL_Rect source{0, 0, 0, 0};
};

// A text rendered once in one colour, with its pixel size, kept in the text cache.
struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

// Everything the gfx functions draw with; canvasStart and canvasStop reset it as a whole.
struct Canvas {
    SDL_Renderer* renderer = nullptr;
    std::vector<Picture> pictures;
    std::vector<SDL_Texture*> textures;
    std::unordered_map<std::string, int> placeholders;  // by "w x h"
    TTF_Font* font = nullptr;
    std::string fontBytes;  // what font reads its glyphs from
    gfx::FontInUse fontInUse;
    std::unordered_map<std::string, CachedText> textCache;
    int blendAlpha = 255;  // 255 = no blending
    // Multipliers out of 255 applied to each colour channel; 255 leaves colours as they are.
    Uint8 brightR = 255, brightG = 255, brightB = 255;
};

Canvas canvas;

// The boxes of the gfx::TextBox objects standing, innermost last.
std::vector<kit::TextBoxEdges> textBoxes;

// Enough for every text of a few screens; beyond it the cache starts afresh.
constexpr size_t kTextCacheLimit = 1024;

// The game folder's own copy first; the others are the same font where the build and the system
// keep it. An installed game ships none: the system's is its own, and its package depends on it.
std::vector<std::string> fontCandidates() {
    // An installed game tries only the system font, which then also counts as its own file in
    // openFont.
    if (gameFolders().installed) return {VORTMARK_FONT_SYSTEM};
    return {
        shippedPath("font/unifont_jp.otf"),
#ifdef VORTMARK_FONT_BUILD_COPY
        VORTMARK_FONT_BUILD_COPY,
#endif
        VORTMARK_FONT_SYSTEM,
    };
}

// Texts of the first screens, in the scripts the game writes in: a font that cannot draw these is
// the wrong one or a damaged one.
constexpr const char* kFontSample =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "ゲームスタートセーブデータのロードキーコンフィグ設定終了日目赤青";

// The first copy of the font that serves, and what is wrong with the game folder's own.
TTF_Font* openFont(gfx::FontInUse& inUse, std::string& bytes) {
    inUse = gfx::FontInUse{};
    const std::vector<std::string> candidates = fontCandidates();
    // The first candidate is reported as the game's own file even when a later one ends up in use.
    inUse.ownFile = candidates[0];
    for (const std::string& path : candidates) {
        const bool own = &path == &candidates[0];
        // A backend that refuses outside copies ends the search after the first candidate.
        if (!own && !kit::current()->fontCopiesElsewhere()) break;
        std::string problem;
        TTF_Font* font = kit::openCheckedFont(path, kFontSample, bytes, problem);
        // Only the first candidate's problem is kept; the others' problems are dropped.
        if (own) inUse.ownProblem = problem;
        if (font) {
            inUse.path = path;
            return font;
        }
    }
    // With no usable font the bytes are emptied, and text falls back to glyph boxes.
    bytes.clear();
    return nullptr;
}

// Destroys every cached text texture, which makes any CachedText pointer handed out earlier
// invalid.
void clearTextCache() {
    for (auto& entry : canvas.textCache) SDL_DestroyTexture(entry.second.texture);
    canvas.textCache.clear();
}

// Drawing calls need a renderer, a backend, and a backend whose drawing() is true.
bool ready() { return canvas.renderer != nullptr && kit::current() != nullptr && kit::current()->drawing(); }

// FNV-1a over the frame's drawing calls.
constexpr uint64_t kFingerprintStart = 14695981039346656037ull;
// Restarted by gfx::clear, so it covers only the calls made since the frame began.
uint64_t fingerprint = kFingerprintStart;

void sign(const void* bytes, size_t count) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        fingerprint ^= b[i];
        fingerprint *= 1099511628211ull;
    }
}

// One drawing call: which, its numbers, and the state the canvas draws it with.
void signCall(int call, std::initializer_list<int64_t> numbers) {
    // The call number keeps the kinds apart: 1 for pictures, 2 for text, 3 for rectangles.
    sign(&call, sizeof call);
    for (int64_t n : numbers) sign(&n, sizeof n);
    // Blend alpha and brightness are signed too, so the same call drawn faded or darkened gives a
    // different fingerprint.
    const int state[4] = {canvas.blendAlpha, canvas.brightR, canvas.brightG, canvas.brightB};
    sign(state, sizeof state);
}

const Picture* pictureFor(int handle) {
    // Out-of-range handles, -1 included, and entries without a texture give nullptr.
    if (handle < 0 || handle >= static_cast<int>(canvas.pictures.size())) return nullptr;
    const Picture& p = canvas.pictures[static_cast<size_t>(handle)];
    return p.texture ? &p : nullptr;
}

void drawPicture(int x, int y, int handle, bool transparent, bool mirrored) {
    if (!ready()) return;
    const Picture* p = pictureFor(handle);
    // Unknown handles draw nothing and are neither logged nor signed.
    if (!p) return;
    kit::logImage(x, y, handle, mirrored);
    signCall(1, {x, y, handle, transparent, mirrored});
    SDL_Texture* t = p->texture;
    // Without transparency, and with the canvas alpha at 255, the picture is copied with blending
    // off, so its alpha channel is ignored.
    bool blend = transparent || canvas.blendAlpha < 255;
    // The modes are set on every draw because the texture is shared by all the tiles of its file,
    // and an earlier draw may have changed them.
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(canvas.blendAlpha));
    SDL_SetTextureColorMod(t, canvas.brightR, canvas.brightG, canvas.brightB);
    SDL_Rect dest{x, y, p->source.w, p->source.h};
    SDL_RenderCopyEx(canvas.renderer, t, &p->source, &dest, 0.0, nullptr,
                     mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// Handles are never reused; the list only grows until canvasStop.
int addPicture(SDL_Texture* texture, SDL_Rect source) {
    canvas.pictures.push_back({texture, source});
    return static_cast<int>(canvas.pictures.size()) - 1;
}

// The picture of a PNG file read whole, nullptr with the reason in problem.
SDL_Surface* decodePicture(const std::string& path, std::string& problem) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) {
        problem = "ファイルがないか読めません";
        return nullptr;
    }
    // pngDamage checks the bytes before SDL_image sees them, so a damaged file is reported in that
    // check's words.
    problem = pngDamage(bytes);
    if (!problem.empty()) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // IMG_Load_RW frees the RWops itself because its second argument is 1.
    SDL_Surface* surface = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!surface) problem = std::string("壊れています: 画像を復元できません(") + IMG_GetError() + ")";
    return surface;
}

SDL_Texture* loadTexture(const std::string& path, int* w, int* h, std::string& problem) {
    problem.clear();
    // Textures need the renderer; probeImage, which only decodes, does not.
    if (!canvas.renderer) {
        problem = "描画の準備ができていません";
        return nullptr;
    }
    SDL_Surface* surface = decodePicture(path, problem);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, surface);
    if (texture) {
        *w = surface->w;
        *h = surface->h;
        // Kept for canvasStop to destroy. The sizes are written only when a texture exists.
        canvas.textures.push_back(texture);
    } else {
        problem = std::string("画像を使えません(") + SDL_GetError() + ")";
    }
    SDL_FreeSurface(surface);
    return texture;
}

// Squares of two colours no picture of the game uses, so a stand-in is never taken for art.
SDL_Texture* checkerboard(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // Squares are a quarter of the shorter side, kept between 1 and 8 pixels: 32x16 gives 4,
    // 100x100 gives 8, 3x3 gives 1.
    const int square = std::max(1, std::min(8, std::min(w, h) / 4));
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    // pitch is in bytes, so pitch / 4 is the row length in 32-bit pixels, which may be more than
    // w.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[y * (surface->pitch / 4) + x] = ((x / square + y / square) % 2 == 0) ? 0xFFC000C0u : 0xFF200020u;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) canvas.textures.push_back(texture);
    return texture;
}

// Without a font every character is shown as an outlined box of its width, so the player still
// sees where the texts are and how long they are.
void drawGlyphBoxes(int x, int y, const std::string& utf8, uint32_t rgb) {
    // The blend alpha plays no part here: boxes are drawn opaque, with the colour only scaled by
    // brightness.
    SDL_SetRenderDrawBlendMode(canvas.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(canvas.renderer, static_cast<Uint8>(((rgb >> 16) & 0xFF) * canvas.brightR / 255),
                           static_cast<Uint8>(((rgb >> 8) & 0xFF) * canvas.brightG / 255),
                           static_cast<Uint8>((rgb & 0xFF) * canvas.brightB / 255), 255);
    for (size_t i = 0; i < utf8.size();) {
        // end moves past the UTF-8 continuation bytes (10xxxxxx), so each step covers one whole
        // character.
        size_t end = i + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        // Each character is 8 pixels wide per unit of sys::cp932Length; a space advances x without
        // drawing a box.
        const int width = 8 * sys::cp932Length(utf8.substr(i, end - i));
        if (utf8[i] != ' ') {
            // The box is inset a pixel on each side and 2 pixels from the top, and is 12 pixels
            // high.
            SDL_Rect box{x + 1, y + 2, width - 2, 12};
            SDL_RenderDrawRect(canvas.renderer, &box);
        }
        x += width;
        i = end;
    }
}

CachedText* renderText(const std::string& utf8, uint32_t rgb) {
    // The colour comes first as a decimal, then a 0x1f separator, so the colour and the text
    // cannot run together in the key.
    std::string key = std::to_string(rgb) + '\x1f' + utf8;
    auto found = canvas.textCache.find(key);
    if (found != canvas.textCache.end()) return &found->second;
    // With no font, or for an empty text, there is nothing to render and nullptr is returned.
    if (!canvas.font || utf8.empty()) return nullptr;
    // When the cache is full it is dropped whole rather than entry by entry, which invalidates
    // pointers returned earlier.
    if (canvas.textCache.size() >= kTextCacheLimit) clearTextCache();
    SDL_Color c{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                static_cast<Uint8>(rgb & 0xFF), 255};
    // TTF_RenderUTF8_Solid renders without antialiasing.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(canvas.font, utf8.c_str(), c);
    if (!surface) return nullptr;
    CachedText cached;
    cached.texture = SDL_CreateTextureFromSurface(canvas.renderer, surface);
    cached.w = surface->w;
    cached.h = surface->h;
    SDL_FreeSurface(surface);
    // A failed texture is not cached, so the same text is tried again on the next call.
    if (!cached.texture) return nullptr;
    return &canvas.textCache.emplace(key, cached).first->second;
}

void drawTextTexture(CachedText* t, int x, int y) {
    // Blending is always on, so only the glyph pixels cover what lies beneath.
    SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(t->texture, static_cast<Uint8>(canvas.blendAlpha));
    SDL_SetTextureColorMod(t->texture, canvas.brightR, canvas.brightG, canvas.brightB);
    SDL_Rect dest{x, y, t->w, t->h};
    SDL_RenderCopy(canvas.renderer, t->texture, nullptr, &dest);
}

}  // namespace

namespace kit {

void canvasStart(SDL_Renderer* renderer) {
    // All earlier state goes, including handles from a previous start.
    canvas = Canvas{};
    canvas.renderer = renderer;
    // TTF is started here only if it is not running yet; canvasStop quits it.
    if (!TTF_WasInit()) TTF_Init();
    canvas.font = openFont(canvas.fontInUse, canvas.fontBytes);
}

void canvasStop() {
    clearTextCache();
    for (SDL_Texture* t : canvas.textures) SDL_DestroyTexture(t);
    // The font is closed before the reset below releases fontBytes, which the font reads from.
    if (canvas.font) TTF_CloseFont(canvas.font);
    canvas = Canvas{};
    if (TTF_WasInit()) TTF_Quit();
}

uint64_t frameFingerprint() { return fingerprint; }

void canvasText(int x, int y, const std::string& utf8, uint32_t rgb, uint32_t edge) {
    // Unlike ready(), this needs only a renderer.
    if (!canvas.renderer) return;
    // The length and then the bytes of the text are signed, so two texts differing only in content
    // give different fingerprints.
    signCall(2, {x, y, rgb, edge, static_cast<int64_t>(utf8.size())});
    sign(utf8.data(), utf8.size());
    if (!canvas.font) {
        drawGlyphBoxes(x, y, utf8, rgb);
        return;
    }
    if (edge != gfx::kNoEdge) {
        if (CachedText* outline = renderText(utf8, edge)) {
            // The edge colour is drawn at the eight one-pixel offsets around the text, then the
            // text itself goes on top.
            static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            for (const auto& o : offsets) drawTextTexture(outline, x + o[0], y + o[1]);
        }
    }
    if (CachedText* t = renderText(utf8, rgb)) drawTextTexture(t, x, y);
}

}  // namespace kit

namespace gfx {

Color color(int r, int g, int b) {
    // Each channel keeps its low 8 bits and is packed as 0xRRGGBB: color(255, 128, 0) is 0xFF8000
    // and color(257, 0, 0) is 0x010000.
    return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) | static_cast<Color>(b & 0xFF);
}

void setTarget(int) {
    // Drawing always goes to the back buffer of the current backend.
}

void clear() {
    kit::logClear();
    // The log and the fingerprint restart even when nothing is drawn, so every frame begins from
    // the same value.
    fingerprint = kFingerprintStart;
    if (!ready()) return;
    SDL_SetRenderDrawBlendMode(canvas.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(canvas.renderer, 0, 0, 0, 255);
    SDL_RenderClear(canvas.renderer);
}

void present() {
    if (kit::current()) kit::current()->present();
    kit::soundFrame();
}

void rect(int x1, int y1, int x2, int y2, Color c, bool filled) {
    // x2 and y2 are excluded: rect(10, 10, 20, 15) covers a 10x5 area. An empty or inverted
    // rectangle is neither drawn nor signed.
    if (!ready() || x2 <= x1 || y2 <= y1) return;
    // Brightness scales each channel: 200 with a brightness of 128 gives 200 * 128 / 255 = 100.
    Uint8 r = static_cast<Uint8>(((c >> 16) & 0xFF) * canvas.brightR / 255);
    Uint8 g = static_cast<Uint8>(((c >> 8) & 0xFF) * canvas.brightG / 255);
    Uint8 b = static_cast<Uint8>((c & 0xFF) * canvas.brightB / 255);
    bool blend = canvas.blendAlpha < 255;
    SDL_SetRenderDrawBlendMode(canvas.renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(canvas.renderer, r, g, b, static_cast<Uint8>(canvas.blendAlpha));
    signCall(3, {x1, y1, x2, y2, c, filled});
    SDL_Rect area{x1, y1, x2 - x1, y2 - y1};
    if (filled)
        SDL_RenderFillRect(canvas.renderer, &area);
    else
        SDL_RenderDrawRect(canvas.renderer, &area);
}

void image(int x, int y, int handle, bool transparent) { drawPicture(x, y, handle, transparent, false); }

void imageMirrored(int x, int y, int handle, bool transparent) { drawPicture(x, y, handle, transparent, true); }

int loadImage(const std::string& path, std::string* problem) {
    int w = 0, h = 0;
    std::string why;
    SDL_Texture* texture = loadTexture(path, &w, &h, why);
    if (problem) *problem = why;
    // Returns -1 on failure, with the reason stored in *problem when a pointer is given.
    if (!texture) return -1;
    return addPicture(texture, SDL_Rect{0, 0, w, h});
}

// Decodes only, so no renderer is needed. Returns the empty string on success and leaves both
// sizes at 0 on failure.
std::string probeImage(const std::string& path, int& width, int& height) {
    width = 0;
    height = 0;
    std::string problem;
    if (SDL_Surface* surface = decodePicture(path, problem)) {
        width = surface->w;
        height = surface->h;
        SDL_FreeSurface(surface);
    }
    return problem;
}

int placeholderImage(int w, int h) {
    if (!canvas.renderer || w <= 0 || h <= 0) return -1;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    auto found = canvas.placeholders.find(size);
    if (found != canvas.placeholders.end()) return found->second;
    SDL_Texture* texture = checkerboard(w, h);
    const int handle = texture ? addPicture(texture, SDL_Rect{0, 0, w, h}) : -1;
    // A failed checkerboard is remembered as -1 as well, so that size is not tried again.
    canvas.placeholders.emplace(size, handle);
    return handle;
}

int pictureTile(int handle, int x, int y, int w, int h) {
    const Picture* p = pictureFor(handle);
    // x and y are relative to the parent's own source, so a tile of a tile works. Within a 64x32
    // picture, (32, 0, 32, 32) fits and (40, 0, 32, 32) gives -1.
    if (!p || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > p->source.w || y + h > p->source.h) return -1;
    SDL_Texture* texture = p->texture;
    return addPicture(texture, SDL_Rect{p->source.x + x, p->source.y + y, w, h});
}

FontInUse fontInUse() { return canvas.fontInUse; }

int imageSize(int handle, int* width, int* height) {
    const Picture* p = pictureFor(handle);
    if (!p) return -1;
    if (width) *width = p->source.w;
    if (height) *height = p->source.h;
    return 0;
}

int loadTiles(const std::string& path, int count, int across, int down, int w, int h, std::vector<int>& handles) {
    // Every slot starts at -1, which is what a tile that cannot be made keeps.
    handles.assign(static_cast<size_t>(count > 0 ? count : 0), -1);
    int pw = 0, ph = 0;
    std::string problem;
    SDL_Texture* texture = loadTexture(path, &pw, &ph, problem);
    if (!texture) return -1;
    if (w <= 0 || h <= 0) return -1;
    // Tiles are taken row by row: with across 4, tile 5 is column 1 of row 1, at (w, h).
    for (int i = 0; i < count; ++i) {
        if (across <= 0) break;
        int col = i % across;
        int row = i / across;
        // Tiles past down rows get no handle, and none do when across is not positive; the call
        // still returns 0.
        if (row >= down) break;
        SDL_Rect source{col * w, row * h, w, h};
        // A tile the picture cannot hold stays without a handle.
        if (source.x + w > pw || source.y + h > ph) continue;
        handles[static_cast<size_t>(i)] = addPicture(texture, source);
    }
    return 0;
}

void setBlend(int mode, int param) {
    // Mode 0 turns blending off. Any other mode takes param clamped to 0 to 255, where 255 is the
    // same as off.
    if (mode == 0) {
        canvas.blendAlpha = 255;
    } else {
        canvas.blendAlpha = param < 0 ? 0 : (param > 255 ? 255 : param);
    }
}

void setBrightness(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<Uint8>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    // Each channel is clamped to 0 to 255; 255 leaves colours as they are.
    canvas.brightR = clamp(r);
    canvas.brightG = clamp(g);
    canvas.brightB = clamp(b);
}

// Boxes nest as a stack: each TextBox pushes its box when built and pops it when destroyed, so the
// innermost standing one is used. The box reaches only the headless log and does not clip drawing.
TextBox::TextBox(int x1, int y1, int x2, int y2) { textBoxes.push_back({x1, y1, x2, y2}); }

TextBox::~TextBox() { textBoxes.pop_back(); }

void text(int x, int y, const std::string& s, Color c, Color edge) {
    // Nothing is logged or drawn while the backend is not drawing.
    if (!kit::current() || !kit::current()->drawing()) return;
    // Outside any TextBox, the log is given the whole 640x480 screen as the box.
    kit::logText(x, y, s, c, textBoxes.empty() ? kit::kScreenBox : textBoxes.back());
    kit::canvasText(x, y, s, c, edge);
}

void textf(int x, int y, Color c, const char* format, ...) {
    if (!kit::current() || !kit::current()->drawing()) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Output longer than the buffer is cut to 1023 bytes; vsnprintf always ends it with a null.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text(x, y, buffer, c, kNoEdge);
}

}  // namespace gfx
