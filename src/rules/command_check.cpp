/*
 * Decides whether a command may be carried out and answers "" or the refusal shown to the player.
 * commandRefusal picks the check by the command's kind. A move is checked in two stages: first its
 * route from the unit's current cell, then its action on a copy of the unit lists in which the
 * unit stands at the route's end. Nothing here changes the match, and the helpers bound every
 * index into the map, the unit lists and the tables, so a malformed command is refused rather than
 * read out of range.
 */
#include "rules/command_check.h"

#include "rules/unit_at.h"

#include "rules/buildings.h"

namespace {

// Every cellAt read below is guarded by this test on both coordinates.
bool onMap(const GameMap& map, Cell c) { return c[0] >= 0 && c[1] >= 0 && c[1] < mapHeight(map) && c[0] < mapWidth(map); }

// Only sides 0 and 1 exist, and the unit index must lie within that side's list.
bool unitNamed(const Position& p, int side, int unit) {
    return side >= 0 && side < 2 && unit >= 0 && unit < static_cast<int>(p.units[static_cast<size_t>(side)].size());
}

// Null when the cell is off the map or its terrain index is outside the table; callers treat both
// cases as having no terrain.
const TerrainType* rowAt(const Position& p, Cell c) {
    if (!onMap(p.map, c)) return nullptr;
    const int row = cellAt(p.map, c[0], c[1]).terrain;
    if (row < 0 || row >= static_cast<int>(p.terrainTypes.size())) return nullptr;
    return &p.terrainTypes[static_cast<size_t>(row)];
}

// The text states the shortfall: a price of 300 against funds of 180 reports 120.
std::string fundsShort(int price, int funds) { return "資金が足りません（不足 " + std::to_string(price - funds) + "）"; }

}  // namespace

std::string routeRefusal(const Position& p, const Command& c, const Allowance& allowance) {
    if (c.side != p.sideToMove) return "手番ではありません";
    if (!unitNamed(p, c.side, c.unit)) return "そのユニットはいません";
    const Unit& u = p.units[static_cast<size_t>(c.side)][static_cast<size_t>(c.unit)];
    if (u.acted) return "そのユニットは行動済みです";
    if (u.type < 0 || u.type >= static_cast<int>(p.unitTypes.size())) return "そのユニットはいません";
    const UnitType& type = p.unitTypes[static_cast<size_t>(u.type)];
    const Route& route = c.route;
    // An empty route, or one that does not end on the unit's own cell, is malformed.
    if (route.empty() || route.back() != Cell{u.x, u.y}) return "移動経路が正しくありません";
    int cost = 0;
    // The last entry is the start and is not priced. Every earlier cell must be on the map and one
    // step from the next, so a one-cell route is a stay and passes these checks.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Cell cell = route[i];
        if (!onMap(p.map, cell) || manhattan(cell, route[i + 1]) != 1) return "移動経路が正しくありません";
        const int holder = unitAt(p.units, cell).side;
        if (holder >= 0 && holder != c.side) return "敵のユニットが道をふさいでいます";
        // Index 0 is the destination, and any unit standing there blocks it, even a friendly one.
        // Friendly units may only be passed through.
        if (i == 0 && holder >= 0) return "ほかのユニットがいるマスには移動できません";
        // With routeBeyondReach only the route's shape and the units on it are checked, not cost,
        // movement points or fuel.
        if (allowance.routeBeyondReach) continue;
        const TerrainType* row = rowAt(p, cell);
        // An unknown terrain row, or a moveType outside 0 to 2, counts as impassable.
        const int step = row && type.moveType >= 0 && type.moveType <= 2 ? row->moveCost[static_cast<size_t>(type.moveType)]
                                                                         : kImpassable;
        if (step >= kImpassable || step < 0) return "通れないマスがあります";
        cost += step;
        // The running cost is checked against both move points and fuel at every step: with move 3
        // and fuel 2, costs of 1, 1, 1 fail on the third cell.
        if (cost > type.move || cost > u.fuel) return "移動力が足りません";
    }
    return "";
}

