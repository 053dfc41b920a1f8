/*
 * Implements the drawing primitives declared in image.h. Every pixel write goes through Image::set
 * or blendPixel, so anything falling outside the picture is silently dropped. Fills test pixel
 * centres (x + 0.5, y + 0.5) against the shape. blit composites through blendPixel, and savePng
 * hands the finished pixels to SDL_image.
 */
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Straight-alpha source-over. A fully opaque source, or a fully clear destination, is simply
// copied in. Otherwise the output alpha is oa = sa + da(1 - sa), and each channel is the
// alpha-weighted sum divided by oa. Since sa > 0 here, oa is never zero.
void blendPixel(Image& img, int x, int y, Rgba c) {
    if (!img.inside(x, y) || c.a == 0) return;
    Rgba& d = img.px[size_t(y) * img.w + x];
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    float sa = c.a / 255.f, da = d.a / 255.f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t t) { return uint8_t(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(oa * 255))};
}

// Each channel is p + (q - p)t, rounded. For example, t = 0.5 between 0 and 255 gives 127.5, and
// lround makes that 128.
Rgba mix(Rgba a, Rgba b, float t) {
    auto ch = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return Rgba{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

void fillRect(Image& img, int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) img.set(i, j, c);
}

void blendRect(Image& img, int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blendPixel(img, i, j, c);
}

bool inEllipse(int x, int y, float cx, float cy, float rx, float ry) {
    float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// The scanned box runs from floor to ceil of the extents, so no edge pixel whose centre lies
// inside is missed.
void fillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x)
            if (inEllipse(x, y, cx, cy, rx, ry)) img.set(x, y, c);
}

void blendEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x)
            if (inEllipse(x, y, cx, cy, rx, ry)) blendPixel(img, x, y, c);
}

// A scanline counts an edge only when it lies in [y0, y1) or [y1, y0). A vertex exactly on the
// line is therefore counted once, and horizontal edges are never counted. Sorted crossings are
// then filled in pairs, covering pixels whose centre lies in [xs[k], xs[k+1]). For example,
// crossings at 2.0 and 5.0 fill x = 2, 3 and 4.
void fillPolygon(Image& img, const std::vector<float>& xy, Rgba c) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
        float sy = y + 0.5f;
        std::vector<float> xs;
        for (size_t i = 0; i < n; ++i) {
            float x0 = xy[2 * i], y0 = xy[2 * i + 1];
            float x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) / (y1 - y0) * (x1 - x0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = int(std::ceil(xs[k] - 0.5f)); x + 0.5f < xs[k + 1]; ++x) img.set(x, y, c);
    }
}

// Integer Bresenham with one shared error term. It works in every octant and draws both endpoints.
void drawLine(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        img.set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void blit(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) blendPixel(dst, x + i, y + j, src.get(i, j));
}

// Any part of the rectangle outside src comes back clear.
Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.set(i, j, src.get(x + i, y + j));
    return out;
}

Image mirrored(const Image& src) {
    Image out(src.w, src.h);
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) out.set(src.w - 1 - i, j, src.get(i, j));
    return out;
}

// f must be at least 1, because each output pixel reads src at (i / f, j / f).
Image scaled(const Image& src, int f) {
    Image out(src.w * f, src.h * f);
    for (int j = 0; j < out.h; ++j)
        for (int i = 0; i < out.w; ++i) out.set(i, j, src.get(i / f, j / f));
    return out;
}

// Neighbours are read from a copy, so outline pixels set in this pass do not spread the outline
// further. Only fully clear pixels change, and a neighbour counts as filled when its alpha is
// above 128.
void outline(Image& img, Rgba c, bool diagonals) {
    Image src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (src.get(x, y).a != 0) continue;
            bool touch = src.get(x - 1, y).a > 128 || src.get(x + 1, y).a > 128 || src.get(x, y - 1).a > 128 ||
                         src.get(x, y + 1).a > 128;
            if (diagonals)
                touch = touch || src.get(x - 1, y - 1).a > 128 || src.get(x + 1, y - 1).a > 128 ||
                        src.get(x - 1, y + 1).a > 128 || src.get(x + 1, y + 1).a > 128;
            if (touch) img.set(x, y, c);
        }
}

bool savePng(const Image& img, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    // Rows are copied one at a time because the surface pitch may be wider than w * 4.
    // SDL_PIXELFORMAT_RGBA32 stores bytes in the same r, g, b, a order as Rgba.
    for (int y = 0; y < img.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, &img.px[size_t(y) * img.w],
                    size_t(img.w) * 4);
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}
