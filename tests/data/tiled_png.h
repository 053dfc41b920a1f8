// Test pictures made on the spot: a grid of solid tiles whose red channel is the tile number
// plus one (green 0x80 marks a tile pixel), so a drawn handle tells which tile it is.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/headless.h"
#include "platform/kit.h"

// Writes a PNG of across x down tiles of tileW x tileH, plus extraW / extraH stray white pixels
// on the right and bottom; blank: every pixel transparent black instead. False when it could not
// be written.
inline bool writeTiledPng(const std::string& path, int across, int down, int tileW, int tileH, int extraW = 0,
                          int extraH = 0, bool blank = false) {
    const int w = across * tileW + extraW;
    const int h = down * tileH + extraH;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    auto* pixels = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t colour = 0xFFFFFFFFu;
            if (x < across * tileW && y < down * tileH) {
                uint32_t tile = static_cast<uint32_t>((y / tileH) * across + x / tileW);
                colour = 0xFF000000u | ((tile + 1) << 16) | 0x8040u;
            }
            pixels[y * (s->pitch / 4) + x] = blank ? 0u : colour;
        }
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The first bytes of a PNG claiming width x height, and nothing after them: a file no decoder can
// read, so what is said of it comes from its header alone.
inline std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t size : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((size >> shift) & 0xFF);
    return bytes;
}

// The tile number a handle shows when drawn, -1 when it draws nothing. Needs the headless kit.
inline int tileShown(int handle) {
    gfx::clear();
    gfx::image(0, 0, handle, false);
    uint32_t p = headless::pixel(0, 0);
    if ((p & 0xFFFF) != 0x8040) return -1;
    return static_cast<int>((p >> 16) & 0xFF) - 1;
}
