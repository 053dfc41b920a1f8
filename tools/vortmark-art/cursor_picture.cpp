// The map cursor: four corner brackets around the cell, white with a yellow inner edge and an
// ink outline, so it stands out on snow and sand as well as on grass and water.
#include "palette.h"
#include "sheets.h"

Image drawCursor() {
    constexpr int T = kMapTile;
    constexpr int arm = 10;
    Image quarter(T / 2, T / 2);
    // One corner (top left); the other three are mirror images of it.
    for (int i = 1; i < arm; ++i) {
        quarter.set(i, 1, pal::white);
        quarter.set(1, i, pal::white);
        quarter.set(i, 2, pal::gold[2]);
        quarter.set(2, i, pal::gold[2]);
    }
    quarter.set(2, 2, pal::gold[3]);
    outline(quarter, pal::ink, true);
    Image c(T, T);
    for (int y = 0; y < T / 2; ++y)
        for (int x = 0; x < T / 2; ++x) {
            Rgba p = quarter.get(x, y);
            c.set(x, y, p);
            c.set(T - 1 - x, y, p);
            c.set(x, T - 1 - y, p);
            c.set(T - 1 - x, T - 1 - y, p);
        }
    return c;
}
