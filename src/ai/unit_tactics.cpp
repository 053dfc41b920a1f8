#include "ai/unit_tactics.h"

#include <vector>

#include "rules/buildings.h"
#include "rules/move_range.h"
#include "rules/path_search.h"

namespace {

constexpr Cell kNoGoal{-1, -1};

// The unit being planned for, and its cost grid within its fuel.
struct Planner {
    const Position& p;
    int side;
    int index;
    Grid reachable;

    const Unit& unit() const { return p.units[static_cast<size_t>(side)][static_cast<size_t>(index)]; }
    const UnitType& type() const { return p.unitTypes[static_cast<size_t>(unit().type)]; }
};

bool withinReach(const Planner& f, int x, int y) {
    return f.reachable[static_cast<size_t>(y)][static_cast<size_t>(x)] <= f.type().move;
}

bool ownOccupied(const Planner& f, int x, int y) {
    for (const Unit& u : f.p.units[static_cast<size_t>(f.side)])
        if (u.x == x && u.y == y) return true;
    return false;
}

bool insideMap(const GameMap& map, int x, int y) { return x >= 0 && y >= 0 && y < mapHeight(map) && x < mapWidth(map); }

Route moveTo(const Planner& f, Cell d) {
    return routeForUnit(f.p.units, f.side, f.index, -1, d[0], d[1], f.p.map, f.p.unitTypes, f.p.terrainTypes);
}

// The first free cell next to an enemy (above, left, its own cell, right, below) that the unit
// reaches this turn; enemies too far to matter are passed over.
Cell attackPosition(const Planner& f, bool skipOwnOccupied) {
    const Unit& u = f.unit();
    const int move = f.type().move;
    for (int side = 0; side < 2; ++side) {
        if (side == f.side) continue;
        for (const Unit& e : f.p.units[static_cast<size_t>(side)]) {
            if (manhattan(e.x, e.y, u.x, u.y) > move + 1) continue;
            for (int y = e.y - 1; y <= e.y + 1; ++y) {
                for (int x = e.x - 1; x <= e.x + 1; ++x) {
                    if (!insideMap(f.p.map, x, y) || manhattan(e.x, e.y, x, y) > 1) continue;
                    if (skipOwnOccupied && ownOccupied(f, x, y)) continue;
                    if (withinReach(f, x, y)) return {x, y};
                }
            }
        }
    }
    return kNoGoal;
}

// The first candidate with a known cost, replaced only by a strictly cheaper one.
Cell nearestGoal(const std::vector<Cell>& candidates, const Grid& grid) {
    Cell goal = kNoGoal;
    int best = kImpassable;
    for (const Cell& c : candidates) {
        int value = grid[static_cast<size_t>(c[1])][static_cast<size_t>(c[0])];
        if (value == kImpassable) continue;
        if (goal == kNoGoal || value < best) {
            goal = c;
            best = value;
        }
    }
    return goal;
}

// Goes as far along the route to the goal as this turn allows, stopping short of own units;
// when no cell of the route will do, the unit is sent to the goal itself.
Route advanceToward(const Planner& f, Cell goal, int routeMode) {
    const Unit& u = f.unit();
    if (goal == kNoGoal) goal = {u.x, u.y};
    Route route = routeForUnit(f.p.units, f.side, f.index, routeMode, goal[0], goal[1], f.p.map, f.p.unitTypes,
                               f.p.terrainTypes);
    Cell destination = goal;
    for (const Cell& c : route) {
        if (withinReach(f, c[0], c[1]) && !ownOccupied(f, c[0], c[1])) {
            destination = c;
            break;
        }
    }
    return moveTo(f, destination);
}

const TerrainType& rowAt(const Planner& f, int x, int y) {
    return f.p.terrainTypes[static_cast<size_t>(cellAt(f.p.map, x, y).terrain)];
}

}  // namespace

int strikeScore(const Unit& attacker, const Unit& defender, const UnitTypeTable& unitTypes,
                const TerrainTable& terrainTypes, const GameMap& map) {
    const UnitType& at = unitTypes[static_cast<size_t>(attacker.type)];
    const UnitType& dt = unitTypes[static_cast<size_t>(defender.type)];
    const TerrainType& ground = terrainTypes[static_cast<size_t>(cellAt(map, defender.x, defender.y).terrain)];
    return (at.attack / 10) * attacker.hp - (dt.defence / 10) * defender.hp - ground.defence;
}

