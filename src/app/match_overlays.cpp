#include "app/match_overlays.h"

#include "app/cell_info_panel.h"
#include "app/status_strip.h"
#include "app/victory_screen.h"
#include "config/input.h"
#include "match/unit_commands.h"
#include "app/forecast_panel.h"
#include "app/victory_summary.h"

namespace {

// While 攻撃 is highlighted the panel shows the first target (where the choice starts); while
// choosing, the current one.
void drawForecastIfAttacking(const Game& game, const Player& p, int cursorColumn) {
    const TurnScratch& s = game.scratch;
    if (p.selIndex < 0 || p.selIndex >= static_cast<int>(game.units[static_cast<size_t>(p.selSide)].size())) return;
    const Unit& attacker = game.units[static_cast<size_t>(p.selSide)][static_cast<size_t>(p.selIndex)];
    std::vector<Cell> targets;
    int index = 0;
    if (p.mode == CommandMenu && s.menuItems != 0 && chosenItem(s.menuItems, s.menuSelection) == AttackItem) {
        targets = attackTargets(game.units, p.selSide, attacker);
    } else if (p.mode == TargetSelect && !s.targets.empty()) {
        targets = s.targets;
        index = s.targetIndex;
    }
    if (index < 0 || index >= static_cast<int>(targets.size())) return;
    drawForecastPanel(game.units, game.map, game.unitTypes, game.terrainTypes, {attacker.x, attacker.y},
                      targets[static_cast<size_t>(index)], index + 1, static_cast<int>(targets.size()), cursorColumn);
}

}  // namespace

bool anyActionPressed(const PlayerInput& input) {
    PlayerInput look = input;
    sampleInput(look);
    for (int action = 0; action < kActionCount; ++action)
        if (isPressed(look, action)) return true;
    return in::mouse().pressed != 0;
}

void drawMatchOverlays(Game& game, Cell view, int now) {
    const Player& p = game.players[static_cast<size_t>(game.currentSide)];
    const int cursorColumn = p.cursorX - view[0];
    // A person looking over the map, choosing a destination or a target sees what stands on the cell.
    if (p.type == Human && (p.mode == Browse || p.mode == UnitSelected || p.mode == TargetSelect))
        drawCellInfoPanel(p, game.units, game.map, game.unitTypes, game.terrainTypes, view[0]);
    if (p.mode == Victory) {
        drawVictoryScreen(p.name);
        drawVictorySummary(game.tally, game.players, game.map, game.terrainTypes);
    } else if (p.mode != Battle && p.type == Human) {
        // The production list shows the funds itself, where the strip would lie over them.
        if (p.mode != Production) drawStatusStrip(game.players, game.currentSide, game.tally.day, cursorColumn);
        drawForecastIfAttacking(game, p, cursorColumn);
    }
    // The battle fills the screen; what happened around it is told after it.
    if (p.mode == Battle) return;
    drawNotices(game.notices, now);
    drawTurnBanner(game.banner, now, game.tally.day, p.name, game.currentSide);
}
