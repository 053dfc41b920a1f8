/*
 * Runs the random map screen, one frame per call: the player moves among three map sizes and a
 * save line, Right draws a new seed, and the map for the current seed and size is drawn with its
 * facts and its seed. runRandomMap gets a seed when it holds none, makes the grid again only when
 * the seed or size differs from the ones it was made with, draws, and then reads Cancel and
 * Decide. It returns 50 to stay on the screen, and also on Cancel, where it clears active. It
 * returns 60 once the match map has been built from the grid.
 */
#include "app/random_map.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "app/front_end.h"
#include "app/map_saving.h"
#include "app/map_select.h"
#include "config/input.h"
#include "data/map_file.h"
#include "data/map_generator.h"
#include "data/sounds.h"

namespace {

// Row 0 sits at y 40 and each later row 20 pixels lower, so row 2 is at y 80.
int rowY(int row) { return 40 + 20 * row; }

void drawChoice(const RandomMapState& state, const TerrainTable& terrainTypes) {
    gfx::text(0, 0, "ランダムマップ: 大きさを選んでください", white(), black());
    for (int i = 0; i < 3; ++i) gfx::text(20, rowY(i), kRandomMapSizes[i].label, white(), black());
    gfx::text(20, rowY(kRandomSaveItem), "保存", white(), black());
    drawHighlight(20, rowY(state.item), 200, rowY(state.item) + 16);
    drawPreview(state.grid, terrainTypes);
    drawMapFacts(state.grid, terrainTypes);
    // Under the size and the counts: the seed, so the same map can be made again.
    char seed[40];
    std::snprintf(seed, sizeof seed, "シード %llu", static_cast<unsigned long long>(state.seed));
    const int height = static_cast<int>(state.grid.size());
    // The seed is right-aligned at x 638 at 8 pixels per CP932 byte, 36 pixels below the smaller
    // of 4 × height + 8 and 440. A 50-row grid puts it at 208 + 36 = 244.
    gfx::text(638 - 8 * sys::cp932Length(seed), std::min(4 * height + 8, 440) + 36, seed, white(), black());
    if (!state.status.empty()) gfx::text(20, rowY(6), state.status, white(), black());
    gfx::text(20, 420, "決定: このマップで遊ぶ  →: 別のマップ", white(), black());
    gfx::text(20, 440, "キャンセル: マップの一覧に戻る", white(), black());
}

}  // namespace

uint64_t freshMapSeed() {
    std::random_device device;
    // The first draw is shifted 16 bits and XORed with the second (<< binds tighter than ^). The
    // modulo gives 0 to 999999998, and the 1 added makes the seed 1 to 999999999. It is never 0,
    // which runRandomMap reads as "no seed yet".
    return 1 + (static_cast<uint64_t>(device()) << 16 ^ device()) % 999999999ULL;
}

// size indexes kRandomMapSizes unchecked; runRandomMap only stores a menu item other than the save
// line in it.
Grid randomMapFor(uint64_t seed, int size) {
    const RandomMapSize& s = kRandomMapSizes[size];
    return generateSeededMap(seed, s.width, s.height);
}

int runRandomMap(RandomMapState& state, int& backdrop, GameMap& map, const TerrainTable& terrainTypes,
                 PlayerInput& input, int now, int& lastStep, bool& saved) {
    // saved tells the caller only about a save made in this frame.
    saved = false;
    if (state.seed == 0) state.seed = freshMapSeed();
    const int lines = kRandomSaveItem + 1;
    for (const auto& [action, step] : {std::pair{Up, -1}, std::pair{Down, 1}}) {
        if (!frontEndStep(input, action, now, lastStep)) continue;
        // Adding lines before the modulo keeps the result non-negative: Up from item 0 gives lines
        // - 1, the save line.
        state.item = (state.item + step + lines) % lines;
        // On the save line the last size chosen is kept, so the grid shown does not change.
        if (state.item != kRandomSaveItem) state.size = state.item;
        lastStep = now;
        playSound(Sound::MenuStep);
    }
    if (isPressed(input, Right)) {
        state.seed = freshMapSeed();
        state.status.clear();
        playSound(Sound::MenuStep);
    }
    // Making the map again only on a change keeps the same grid from frame to frame while the
    // player only moves the cursor.
    if (state.gridSeed != state.seed || state.gridSize != state.size) {
        state.grid = randomMapFor(state.seed, state.size);
        state.gridSeed = state.seed;
        state.gridSize = state.size;
    }

    // Drawing comes before Decide is handled, so the name prompt and entry below appear over this
    // frame's screen.
    drawScreenBackdrop(backdrop);
    drawChoice(state, terrainTypes);

    if (isPressed(input, Cancel)) {
        playSound(Sound::Cancel);
        state.active = false;
        state.status.clear();
        return 50;
    }
    if (!isPressed(input, Decide)) return 50;
    playSound(Sound::Decide);
    if (state.item == kRandomSaveItem) {
        gfx::text(20, rowY(5), "マップの名前(半角英数字と _ - 、32文字まで):", white(), black());
        const std::string name = saveMapAs(state.grid, 20, rowY(6), "ランダムマップ");
        // Input is reset after the name entry returns, so keys used while typing are not read by
        // the next frame.
        resetInput(input);
        // An empty name counts as no save: the status and saved stay as they were.
        if (!name.empty()) {
            state.status = "mapdata/" + name + ".vmk に保存しました";
            saved = true;
            playSound(Sound::Save);
        }
        return 50;
    }
    // Every match starts from an empty map.
    GameMap().swap(map);
    // The match map is built from the grid on screen, the one the shown seed and size made.
    buildMapFromGrid(terrainTypes, state.grid, map);
    state.active = false;
    state.status.clear();
    // The next visit draws a new map.
    state.seed = 0;
    return 60;
}
