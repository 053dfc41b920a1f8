// Hand-placed pixel art: a sprite is a list of text rows, one character per pixel, and a key
// maps each character to a colour. '.' is always see-through. Keys are small, so the same
// sprite can be stamped in side 0's and side 1's colours by swapping the key's side ramp.
#pragma once

#include "image.h"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct SpriteKey {
    std::array<Rgba, 128> colour{};
    std::array<bool, 128> used{};

    SpriteKey() = default;
    SpriteKey(std::initializer_list<std::pair<char, Rgba>> entries) {
        for (auto& e : entries) put(e.first, e.second);
    }
    void put(char c, Rgba v) {
        colour[size_t(c) & 127] = v;
        used[size_t(c) & 127] = true;
    }
};

using Sprite = std::vector<std::string>;

// Draws the sprite with its top left corner at (x, y). Unknown characters are a fault of the
// sprite, so they are drawn in magenta to be seen at once in the preview.
void stamp(Image& img, int x, int y, const Sprite& rows, const SpriteKey& key);
