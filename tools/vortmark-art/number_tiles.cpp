// The hit point numbers of the battle display, 0 to 10. A chunky digit face of 2 px strokes,
// doubled, filled white to gold from the top and ringed twice in ink, so it reads over the
// dark veil and over any backdrop.
#include "palette.h"
#include "sheets.h"
#include "sprite.h"

#include <string>
#include <vector>

namespace {

// Each tile is 30 px square; the widest number, 10, is 24 by 22 px once doubled, which leaves a
// margin of 3 px at the sides and 4 px above and below for the ink rings.
constexpr int S = 30;
constexpr int kScale = 2;

// Digit faces are indexed by the digit's value, 11 rows each, all 7 columns wide except the 1,
// which is 4.
const std::vector<Sprite> kDigits = {
    {".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."},
    {"..##", ".###", "####", "..##", "..##", "..##", "..##", "..##", "..##", "..##", "..##"},
    {".#####.", "#######", "##...##", ".....##", "....###", "...###.", "..###..", ".###...", "###....", "#######", "#######"},
    {".#####.", "#######", "##...##", ".....##", "..####.", "..####.", ".....##", ".....##", "##...##", "#######", ".#####."},
    {"....###", "...####", "..##.##", ".##..##", "##...##", "##...##", "#######", "#######", ".....##", ".....##", ".....##"},
    {"#######", "#######", "##.....", "##.....", "######.", "#######", ".....##", ".....##", "##...##", "#######", ".#####."},
    {".#####.", "#######", "##...##", "##.....", "######.", "#######", "##...##", "##...##", "##...##", "#######", ".#####."},
    {"#######", "#######", "##...##", "....##.", "....##.", "...##..", "...##..", "..##...", "..##...", "..##...", "..##..."},
    {".#####.", "#######", "##...##", "##...##", ".#####.", ".#####.", "##...##", "##...##", "##...##", "#######", ".#####."},
    {".#####.", "#######", "##...##", "##...##", "##...##", "#######", ".######", ".....##", "##...##", "#######", ".#####."},
};

Image numberTile(int n) {
    std::string text = std::to_string(n);
    std::vector<const Sprite*> glyphs;
    int width = 0;
    for (char c : text) {
        // std::to_string of 0 to 10 yields only the characters '0' to '9', so c - '0' always stays
        // inside kDigits.
        glyphs.push_back(&kDigits[size_t(c - '0')]);
        width += int(glyphs.back()->front().size()) * kScale;
    }
    // There is one doubled column of gap between digits: for 10 that is 8 + 2 + 14 = 24 px.
    width += (int(text.size()) - 1) * kScale;
    const int height = 11 * kScale;
    Image face(S, S);
    int x = (S - width) / 2, y = (S - height) / 2;
    for (const Sprite* g : glyphs) {
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < int(g->front().size()) * kScale; ++i) {
                if ((*g)[size_t(j / kScale)][size_t(i / kScale)] != '#') continue;
                // Colour goes by the doubled row: 0 to 7 white, 8 to 14 gold[3], 15 to 21 gold[2],
                // so the last change falls inside source row 7.
                Rgba c = j < 8 ? pal::white : j < 15 ? pal::gold[3] : pal::gold[2];
                face.set(x + i, y + j, c);
            }
        x += int(g->front().size()) * kScale + kScale;
    }
    outline(face, pal::ink, true);
    outline(face, pal::ink, true);
    return face;
}

}  // namespace

Image drawNumberTiles() {
    // The sheet is one row of 11 tiles with tile n at x = 30n, so a hit point value is also its
    // tile index.
    Image sheet(S * 11, S);
    for (int n = 0; n <= 10; ++n) blit(sheet, numberTile(n), n * S, 0);
    return sheet;
}
