/*
 * Draws the end-of-match tally under the winner's lines: a half-transparent black box, the number
 * of days, both side names in their colours, then three rows per side. The first two rows read the
 * bought and lost counts from MatchTally; the third is counted from the map on each call by
 * buildingsHeld.
 */
#include "app/victory_summary.h"

#include <string>

#include "platform/kit.h"

namespace {

// Below the winner's line (y 230) and the prompt (y 250).
constexpr int kTop = 290;
constexpr int kLabelX = 200;
constexpr int kSideX[2] = {312, 408};

}  // namespace

// Counts cells whose terrain type's owner is side + 1: side 0 counts owner 1, side 1 owner 2. A
// terrain index outside the table is skipped.
int buildingsHeld(const GameMap& map, const TerrainTable& terrainTypes, int side) {
    int held = 0;
    for (const auto& row : map)
        for (const MapCell& cell : row)
            if (cell.terrain >= 0 && cell.terrain < static_cast<int>(terrainTypes.size()) &&
                terrainTypes[static_cast<size_t>(cell.terrain)].owner == side + 1)
                ++held;
    return held;
}

void drawVictorySummary(const MatchTally& tally, const Players& players, const GameMap& map,
                        const TerrainTable& terrainTypes) {
    const gfx::Color white = gfx::color(255, 255, 255);
    const gfx::Color grey = gfx::color(200, 200, 200);
    gfx::setBlend(1, 128);
    // The box spans the label column to 96 past the second side column, and five 20-pixel lines
    // from y 290 with margins.
    gfx::rect(kLabelX - 16, kTop - 8, kSideX[1] + 96, kTop + 5 * 20 + 4, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::text(kLabelX, kTop, std::to_string(tally.day) + "日間の戦い", white);
    const gfx::Color sideColour[2] = {gfx::color(255, 120, 100), gfx::color(120, 160, 255)};
    for (int side = 0; side < 2; ++side)
        gfx::text(kSideX[side], kTop + 20, sys::clippedText(players[static_cast<size_t>(side)].name, 11),
                  sideColour[side]);
    const char* labels[3] = {"生産", "損失", "拠点"};
    for (int line = 0; line < 3; ++line) {
        const int y = kTop + 40 + 20 * line;
        gfx::text(kLabelX, y, labels[line], grey);
        for (int side = 0; side < 2; ++side) {
            // Row 2 rescans the whole map for each side on every frame; %5d right-aligns values in
            // five characters.
            const int value = line == 0   ? tally.bought[static_cast<size_t>(side)]
                              : line == 1 ? tally.lost[static_cast<size_t>(side)]
                                          : buildingsHeld(map, terrainTypes, side);
            gfx::textf(kSideX[side], y, white, "%5d", value);
        }
    }
}
