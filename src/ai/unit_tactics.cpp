#include "ai/unit_tactics.h"

#include <cstdlib>
#include <vector>

#include "data/sounds.h"
#include "rules/move_range.h"
#include "rules/path_search.h"
#include "rules/buildings.h"
#include "rules/victory.h"

namespace {

constexpr Cell kNoGoal{-1, -1};

const UnitType& typeOf(const FrameContext& f, const Unit& u) { return f.unitTypes[static_cast<size_t>(u.type)]; }

bool withinReach(const FrameContext& f, int x, int y) {
    return f.player.reachable[static_cast<size_t>(y)][static_cast<size_t>(x)] <= typeOf(f, f.selectedUnitConst()).move;
}

bool ownOccupied(const FrameContext& f, int x, int y) {
    for (const Unit& u : f.units[static_cast<size_t>(f.player.side)])
        if (u.x == x && u.y == y) return true;
    return false;
}

bool insideMap(const GameMap& map, int x, int y) { return x >= 0 && y >= 0 && y < mapHeight(map) && x < mapWidth(map); }

void moveTo(FrameContext& f, Cell d) {
    f.scratch.path = routeForUnit(f.units, f.player.selSide, f.player.selIndex, -1, d[0], d[1], f.map, f.unitTypes, f.terrainTypes);
    f.scratch.pathRemaining = static_cast<int>(f.scratch.path.size());
}

// The first free cell next to an enemy (above, left, its own cell, right, below) that the unit
// reaches this turn; enemies too far to matter are passed over.
Cell attackPosition(const FrameContext& f, bool skipOwnOccupied) {
    const Unit& u = f.selectedUnitConst();
    const int move = typeOf(f, u).move;
    for (int side = 0; side < 2; ++side) {
        if (side == f.player.side) continue;
        for (const Unit& e : f.units[static_cast<size_t>(side)]) {
            if (manhattan(e.x, e.y, u.x, u.y) > move + 1) continue;
            for (int y = e.y - 1; y <= e.y + 1; ++y) {
                for (int x = e.x - 1; x <= e.x + 1; ++x) {
                    if (!insideMap(f.map, x, y) || manhattan(e.x, e.y, x, y) > 1) continue;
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
void advanceToward(FrameContext& f, Cell goal, int routeMode) {
    const Unit& u = f.selectedUnitConst();
    if (goal == kNoGoal) goal = {u.x, u.y};
    Route route = routeForUnit(f.units, f.player.selSide, f.player.selIndex, routeMode, goal[0], goal[1], f.map, f.unitTypes, f.terrainTypes);
    Cell destination = goal;
    for (const Cell& c : route) {
        if (withinReach(f, c[0], c[1]) && !ownOccupied(f, c[0], c[1])) {
            destination = c;
            break;
        }
    }
    moveTo(f, destination);
}

const TerrainType& rowAt(const FrameContext& f, int x, int y) {
    return f.terrainTypes[static_cast<size_t>(cellAt(f.map, x, y).terrain)];
}

void finishAction(FrameContext& f) {
    f.selectedUnit().acted = true;
    f.player.mode = SelectNext;
}

}  // namespace

int strikeScore(const Unit& attacker, const Unit& defender, const UnitTypeTable& unitTypes,
                const TerrainTable& terrainTypes, const GameMap& map) {
    const UnitType& at = unitTypes[static_cast<size_t>(attacker.type)];
    const UnitType& dt = unitTypes[static_cast<size_t>(defender.type)];
    const TerrainType& ground = terrainTypes[static_cast<size_t>(cellAt(map, defender.x, defender.y).terrain)];
    return (at.attack / 10) * attacker.hp - (dt.defence / 10) * defender.hp - ground.defence;
}

void planCombat(FrameContext& f) {
    Cell position = attackPosition(f, true);
    if (position != kNoGoal) {
        moveTo(f, position);
        return;
    }
    const Unit& u = f.selectedUnitConst();
    MoveRange free(f.player.side, typeOf(f, u).moveType, f.units, f.map, f.terrainTypes, u.fuel, 0, u.x, u.y);
    Grid costs = free.costGrid();
    std::vector<Cell> enemies;
    for (int side = 0; side < 2; ++side) {
        if (side == f.player.side) continue;
        for (const Unit& e : f.units[static_cast<size_t>(side)]) enemies.push_back({e.x, e.y});
    }
    advanceToward(f, nearestGoal(enemies, costs), 1);
}

void planCapture(FrameContext& f) {
    const int height = mapHeight(f.map);
    const int width = mapWidth(f.map);
    std::vector<Cell> buildings;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (capturableBy(rowAt(f, x, y), f.player.side)) buildings.push_back({x, y});
    for (const Cell& c : buildings) {
        if (withinReach(f, c[0], c[1])) {
            moveTo(f, c);
            return;
        }
    }
    Cell position = attackPosition(f, false);
    if (position != kNoGoal) {
        moveTo(f, position);
        return;
    }
    advanceToward(f, nearestGoal(buildings, f.player.reachable), 0);
}

void planBuildRepair(FrameContext& f) {
    const int height = mapHeight(f.map);
    const int width = mapWidth(f.map);
    const int ownCode = f.player.side + 1;
    std::vector<Cell> sites;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const MapCell& cell = cellAt(f.map, x, y);
            const TerrainType& row = f.terrainTypes[static_cast<size_t>(cell.terrain)];
            bool workable = row.buildTo != -1 || row.owner != -1;
            bool ours = row.owner == ownCode || row.owner == -1;
            if (workable && ours && cell.durability != row.durability) sites.push_back({x, y});
        }
    }
    advanceToward(f, nearestGoal(sites, f.player.reachable), 0);
}

void attackAction(FrameContext& f) {
    Unit& u = f.selectedUnit();
    if (u.ammo == 0) {
        finishAction(f);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (side == f.player.side) continue;
        for (const Unit& e : f.units[static_cast<size_t>(side)]) {
            if (manhattan(u.x, u.y, e.x, e.y) > 1) continue;
            if (strikeScore(u, e, f.unitTypes, f.terrainTypes, f.map) < 10) continue;
            u.acted = true;
            f.scratch.battleFrom = {u.x, u.y};
            f.scratch.battleTo = {e.x, e.y};
            f.player.mode = Battle;
            return;
        }
    }
    finishAction(f);
}

void captureAction(FrameContext& f) {
    Unit& u = f.selectedUnit();
    MapCell& cell = cellAt(f.map, u.x, u.y);
    if (!capturableBy(f.terrainTypes[static_cast<size_t>(cell.terrain)], f.player.side)) {
        attackAction(f);
        return;
    }
    captureCell(cell, f.terrainTypes, f.player.side);
    playSound(Sound::Capture);
    u.acted = true;
    f.player.mode = enemyHeadquartersGone(f.map, f.player.side) ? static_cast<int>(Victory) : static_cast<int>(SelectNext);
}

void buildRepairAction(FrameContext& f) {
    Unit& u = f.selectedUnit();
    MapCell& cell = cellAt(f.map, u.x, u.y);
    const int fundsBefore = f.player.funds;
    // A build the funds do not cover falls through to the repair test on the same cell.
    if (!buildOnCell(cell, f.terrainTypes, f.player.side, f.player.funds)) {
        const TerrainType& row = f.terrainTypes[static_cast<size_t>(cell.terrain)];
        if (cell.durability != row.durability && row.owner == f.player.side + 1)
            repairCell(cell, f.terrainTypes, f.player.funds);
    }
    // Building and repairing both cost money; nothing paid, nothing done.
    if (f.player.funds != fundsBefore) playSound(Sound::BuildRepair);
    finishAction(f);
}
