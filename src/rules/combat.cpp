#include "rules/combat.h"

#include <algorithm>

namespace {

struct Strength {
    int attack = 0;
    int defence = 0;
};

bool standsAt(const Unit& unit, int x, int y) { return unit.x == x && unit.y == y; }

const MapCell* cellOnMap(const GameMap& map, int x, int y) {
    if (y < 0 || y >= mapHeight(map) || x < 0 || x >= static_cast<int>(map[static_cast<size_t>(y)].size()))
        return nullptr;
    return &map[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

const TerrainType* terrainOf(const MapCell* cell, const TerrainTable& terrainTypes) {
    if (cell == nullptr || cell->terrain < 0 || cell->terrain >= static_cast<int>(terrainTypes.size())) return nullptr;
    return &terrainTypes[static_cast<size_t>(cell->terrain)];
}

// Division before multiplication is part of the rule: attack 25 with 7 hit points is 2 x 7. A
// unit strikes only with a shot left; ammo is what it has before this measure and comes back
// spent when it fires.
void measure(const Unit& unit, int& ammo, const UnitTypeTable& unitTypes, Strength& strength) {
    if (unit.type < 0 || unit.type >= static_cast<int>(unitTypes.size())) return;
    const UnitType& type = unitTypes[static_cast<size_t>(unit.type)];
    if (ammo != 0) {
        strength.attack = type.attack / 10 * unit.hp;
        --ammo;
    }
    strength.defence = type.defence / 10 * unit.hp;
}

// Every unit at either position is measured in list order (the later one's numbers stand); a
// unit fires once for each position it is measured at. Returns the unit's ammunition afterwards.
int measureUnit(const Unit& unit, int ax, int ay, int dx, int dy, const UnitTypeTable& unitTypes, Strength& attacker,
                Strength& defender) {
    int ammo = unit.ammo;
    if (standsAt(unit, ax, ay)) measure(unit, ammo, unitTypes, attacker);
    if (standsAt(unit, dx, dy)) measure(unit, ammo, unitTypes, defender);
    return ammo;
}

// The ground is shielded by its own cover only, never by the unit standing on it.
MapCell afterBlow(MapCell cell, const TerrainTable& terrainTypes, int attack) {
    const TerrainType* terrain = terrainOf(&cell, terrainTypes);
    if (terrain == nullptr || cell.durability == -1) return cell;
    const int difference = attack - terrain->defence;
    if (difference < 0) return cell;
    cell.durability -= difference / 10;
    if (cell.durability > 0) return cell;
    // Wrecked once per battle, even when the new row would be wrecked by the same blow.
    const int wreckTo = terrain->wreckTo;
    if (wreckTo < 0 || wreckTo >= static_cast<int>(terrainTypes.size())) return cell;
    const TerrainType& wreck = terrainTypes[static_cast<size_t>(wreckTo)];
    cell.terrain = wreckTo;
    cell.image = wreck.image;
    cell.durability = wreck.durability;
    return cell;
}

void damageUnitsAt(std::vector<Unit>& list, int x, int y, int loss) {
    for (Unit& unit : list)
        if (standsAt(unit, x, y)) unit.hp -= loss;
}

// The one formula: the blows of two measured units on their cells (null when off the map).
CombatForecast numbersOf(Strength attacker, Strength defender, const MapCell* attackerCell,
                         const MapCell* defenderCell, const TerrainTable& terrainTypes) {
    if (const TerrainType* cover = terrainOf(attackerCell, terrainTypes)) attacker.defence += cover->defence;
    if (const TerrainType* cover = terrainOf(defenderCell, terrainTypes)) defender.defence += cover->defence;

    CombatForecast f;
    f.attackerAttack = attacker.attack;
    f.attackerDefence = attacker.defence;
    f.defenderAttack = defender.attack;
    f.defenderDefence = defender.defence;
    // Both blows come from the strengths measured before either lands: the defender strikes
    // back with the hit points it had, even when this attack destroys it.
    const int toDefender = attacker.attack - defender.defence;
    const int toAttacker = defender.attack - attacker.defence;
    f.defenderLoss = toDefender >= 0 ? toDefender / 10 : 0;
    f.attackerLoss = toAttacker >= 0 ? toAttacker / 10 : 0;

    // The defender's ground takes the attacker's blow first; a shared cell takes both in turn.
    f.defenderOnMap = defenderCell != nullptr;
    f.attackerOnMap = attackerCell != nullptr;
    if (f.defenderOnMap) f.defenderCell = afterBlow(*defenderCell, terrainTypes, attacker.attack);
    if (f.attackerOnMap) {
        const bool shared = defenderCell == attackerCell;
        f.attackerCell = afterBlow(shared ? f.defenderCell : *attackerCell, terrainTypes, defender.attack);
    }
    return f;
}

}  // namespace

CombatForecast forecastCombat(const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                              const TerrainTable& terrainTypes, int ax, int ay, int dx, int dy) {
    Strength attacker;
    Strength defender;
    for (const std::vector<Unit>& list : units)
        for (const Unit& unit : list) measureUnit(unit, ax, ay, dx, dy, unitTypes, attacker, defender);
    return numbersOf(attacker, defender, cellOnMap(map, ax, ay), cellOnMap(map, dx, dy), terrainTypes);
}

CombatForecast forecastBattle(const Unit& attacker, const MapCell& attackerCell, const Unit& defender,
                              const MapCell& defenderCell, const UnitTypeTable& unitTypes,
                              const TerrainTable& terrainTypes) {
    Strength a;
    Strength d;
    int ammo = attacker.ammo;
    measure(attacker, ammo, unitTypes, a);
    ammo = defender.ammo;
    measure(defender, ammo, unitTypes, d);
    return numbersOf(a, d, &attackerCell, &defenderCell, terrainTypes);
}

void resolveCombat(UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                   int ax, int ay, int dx, int dy) {
    const CombatForecast f = forecastCombat(units, map, unitTypes, terrainTypes, ax, ay, dx, dy);
    for (std::vector<Unit>& list : units) {
        for (Unit& unit : list) {
            Strength unused;
            unit.ammo = measureUnit(unit, ax, ay, dx, dy, unitTypes, unused, unused);
        }
    }
    for (std::vector<Unit>& list : units) {
        damageUnitsAt(list, dx, dy, f.defenderLoss);
        damageUnitsAt(list, ax, ay, f.attackerLoss);
        std::erase_if(list, [&](const Unit& unit) {
            return unit.hp <= 0 && (standsAt(unit, ax, ay) || standsAt(unit, dx, dy));
        });
    }
    if (f.defenderOnMap) map[static_cast<size_t>(dy)][static_cast<size_t>(dx)] = f.defenderCell;
    if (f.attackerOnMap) map[static_cast<size_t>(ay)][static_cast<size_t>(ax)] = f.attackerCell;
}
