// The in-memory picture every generator draws into: straight (not premultiplied) RGBA,
// one byte per channel, row-major. Drawing outside the picture is ignored, so shapes may
// overhang a tile's edge without checks at every call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba rgb(uint32_t hex, uint8_t alpha = 255) {
    return Rgba{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), alpha};
}
constexpr Rgba kClear{0, 0, 0, 0};

struct Image {
    int w = 0;
    int h = 0;
    std::vector<Rgba> px;

    Image() = default;
    Image(int width, int height, Rgba fill = kClear) : w(width), h(height), px(size_t(width) * height, fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba get(int x, int y) const { return inside(x, y) ? px[size_t(y) * w + x] : kClear; }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) px[size_t(y) * w + x] = c;
    }
    // Tiles repeat side by side on the map, so their texture wraps at the edges.
    void setWrapped(int x, int y, Rgba c) { set(((x % w) + w) % w, ((y % h) + h) % h, c); }
    Rgba getWrapped(int x, int y) const { return get(((x % w) + w) % w, ((y % h) + h) % h); }
};

// Source-over compositing of c onto the pixel.
void blendPixel(Image& img, int x, int y, Rgba c);
Rgba mix(Rgba a, Rgba b, float t);

void fillRect(Image& img, int x, int y, int w, int h, Rgba c);
void blendRect(Image& img, int x, int y, int w, int h, Rgba c);
// Pixel-centre test against the ellipse through (cx, cy) with radii rx, ry.
void fillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c);
void blendEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c);
bool inEllipse(int x, int y, float cx, float cy, float rx, float ry);
// Even-odd scanline fill of a closed polygon given as x0, y0, x1, y1, ...
void fillPolygon(Image& img, const std::vector<float>& xy, Rgba c);
void drawLine(Image& img, int x0, int y0, int x1, int y1, Rgba c);

// Draws src onto dst with its top left corner at (x, y), blending by src's alpha.
void blit(Image& dst, const Image& src, int x, int y);
// Copies a rectangle out of a picture.
Image crop(const Image& src, int x, int y, int w, int h);
Image mirrored(const Image& src);
Image scaled(const Image& src, int factor);  // nearest neighbour, for previews
// Gives every see-through pixel that touches an opaque one (4-neighbourhood) the colour c.
void outline(Image& img, Rgba c, bool diagonals = false);

bool savePng(const Image& img, const std::string& path);
