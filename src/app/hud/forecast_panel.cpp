/*
 * Builds the attack forecast panel from forecastCombat's result: the defender's row, then the
 * counter row for the attacker, each followed by a building-wear line when there is one. The
 * panel's height is summed from those parts before forecastPanelCorner places it, so the corner
 * can keep the whole panel on the 480-pixel screen.
 */
#include "app/hud/forecast_panel.h"
#include "rules/unit_at.h"
#include "platform/catalog.h"

#include <algorithm>
#include <cstdio>

#include "platform/kit.h"

namespace {

// The panel's top when the menu stands in its fixed column rather than beside a cell.
constexpr int kTop = 40;
constexpr int kRowHeight = 36;

constexpr int kWearLineHeight = 16;

// A unit's row: its picture, name and hit points, and under them the wear of the building it
// stands on when there is any. The height it took.
int drawRow(int x, int y, const std::string& label, const Unit& unit, const UnitTypeTable& unitTypes, const std::string& line,
            bool destroyed, const std::string& wear) {
    const gfx::Color white = gfx::color(255, 255, 255);
    gfx::image(x + 4, y, unit.image, true);
    // An out-of-range type shows no name rather than reading past the table.
    const std::string name =
        unit.type >= 0 && unit.type < static_cast<int>(unitTypes.size()) ? tr(unitTypes[static_cast<size_t>(unit.type)].name) : "";
    gfx::textf(x + 40, y, white, "%s %s", label.c_str(), name.c_str());
    gfx::text(x + 40, y + 16, line, destroyed ? gfx::color(255, 90, 70) : white);
    if (wear.empty()) return kRowHeight;
    // Under the picture, where the whole width of the panel is free.
    gfx::text(x + 4, y + 32, wear, gfx::color(255, 200, 120));
    return kRowHeight + kWearLineHeight;
}

}  // namespace

std::string forecastHitPoints(int hp, int loss) {
    char line[64];
    const int after = hp - loss;
    // Example: hp 7 and loss 9 give after -2, so the line reads 7→0 with the destroyed word; loss
    // 0 reads 7→7; loss 3 reads 7→4 (-3).
    if (after <= 0)
        std::snprintf(line, sizeof line, "%s", trFormat("%d→0 撃破", hp).c_str());
    else if (loss == 0)
        std::snprintf(line, sizeof line, "%s", trFormat("%d→%d 無傷", hp, hp).c_str());
    else
        std::snprintf(line, sizeof line, "%d→%d (-%d)", hp, after, loss);
    return line;
}

std::string forecastBuildingWear(const MapCell& before, const MapCell& after) {
    // Negative durability before the blow gives no line; a changed terrain afterwards is reported
    // as the building falling to 0.
    if (before.durability < 0) return "";
    if (after.terrain != before.terrain) return trFormat("建物 %d→0 破壊", before.durability);
    if (after.durability == before.durability) return "";
    return trFormat("建物 %d→%d", before.durability, after.durability);
}

std::array<int, 2> forecastPanelCorner(const MenuPlace& menu, int height) {
    // A menu at left 90 gets the panel 8 px to its right; any other fixed left gets it 8 px to its
    // left, both at kTop.
    if (!menu.besideCell) return {menu.left == 90 ? 90 + kMenuWidth + 8 : menu.left - 8 - kForecastWidth, kTop};
    int x = 0;
    // Menu right of the cell: the panel goes past the menu's right edge, but if its right edge
    // would pass x 640 it moves to the left of the cell, one tile clear.
    if (menu.left > menu.cellLeft) {
        x = menu.left + kMenuWidth + 8;
        if (x + kForecastWidth > 640) x = menu.cellLeft - kTile - kForecastWidth;
    } else {
        // Menu left of the cell: the panel goes to the menu's left, or, if that runs below x 0,
        // two tiles right of the cell's left edge.
        x = menu.left - 8 - kForecastWidth;
        if (x < 0) x = menu.cellLeft + 2 * kTile;
    }
    // The top follows the menu, clamped so the panel's bottom stays within 480; a panel taller
    // than the screen is pinned at 0.
    return {x, std::clamp(menu.top, 0, std::max(0, 480 - height))};
}

void drawForecastPanel(const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                       const TerrainTable& terrainTypes, Cell from, Cell to, int rank, int count, const MenuPlace& menu) {
    const Unit* attacker = unitOn(units, from);
    const Unit* defender = unitOn(units, to);
    if (!attacker || !defender) return;
    const CombatForecast f = forecastCombat(units, map, unitTypes, terrainTypes, from[0], from[1], to[0], to[1]);
    // The defender's ground takes the attacker's blow, the attacker's the counter.
    const MapCell& defenderGround = map[static_cast<size_t>(to[1])][static_cast<size_t>(to[0])];
    const MapCell& attackerGround = map[static_cast<size_t>(from[1])][static_cast<size_t>(from[0])];
    const std::string defenderWear = f.defenderOnMap ? forecastBuildingWear(defenderGround, f.defenderCell) : "";
    const std::string attackerWear = f.attackerOnMap ? forecastBuildingWear(attackerGround, f.attackerCell) : "";
    // A 20 px title strip plus two rows, plus 16 px for each wear line present; this must agree
    // with what drawRow returns.
    const int height = 20 + 2 * kRowHeight + (defenderWear.empty() ? 0 : kWearLineHeight) +
                       (attackerWear.empty() ? 0 : kWearLineHeight);
    const auto [x, panelTop] = forecastPanelCorner(menu, height);
    // The texts keep the same 4 px from the right edge as from the left.
    const gfx::TextBox box(x, panelTop, x + kForecastWidth - 4, panelTop + height);
    gfx::setBlend(1, 176);
    gfx::rect(x, panelTop, x + kForecastWidth, panelTop + height, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::rect(x, panelTop, x + kForecastWidth, panelTop + 18, gfx::color(150, 40, 30), true);
    if (count > 1)
        gfx::text(x + 4, panelTop + 1, trFormat("攻撃の予測 %d/%d", rank, count), gfx::color(255, 255, 255));
    else
        gfx::text(x + 4, panelTop + 1, tr("攻撃の予測"), gfx::color(255, 255, 255));

    // The second row starts below the first row's actual height, which grows when the defender's
    // ground takes wear.
    const int firstRow = drawRow(x, panelTop + 20, tr("相手"), *defender, unitTypes,
                                 forecastHitPoints(defender->hp, f.defenderLoss), defender->hp - f.defenderLoss <= 0,
                                 defenderWear);
    // A unit without a shot left cannot answer; one that can answers even as it is destroyed.
    const std::string counter =
        f.defenderAttack == 0 ? tr("反撃なし") : forecastHitPoints(attacker->hp, f.attackerLoss);
    drawRow(x, panelTop + 20 + firstRow, tr("反撃"), *attacker, unitTypes, counter, attacker->hp - f.attackerLoss <= 0,
            attackerWear);
}
