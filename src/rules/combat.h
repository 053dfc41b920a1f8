// One attack between two neighbouring cells: both units strike at once, destroyed units leave
// their lists, and the ground under each of them takes damage and may be wrecked.
#pragma once

#include "data/records.h"

// What one attack would do, worked out without touching the match: the numbers of both blows and
// the two cells as the battle would leave them. resolveCombat applies exactly this.
struct CombatForecast {
    int attackerAttack = 0;   // attack power of the attacker's unit; 0 without ammunition
    int attackerDefence = 0;  // its defence power, cover included
    int defenderAttack = 0;
    int defenderDefence = 0;
    int defenderLoss = 0;     // hit points the defender's unit loses
    int attackerLoss = 0;     // hit points the attacker's unit loses to the counter
    bool attackerOnMap = false;
    bool defenderOnMap = false;
    MapCell attackerCell;     // the cells after the battle (when on the map)
    MapCell defenderCell;
};

CombatForecast forecastCombat(const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                              const TerrainTable& terrainTypes, int ax, int ay, int dx, int dy);
// The same for two given units on two given cells, wherever they stand now: what an attack
// from attackerCell on defenderCell would do, for weighing a move before it is made.
CombatForecast forecastBattle(const Unit& attacker, const MapCell& attackerCell, const Unit& defender,
                              const MapCell& defenderCell, const UnitTypeTable& unitTypes,
                              const TerrainTable& terrainTypes);

// The caller guarantees a unit at each position. No randomness: the same state always gives the
// same result.
void resolveCombat(UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                   int ax, int ay, int dx, int dy);
