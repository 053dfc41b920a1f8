/*
 * Draws the match summary inside the victory panel. A heading gives the day count, then the two
 * names in the columns at kSideX. Four rows follow, for units bought, units lost, buildings held
 * and funds earned, with a value per side. Bought, lost and earned come from the tally; buildings
 * held is counted from the map at draw time.
 */
#include "app/hud/victory_summary.h"
#include "platform/catalog.h"

#include <string>

#include "platform/kit.h"

namespace {

// Below the winner's line and the prompt, inside the panel.
constexpr int kLabelX = 24;
// The x offsets, inside the panel, of the side 0 and side 1 columns.
constexpr int kSideX[2] = {96, 224};
// The vertical step between summary rows.
constexpr int kLine = 20;

}  // namespace

int buildingsHeld(const GameMap& map, const TerrainTable& terrainTypes, int side) {
    int held = 0;
    // Every cell is scanned; a terrain index outside the table is never counted.
    for (const auto& row : map)
        for (const MapCell& cell : row)
            if (cell.terrain >= 0 && cell.terrain < static_cast<int>(terrainTypes.size()) &&
                terrainTypes[static_cast<size_t>(cell.terrain)].owner == side + 1)
                ++held;
    return held;
}

void drawVictorySummary(const MatchTally& tally, const Players& players, const GameMap& map,
                        const TerrainTable& terrainTypes, int x, int y) {
    const gfx::Color white = gfx::color(255, 255, 255);
    const gfx::Color grey = gfx::color(200, 200, 200);
    const int top = y + kVictorySummaryTop;
    gfx::text(x + kLabelX, top, trFormat("%d日間の戦い", tally.day), white);
    const gfx::Color sideColour[2] = {gfx::color(255, 120, 100), gfx::color(120, 160, 255)};
    for (int side = 0; side < 2; ++side)
        gfx::text(x + kSideX[side], top + kLine, sys::clippedText(players[static_cast<size_t>(side)].name, 14),
                  sideColour[side]);
    // Kept untranslated here and passed through tr when drawn.
    const char* labels[4] = {trLater("生産"), trLater("損失"), trLater("拠点"), trLater("収入")};
    for (int line = 0; line < 4; ++line) {
        // Rows start two steps below the heading, so row 0 is at top + 40 and row 3 at top + 100.
        const int lineY = top + 2 * kLine + kLine * line;
        gfx::text(x + kLabelX, lineY, tr(labels[line]), grey);
        for (int side = 0; side < 2; ++side) {
            const size_t s = static_cast<size_t>(side);
            // Row 2 is counted from the map on every call, while the other rows read the per-side
            // tally.
            const int value = line == 0   ? tally.bought[s]
                              : line == 1 ? tally.lost[s]
                              : line == 2 ? buildingsHeld(map, terrainTypes, side)
                                          : tally.earned[s];
            // The value is right-aligned in a field of ten characters.
            gfx::textf(x + kSideX[side], lineY, white, "%10d", value);
        }
    }
}
