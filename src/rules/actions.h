// The steps every command is made of, as the rules carry them out: a unit walking one cell, its
// action where it stands, and the turn passing to the other side. The executor shows them over
// frames; a replay's fast run applies them at once (rules/apply_command).
#pragma once

#include <array>

#include "data/match_tally.h"
#include "rules/command.h"

// What entering cell (x, y) costs a unit of moveType in fuel.
inline int entryCost(const GameMap& map, const TerrainTable& terrainTypes, int x, int y, int moveType) {
    const MapCell& cell = cellAt(map, x, y);
    return terrainTypes[static_cast<size_t>(cell.terrain)].moveCost[static_cast<size_t>(moveType)];
}

// The unit steps onto cell and pays its entry cost, unless the cell is the one its walk began on.
void stepOnto(Unit& unit, Cell cell, Cell start, const GameMap& map, const TerrainTable& terrainTypes,
              const UnitTypeTable& unitTypes);

// What an action did, for whoever shows it.
struct ActionOutcome {
    bool captured = false;
    bool paid = false;  // a build or repair that cost funds
};
// The action of the unit (side's list, index) where it stands, once the check has passed: the unit
// has acted, and a capture, build or repair has taken effect. An attack's battle is fought by
// carryOutAction (rules/apply_command.h), which calls this first.
ActionOutcome performAction(GameMap& map, UnitLists& units, int& funds, int side, int index, UnitAction action,
                            const TerrainTable& terrainTypes);

// What the passing of a turn paid and cost: each side's round income (zero but after side 1's
// turn) and what the next side's supplies and repairs took from its funds.
struct TurnMoney {
    std::array<int, 2> income{0, 0};
    int service = 0;
};
// The turn passes from currentSide to the other: its units may act again, the round's income comes
// after side 1's turn (the day is counted, and the income added to each side's earnings), and the
// next side's units on its buildings are resupplied and repaired.
TurnMoney passTurn(int& currentSide, UnitLists& units, Players& players, const GameMap& map,
              const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes, MatchTally& tally);