std::string actionRefusal(const Position& p, int side, int unit, UnitAction action, Cell target) {
    if (!unitNamed(p, side, unit)) return "そのユニットはいません";
    const Unit& u = p.units[static_cast<size_t>(side)][static_cast<size_t>(unit)];
    if (u.type < 0 || u.type >= static_cast<int>(p.unitTypes.size())) return "そのユニットはいません";
    const UnitType& type = p.unitTypes[static_cast<size_t>(u.type)];
    // row can be null, and each case checks it before use.
    const TerrainType* row = rowAt(p, {u.x, u.y});
    switch (action) {
        case UnitAction::Wait:
            return "";
        case UnitAction::Capture:
            if (capturesBuildings(type) && row && capturableBy(*row, side)) return "";
            return "ここは占領できません";
        case UnitAction::BuildRepair: {
            if (!buildsAndRepairs(type) || !row) return "ここでは建設も修理もできません";
            const MapCell& cell = cellAt(p.map, u.x, u.y);
            // Only the side's own building below its full durability counts as damaged and can be
            // repaired.
            const bool damaged = row->owner == side + 1 && cell.durability != row->durability;
            if (row->buildTo >= 0 && row->buildTo < static_cast<int>(p.terrainTypes.size())) {
                const int price = kCostPerDurability * p.terrainTypes[static_cast<size_t>(row->buildTo)].durability;
                // A site passes when the build is affordable or, failing that, when a repair is
                // possible, which matches performAction repairing when a build cannot be paid for.
                if (p.funds >= price || damaged) return "";
                return fundsShort(price, p.funds);
            }
            return damaged ? "" : "ここでは建設も修理もできません";
        }
        case UnitAction::Attack:
            // An attack needs a shot left, an orthogonal neighbour on the map, and a unit of the
            // other side standing there.
            if (u.ammo == 0) return "弾薬がありません";
            if (!onMap(p.map, target) || manhattan(target, Cell{u.x, u.y}) != 1) return "そこは攻撃できません";
            if (unitAt(p.units, target).side != 1 - side) return "そこに敵のユニットはいません";
            return "";
    }
    // Reached only for an action value outside the enum.
    return "その行動はできません";
}

std::string purchaseRefusal(const Position& p, const Command& c, const Allowance& allowance) {
    if (c.side != p.sideToMove) return "手番ではありません";
    const TerrainType* row = rowAt(p, c.factory);
    // The factory must carry the factory flag and be owned by side + 1.
    if (!row || !(row->flags & kFactoryFlag) || row->owner != c.side + 1) return "自軍の工場ではありません";
    if (unitAt(p.units, c.factory).side >= 0) return "工場にユニットがいます";
    if (c.unitType < 0 || c.unitType >= static_cast<int>(p.unitTypes.size())) return "そのユニットは生産できません";
    const int price = p.unitTypes[static_cast<size_t>(c.unitType)].price;
    if (price > p.funds) return fundsShort(price, p.funds);
    // The list may not already hold mostUnits units: kUnitLimit - 1 for a player, kUnitLimit for
    // the computer.
    if (static_cast<int>(p.units[static_cast<size_t>(c.side)].size()) >= allowance.mostUnits)
        return "これ以上ユニットを増やせません（上限 " + std::to_string(allowance.mostUnits) + "）";
    return "";
}

std::string commandRefusal(const Position& p, const Command& c, const Allowance& allowance) {
    switch (c.kind) {
        case CommandKind::Move: {
            std::string refusal = routeRefusal(p, c, allowance);
            if (!refusal.empty()) return refusal;
            // The action is judged where the walk ends, with the unit standing there.
            UnitLists after = p.units;
            Unit& u = after[static_cast<size_t>(c.side)][static_cast<size_t>(c.unit)];
            u.x = c.route.front()[0];
            u.y = c.route.front()[1];
            const Position there{p.map, after, p.unitTypes, p.terrainTypes, p.sideToMove, p.funds};
            return actionRefusal(there, c.side, c.unit, c.action, c.target);
        }
        case CommandKind::Buy:
            return purchaseRefusal(p, c, allowance);
        case CommandKind::EndTurn:
            // An end of turn only requires the sender to be the side to move.
            return c.side == p.sideToMove ? "" : "手番ではありません";
    }
    return "その操作はできません";
}