namespace {

Route planCombat(const Planner& f) {
    Cell position = attackPosition(f, true);
    if (position != kNoGoal) return moveTo(f, position);
    const Unit& u = f.unit();
    MoveRange free(f.side, f.type().moveType, f.p.units, f.p.map, f.p.terrainTypes, u.fuel, 0, u.x, u.y);
    Grid costs = free.costGrid();
    std::vector<Cell> enemies;
    for (int side = 0; side < 2; ++side) {
        if (side == f.side) continue;
        for (const Unit& e : f.p.units[static_cast<size_t>(side)]) enemies.push_back({e.x, e.y});
    }
    return advanceToward(f, nearestGoal(enemies, costs), 1);
}

Route planCapture(const Planner& f) {
    const int height = mapHeight(f.p.map);
    const int width = mapWidth(f.p.map);
    std::vector<Cell> buildings;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (capturableBy(rowAt(f, x, y), f.side)) buildings.push_back({x, y});
    for (const Cell& c : buildings)
        if (withinReach(f, c[0], c[1])) return moveTo(f, c);
    Cell position = attackPosition(f, false);
    if (position != kNoGoal) return moveTo(f, position);
    return advanceToward(f, nearestGoal(buildings, f.reachable), 0);
}

Route planBuildRepair(const Planner& f) {
    const int height = mapHeight(f.p.map);
    const int width = mapWidth(f.p.map);
    const int ownCode = f.side + 1;
    std::vector<Cell> sites;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const MapCell& cell = cellAt(f.p.map, x, y);
            const TerrainType& row = f.p.terrainTypes[static_cast<size_t>(cell.terrain)];
            bool workable = row.buildTo != -1 || row.owner != -1;
            bool ours = row.owner == ownCode || row.owner == -1;
            if (workable && ours && cell.durability != row.durability) sites.push_back({x, y});
        }
    }
    return advanceToward(f, nearestGoal(sites, f.reachable), 0);
}

// The attack action: the first enemy next to the unit, in list order, that a strike would take a
// hit point from; none without ammunition.
UnitAction strikeOrWait(const Position& p, const Unit& u, int side, Cell& target) {
    if (u.ammo == 0) return UnitAction::Wait;
    for (int s = 0; s < 2; ++s) {
        if (s == side) continue;
        for (const Unit& e : p.units[static_cast<size_t>(s)]) {
            if (manhattan(u.x, u.y, e.x, e.y) > 1) continue;
            if (strikeScore(u, e, p.unitTypes, p.terrainTypes, p.map) < 10) continue;
            target = {e.x, e.y};
            return UnitAction::Attack;
        }
    }
    return UnitAction::Wait;
}

}  // namespace

UnitAction computerActionAt(const Position& p, int unit, Cell cell, Cell& target) {
    const int side = p.sideToMove;
    Unit u = p.units[static_cast<size_t>(side)][static_cast<size_t>(unit)];
    u.x = cell[0];
    u.y = cell[1];
    const MapCell& ground = cellAt(p.map, u.x, u.y);
    const TerrainType& row = p.terrainTypes[static_cast<size_t>(ground.terrain)];
    switch (p.unitTypes[static_cast<size_t>(u.type)].role) {
        case kRoleCombat:
            return strikeOrWait(p, u, side, target);
        case kRoleCaptures:
            // On a building it cannot take (its own), it strikes like a combat unit.
            return capturableBy(row, side) ? UnitAction::Capture : strikeOrWait(p, u, side, target);
        case kRoleBuilds: {
            // A build the funds do not cover falls through to the repair test on the same cell.
            const bool builds = row.buildTo != -1 &&
                                p.funds >= kCostPerDurability * p.terrainTypes[static_cast<size_t>(row.buildTo)].durability;
            const bool repairs = ground.durability != row.durability && row.owner == side + 1;
            return builds || repairs ? UnitAction::BuildRepair : UnitAction::Wait;
        }
        default:
            // A unit of no known role only waits.
            return UnitAction::Wait;
    }
}

Command planComputerMove(const Position& p, int unit) {
    const int side = p.sideToMove;
    const Unit& u = p.units[static_cast<size_t>(side)][static_cast<size_t>(unit)];
    const UnitType& t = p.unitTypes[static_cast<size_t>(u.type)];
    MoveRange range(side, t.moveType, p.units, p.map, p.terrainTypes, u.fuel, -1, u.x, u.y);
    const Planner planner{p, side, unit, range.costGrid()};
    Command c;
    c.kind = CommandKind::Move;
    c.side = side;
    c.unit = unit;
    switch (t.role) {
        case kRoleCombat:
            c.route = planCombat(planner);
            break;
        case kRoleCaptures:
            c.route = planCapture(planner);
            break;
        case kRoleBuilds:
            c.route = planBuildRepair(planner);
            break;
        default:
            // A unit of no known role stays where it is.
            c.route.assign(1, Cell{u.x, u.y});
            break;
    }
    const Cell end = c.route.empty() ? Cell{u.x, u.y} : c.route.front();
    c.action = computerActionAt(p, unit, end, c.target);
    return c;
}
