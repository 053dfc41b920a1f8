/*
 * Blends each character's key colour into the picture at its offset from (x, y), skipping '.' and
 * spaces and using magenta where the key lacks that character.
 */
#include "sprite.h"

void stamp(Image& img, int x, int y, const Sprite& rows, const SpriteKey& key) {
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i) {
            char c = rows[j][i];
            if (c == '.' || c == ' ') continue;
            size_t k = size_t(c) & 127;
            blendPixel(img, x + int(i), y + int(j), key.used[k] ? key.colour[k] : rgb(0xff00ff));
        }
}
