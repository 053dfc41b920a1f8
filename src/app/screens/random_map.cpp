/*
 * Offers a random map inside the map list scene: first a choice among three sizes, then a choice
 * to play or save the map made from the current seed. runRandomMap runs each frame with the
 * scene's input and timing; it rebuilds the grid only when the seed or size changes, and
 * drawChoice draws that grid's preview. The whole state lives in RandomMapState, and the scene
 * stays MapSelect until a map is built for player setup.
 */
#include "app/screens/random_map.h"
#include "platform/catalog.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "app/screens/front_end.h"
#include "app/editor/map_saving.h"
#include "app/screens/map_select.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/map_file.h"
#include "data/map_generator.h"
#include "data/sounds.h"

namespace {

int rowY(int row) { return 40 + 20 * row; }

constexpr const char* kAnotherMap = trLater("→: 別のマップ");

void drawChoice(const RandomMapState& state, const TerrainTable& terrainTypes) {
    if (!state.sizeChosen) {
        gfx::text(0, 0, tr("ランダムマップ: 大きさを選んでください"), white(), black());
        for (int i = 0; i < 3; ++i) {
            const gfx::TextBox box(20, rowY(i), 200, rowY(i) + 16);
            gfx::text(20, rowY(i), tr(kRandomMapSizes[i].label), white(), black());
        }
        drawHighlight(20, rowY(state.size), 200, rowY(state.size) + 16);
    } else {
        gfx::text(0, 0, tr("ランダムマップ ") + tr(kRandomMapSizes[state.size].label), white(), black());
        for (int line : {static_cast<int>(PlayRandomMapLine), static_cast<int>(SaveRandomMapLine)}) {
            const gfx::TextBox box(20, rowY(line), 200, rowY(line) + 16);
            gfx::text(20, rowY(line), line == PlayRandomMapLine ? tr("このマップで遊ぶ") : tr("保存"), white(), black());
        }
        drawHighlight(20, rowY(state.line), 200, rowY(state.line) + 16);
        // A button as well as a key: framed, so it reads as something to click.
        const int right = 20 + 8 * sys::cp932Length(tr(kAnotherMap));
        gfx::rect(16, 418, right + 4, 438, gfx::color(200, 200, 200), false);
        gfx::text(20, 420, tr(kAnotherMap), white(), black());
    }
    drawPreview(state.grid, terrainTypes);
    drawMapFacts(state.grid, terrainTypes);
    // Under the size and the counts: the seed, so the same map can be made again.
    char seed[40];
    std::snprintf(seed, sizeof seed, "%s", trFormat("シード %llu", static_cast<unsigned long long>(state.seed)).c_str());
    const int height = static_cast<int>(state.grid.size());
    // The seed is right-aligned at the screen edge, 36 pixels below the minimap's bottom (4 pixels
    // a row plus 8). The bottom is capped at 440, so a 120-row map puts the seed at 476.
    gfx::text(638 - 8 * sys::cp932Length(seed), std::min(4 * height + 8, 440) + 36, seed, white(), black());
    if (!state.status.empty()) gfx::text(20, rowY(4), state.status, white(), black());
    gfx::text(20, 440, state.sizeChosen ? tr("キャンセル: 大きさを選び直す") : tr("キャンセル: マップの一覧に戻る"), white(),
              black());
}

}  // namespace

uint64_t freshMapSeed() {
    std::random_device device;
    // The result is always between 1 and 999999999 and never 0, because runRandomMap treats a seed
    // of 0 as not drawn yet.
    return 1 + (static_cast<uint64_t>(device()) << 16 ^ device()) % 999999999ULL;
}

Grid randomMapFor(uint64_t seed, int size) {
    // size indexes kRandomMapSizes directly, so it must be one of the three entries drawn on the
    // size list.
    const RandomMapSize& s = kRandomMapSizes[size];
    return generateSeededMap(seed, s.width, s.height);
}

Scene runRandomMap(RandomMapState& state, int& backdrop, GameMap& map, const TerrainTable& terrainTypes,
                 PlayerInput& input, int now, int& lastStep, bool& saved) {
    saved = false;
    if (state.seed == 0) state.seed = freshMapSeed();
    // item refers to whichever choice is on screen, so the stepping and pointing below move the
    // size or the line without separate code for each.
    int& item = state.sizeChosen ? state.line : state.size;
    const int lines = state.sizeChosen ? 2 : 3;
    for (const auto& [action, step] : {std::pair{Up, -1}, std::pair{Down, 1}}) {
        if (!frontEndStep(input, action, now, lastStep)) continue;
        // Adding lines keeps the value non-negative when stepping up: with item 0 and 3 lines, (0
        // - 1 + 3) % 3 gives 2.
        item = (item + step + lines) % lines;
        lastStep = now;
        playSound(Sound::MenuStep);
    }
    const in::Mouse mouse = in::mouse();
    const MenuPointing pointing = pointAtMenu(mouse, {20, rowY(0), 200, 20, lines}, item);
    if (pointing.stepped) playSound(Sound::MenuStep);
    // "→: 別のマップ" under the lines answers a click as Right does.
    const bool another =
        state.sizeChosen && leftClickedIn(mouse, 16, 418, 24 + 8 * sys::cp932Length(tr(kAnotherMap)), 438);
    if (isPressed(input, Right) || another) {
        state.seed = freshMapSeed();
        state.status.clear();
        playSound(Sound::MenuStep);
    }
    // Generation runs only on a new seed or size, not on every frame. Because gridSeed starts
    // apart from a freshly drawn seed, the first frame builds the grid.
    if (state.gridSeed != state.seed || state.gridSize != state.size) {
        state.grid = randomMapFor(state.seed, state.size);
        state.gridSeed = state.seed;
        state.gridSize = state.size;
    }

    drawScreenBackdrop(backdrop);
    drawChoice(state, terrainTypes);

    if (isPressed(input, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        state.status.clear();
        // Cancel backs out one stage: from the lines to the sizes, and from the sizes out of the
        // random map altogether.
        if (state.sizeChosen)
            state.sizeChosen = false;
        else
            state.active = false;
        return Scene::MapSelect;
    }
    if (!isPressed(input, Decide) && !pointing.decide) return Scene::MapSelect;
    playSound(Sound::Decide);
    if (!state.sizeChosen) {
        state.sizeChosen = true;
        state.line = PlayRandomMapLine;
        return Scene::MapSelect;
    }
    if (state.line == SaveRandomMapLine) {
        gfx::text(20, rowY(3), tr("マップの名前(半角英数字と _ - 、32文字まで):"), white(), black());
        const std::string name = saveMapAs(state.grid, 20, rowY(4), tr("ランダムマップ"));
        // The Return or Esc that ended the name input may still be down; without the reset it
        // would act again on this screen.
        resetInput(input);
        if (!name.empty()) {
            state.status = trFormat("mapdata/%s.vmk に保存しました", name.c_str());
            // saved is cleared at the start of every frame, so it is true only on the frame the
            // file was written.
            saved = true;
            playSound(Sound::Save);
        }
        return Scene::MapSelect;
    }
    buildMapFromGrid(terrainTypes, state.grid, map);
    // The next visit starts again from the sizes, with a new map.
    state = RandomMapState{};
    return Scene::PlayerSetup;
}
