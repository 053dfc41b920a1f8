/*
 * Carries out the smallest steps of a command on the match: one cell of a unit's walk with its
 * fuel cost, the capture, build or repair a unit does where it stands, and the handover of the
 * turn to the other side. The changes themselves are made by the buildings and income rules; these
 * functions choose which one runs and in what order.
 */
#include "rules/actions.h"

#include "rules/buildings.h"
#include "rules/income_service.h"

void stepOnto(Unit& unit, Cell cell, Cell start, const GameMap& map, const TerrainTable& terrainTypes,
              const UnitTypeTable& unitTypes) {
    unit.x = cell[0];
    unit.y = cell[1];
    // The route ends on the unit's own cell, and stepping onto that cell is free; any other cell
    // charges its terrain's entry cost for the unit type's move type.
    if (cell != start)
        unit.fuel -= entryCost(map, terrainTypes, cell[0], cell[1], unitTypes[static_cast<size_t>(unit.type)].moveType);
}

ActionOutcome performAction(GameMap& map, UnitLists& units, int& funds, int side, int index, UnitAction action,
                            const TerrainTable& terrainTypes) {
    ActionOutcome outcome;
    Unit& u = units[static_cast<size_t>(side)][static_cast<size_t>(index)];
    MapCell& cell = cellAt(map, u.x, u.y);
    // Every action marks the unit as acted, including Wait and Attack.
    u.acted = true;
    if (action == UnitAction::Capture) {
        captureCell(cell, terrainTypes, side);
        outcome.captured = true;
    } else if (action == UnitAction::BuildRepair) {
        const int fundsBefore = funds;
        // Where a build is out of reach of the funds, the building under the unit is mended.
        if (!buildOnCell(cell, terrainTypes, side, funds)) repairCell(cell, terrainTypes, funds);
        // paid compares funds before and after, so a repair with nothing missing or no money
        // leaves it false.
        outcome.paid = funds != fundsBefore;
    }
    return outcome;
}

void passTurn(int& currentSide, UnitLists& units, Players& players, const GameMap& map,
              const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes, MatchTally& tally) {
    for (Unit& u : units[static_cast<size_t>(currentSide)]) u.acted = false;
    // Side 1 moves second, so the end of its turn closes the round: income is paid, side 0 moves
    // again and the day is counted.
    if (currentSide == 1) {
        payRoundIncome(players, map, terrainTypes);
        currentSide = 0;
        countNextDay(tally);
    } else {
        currentSide = 1;
    }
    // This runs after the switch, so the side about to move is the one resupplied.
    serviceUnits(players[static_cast<size_t>(currentSide)].side, players, map, terrainTypes, units, unitTypes);
}
