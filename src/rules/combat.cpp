#include "rules/combat.h"

#include <algorithm>

namespace {

struct Strength {
    int attack = 0;
    int defence = 0;
};

bool standsAt(const Unit& unit, int x, int y) { return unit.x == x && unit.y == y; }

MapCell* cellAt(GameMap& map, int x, int y) {
    if (y < 0 || y >= mapHeight(map) || x < 0 || x >= static_cast<int>(map[static_cast<size_t>(y)].size()))
        return nullptr;
    return &map[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

const TerrainType* terrainOf(const MapCell* cell, const TerrainTable& terrainTypes) {
    if (cell == nullptr || cell->terrain < 0 || cell->terrain >= static_cast<int>(terrainTypes.size())) return nullptr;
    return &terrainTypes[static_cast<size_t>(cell->terrain)];
}

// Division before multiplication is part of the rule: attack 25 with 7 hit points is 2 x 7.
void measure(Unit& unit, const UnitTypeTable& unitTypes, Strength& strength) {
    if (unit.type < 0 || unit.type >= static_cast<int>(unitTypes.size())) return;
    const UnitType& type = unitTypes[static_cast<size_t>(unit.type)];
    if (unit.ammo != 0) {
        strength.attack = type.attack / 10 * unit.hp;
        --unit.ammo;
    }
    strength.defence = type.defence / 10 * unit.hp;
}

void damageUnitsAt(std::vector<Unit>& list, int x, int y, int loss) {
    for (Unit& unit : list)
        if (standsAt(unit, x, y)) unit.hp -= loss;
}

// The ground is shielded by its own cover only, never by the unit standing on it.
void damageCell(MapCell* cell, const TerrainTable& terrainTypes, int attack) {
    const TerrainType* terrain = terrainOf(cell, terrainTypes);
    if (terrain == nullptr || cell->durability == -1) return;
    const int difference = attack - terrain->defence;
    if (difference < 0) return;
    cell->durability -= difference / 10;
    if (cell->durability > 0) return;
    // Wrecked once per battle, even when the new row would be wrecked by the same blow.
    const int wreckTo = terrain->wreckTo;
    if (wreckTo < 0 || wreckTo >= static_cast<int>(terrainTypes.size())) return;
    const TerrainType& wreck = terrainTypes[static_cast<size_t>(wreckTo)];
    cell->terrain = wreckTo;
    cell->image = wreck.image;
    cell->durability = wreck.durability;
}

}  // namespace

void resolveCombat(UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                   int ax, int ay, int dx, int dy) {
    Strength attacker;
    Strength defender;
    for (std::vector<Unit>& list : units) {
        for (Unit& unit : list) {
            if (standsAt(unit, ax, ay)) measure(unit, unitTypes, attacker);
            if (standsAt(unit, dx, dy)) measure(unit, unitTypes, defender);
        }
    }

    MapCell* attackerCell = cellAt(map, ax, ay);
    MapCell* defenderCell = cellAt(map, dx, dy);
    if (const TerrainType* cover = terrainOf(attackerCell, terrainTypes)) attacker.defence += cover->defence;
    if (const TerrainType* cover = terrainOf(defenderCell, terrainTypes)) defender.defence += cover->defence;

    // Both blows come from the strengths measured before either lands: the defender strikes
    // back with the hit points it had, even when this attack destroys it.
    const int toDefender = attacker.attack - defender.defence;
    const int toAttacker = defender.attack - attacker.defence;
    for (std::vector<Unit>& list : units) {
        if (toDefender >= 0) damageUnitsAt(list, dx, dy, toDefender / 10);
        if (toAttacker >= 0) damageUnitsAt(list, ax, ay, toAttacker / 10);
        std::erase_if(list, [&](const Unit& unit) {
            return unit.hp <= 0 && (standsAt(unit, ax, ay) || standsAt(unit, dx, dy));
        });
    }

    damageCell(defenderCell, terrainTypes, attacker.attack);
    damageCell(attackerCell, terrainTypes, defender.attack);
}
