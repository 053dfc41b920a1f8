/*
 * Pays the end-of-round income and resupplies and repairs units at the start of a side's turn.
 * payRoundIncome walks every map cell, looks up its terrain row, and credits owner 1 or 2 (players
 * index owner minus 1) through addFunds. serviceUnits walks the side's list in order. terrainAt
 * bounds-checks the cell and terrain row, and each unit standing on terrain whose owner is side +
 * 1 goes to serviceUnit. serviceUnit spends from one shared funds reference, so units earlier in
 * the list are served first when money runs short.
 */
#include "rules/income_service.h"

#include "data/value_ranges.h"

namespace {

const TerrainType* terrainAt(const GameMap& map, const TerrainTable& terrainTypes, int x, int y) {
    if (y < 0 || y >= mapHeight(map) || x < 0 || x >= static_cast<int>(map[static_cast<size_t>(y)].size()))
        return nullptr;
    const int row = map[static_cast<size_t>(y)][static_cast<size_t>(x)].terrain;
    if (row < 0 || row >= static_cast<int>(terrainTypes.size())) return nullptr;
    return &terrainTypes[static_cast<size_t>(row)];
}

// Supply costs price / 100, is paid in full or not at all, and must succeed before any repair. For
// example, with price 7000, supply costs 70 and each hit point 700. With maxHp 10 and hp 3 (below
// 5), 3 points would cost 2100; with 1000 left after supply, 1000 / 700 buys 1 point, leaving hp 4
// and funds 300.
void serviceUnit(Unit& unit, const UnitType& type, int& funds) {
    if (unit.ammo == type.maxAmmo && unit.fuel == type.maxFuel) return;  // no supplies, no repair
    const int supplyCost = type.price / 100;
    if (funds < supplyCost) return;
    unit.ammo = type.maxAmmo;
    unit.fuel = type.maxFuel;
    funds -= supplyCost;

    if (unit.hp == type.maxHp) return;
    // Below half strength the hit points double; otherwise they are filled up.
    int points = unit.hp < type.maxHp / 2 ? unit.hp : type.maxHp - unit.hp;
    const int pricePerPoint = type.price / 10;
    // A type cheaper than 10 repairs for nothing; funds below zero buy no points at all.
    if (pricePerPoint > 0 && funds < points * pricePerPoint) points = funds > 0 ? funds / pricePerPoint : 0;
    unit.hp += points;
    funds -= points * pricePerPoint;
}

}  // namespace

// Only an income value of exactly 1 pays; a cell of durability 3 yields 30.
int roundIncome(const TerrainType& row, const MapCell& cell) { return row.income == 1 ? cell.durability * 10 : 0; }

void payRoundIncome(Players& players, const GameMap& map, const TerrainTable& terrainTypes) {
    for (const std::vector<MapCell>& row : map) {
        for (const MapCell& cell : row) {
            if (cell.terrain < 0 || cell.terrain >= static_cast<int>(terrainTypes.size())) continue;
            const TerrainType& terrain = terrainTypes[static_cast<size_t>(cell.terrain)];
            if (terrain.income != 1 || (terrain.owner != 1 && terrain.owner != 2)) continue;
            int& funds = players[static_cast<size_t>(terrain.owner - 1)].funds;
            funds = addFunds(funds, roundIncome(terrain, cell));
        }
    }
}

void serviceUnits(int side, Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  UnitLists& units, const UnitTypeTable& unitTypes) {
    // Sides are 0 and 1 here but owners are 1 and 2, hence the owner test against side + 1 below.
    if (side < 0 || side > 1) return;
    int& funds = players[static_cast<size_t>(side)].funds;
    for (Unit& unit : units[static_cast<size_t>(side)]) {
        const TerrainType* terrain = terrainAt(map, terrainTypes, unit.x, unit.y);
        if (terrain == nullptr || terrain->owner != side + 1) continue;
        if (unit.type < 0 || unit.type >= static_cast<int>(unitTypes.size())) continue;
        serviceUnit(unit, unitTypes[static_cast<size_t>(unit.type)], funds);
    }
}
