// Minimap cells, 4 x 4, in the order of the map tiles. At four pixels a cell the map reads
// by colour: flat fields, dotted woods, peaked mountains, two waters of different blue, pale
// roads, and buildings as blocks in their owner's colour (grey when neutral), the
// headquarters marked with a gold centre and factories with a dark base.
#include "palette.h"
#include "sheets.h"
#include "sprite.h"

#include <vector>

namespace {

constexpr int S = 4;

Sprite building(char kind) {
    switch (kind) {
        case 'h': return {"1331", "3yy2", "3yy2", "1221"};
        case 'c': return {"4431", "4331", "3321", "1111"};
        default: return {"4343", "3333", "3232", "1111"};  // factory: saw-tooth roof, dark base
    }
}

Image cell(const Sprite& rows, const SpriteKey& key) {
    Image c(S, S);
    stamp(c, 0, 0, rows, key);
    return c;
}

}  // namespace

Image drawMinimapChips() {
    const SpriteKey ground{
        {'g', pal::leaf[3]}, {'G', pal::leaf[4]}, {'f', pal::leaf[1]}, {'F', pal::leaf[2]},
        {'w', pal::white},   {'r', pal::rock[1]}, {'R', pal::rock[3]}, {'s', pal::sea[2]},
        {'S', pal::sea[3]},  {'p', rgb(0xc6baa0)}, {'P', rgb(0xa89c82)}, {'v', pal::river[2]},
        {'V', pal::river[4]}, {'a', pal::stone[2]}, {'A', pal::stone[4]}, {'e', pal::earth[2]},
        {'E', pal::earth[4]}, {'d', pal::earth[3]},
    };
    std::vector<Image> cells = {
        cell({"gggg", "gggg", "gggg", "gggg"}, ground),
        cell({"fFfF", "Ffff", "fFfF", "ffFf"}, ground),
        cell({"gwgg", "gRrg", "RRrr", "Rrrr"}, ground),
        cell({"ssss", "sSss", "ssss", "sssS"}, ground),
        cell({"pppp", "pPpp", "pppP", "pppp"}, ground),
        cell({"vvvv", "vvVv", "vvvv", "Vvvv"}, ground),
    };
    // Headquarters, cities and factories, each neutral then side 0 then side 1.
    for (char kind : {'h', 'c', 'f'})
        for (int owner = 0; owner < 3; ++owner) {
            const pal::Ramp& r = pal::ownerRamp(owner);
            SpriteKey k{{'1', r[1]}, {'2', r[2]}, {'3', r[3]}, {'4', r[4]}, {'y', pal::gold[2]}};
            if (owner == 0) {
                // Neutral buildings are light grey so they stand apart from both sides.
                k.put('1', pal::stone[2]);
                k.put('2', pal::stone[4]);
                k.put('3', pal::stone[5]);
                k.put('4', pal::stone[6]);
            }
            cells.push_back(cell(building(kind), k));
        }
    cells.push_back(cell({"aEAe", "eaed", "Aeaa", "eaAe"}, ground));
    cells.push_back(cell({"dEdd", "dddE", "Eddd", "ddEd"}, ground));

    int down = (int(cells.size()) + kSheetAcross - 1) / kSheetAcross;
    Image sheet(kSheetAcross * S, down * S);
    for (size_t i = 0; i < cells.size(); ++i) blit(sheet, cells[i], int(i % kSheetAcross) * S, int(i / kSheetAcross) * S);
    return sheet;
}
