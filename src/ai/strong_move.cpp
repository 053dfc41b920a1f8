#include "ai/strong_move.h"

#include "ai/strong_tactics.h"
#include "rules/buildings.h"
#include "rules/path_search.h"

namespace {

bool enemyAt(const Position& p, int side, Cell cell) {
    for (const Unit& e : p.units[static_cast<size_t>(1 - side)])
        if (e.x == cell[0] && e.y == cell[1]) return true;
    return false;
}

// The planned strike, if the unit still has the ammunition and the target stands next to where
// it arrived; else a capture, a build or a repair where that is worth doing; else it waits.
UnitAction actionAt(const Position& p, const Unit& u, Cell end, const StrongChoice& choice, Cell& target) {
    const int side = p.sideToMove;
    const UnitType& t = p.unitTypes[static_cast<size_t>(u.type)];
    const MapCell& cell = cellAt(p.map, end[0], end[1]);
    const TerrainType& row = p.terrainTypes[static_cast<size_t>(cell.terrain)];
    if (choice.action == StrongAttack && u.ammo != 0 && manhattan(choice.target, end) == 1 &&
        enemyAt(p, side, choice.target)) {
        target = choice.target;
        return UnitAction::Attack;
    }
    if (capturesBuildings(t) && capturableBy(row, side)) return UnitAction::Capture;
    if (!buildsAndRepairs(t)) return UnitAction::Wait;
    const bool builds = row.buildTo != -1 &&
                        p.funds >= kCostPerDurability * p.terrainTypes[static_cast<size_t>(row.buildTo)].durability;
    // Building and repairing both cost money; a building that cannot be damaged is never mended.
    const bool repairs = row.owner == side + 1 && cell.durability != row.durability && row.durability >= 0;
    return builds || repairs ? UnitAction::BuildRepair : UnitAction::Wait;
}

}  // namespace

std::optional<Command> planStrongMove(const Position& p, int day, int riskScale) {
    const int side = p.sideToMove;
    const StrongChoice choice =
        chooseStrongAction(p.map, p.terrainTypes, p.unitTypes, p.units, side, p.funds, day, riskScale);
    if (choice.unit < 0) return std::nullopt;
    Command c;
    c.kind = CommandKind::Move;
    c.side = side;
    c.unit = choice.unit;
    c.route = routeForUnit(p.units, side, choice.unit, -1, choice.destination[0], choice.destination[1], p.map,
                           p.unitTypes, p.terrainTypes);
    const Unit& u = p.units[static_cast<size_t>(side)][static_cast<size_t>(choice.unit)];
    const Cell end = c.route.empty() ? Cell{u.x, u.y} : c.route.front();
    c.action = actionAt(p, u, end, choice, c.target);
    return c;
}
