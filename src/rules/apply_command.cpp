/*
 * Applies a command to the match all at once. applyCommand first lets commandRefusal reject it,
 * then walks a move's route, buys a unit or passes the turn. carryOutAction bundles a unit's
 * action with its battle and the win check, and is shared with the executor that plays a command
 * out over frames.
 */
#include "rules/apply_command.h"

#include "rules/actions.h"
#include "rules/combat.h"
#include "rules/command_check.h"
#include "rules/purchase.h"
#include "rules/victory.h"

ActionDone carryOutAction(GameMap& map, UnitLists& units, int& funds, int side, int index, UnitAction action,
                          Cell target, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    const Unit& u = units[static_cast<size_t>(side)][static_cast<size_t>(index)];
    // The attacker's cell is copied before anything changes, because the battle can erase units
    // from the list that u refers into.
    const Cell from{u.x, u.y};
    const ActionOutcome outcome = performAction(map, units, funds, side, index, action, terrainTypes);
    if (action == UnitAction::Attack) resolveCombat(units, map, unitTypes, terrainTypes, from[0], from[1], target[0], target[1]);
    ActionDone done;
    done.captured = outcome.captured;
    done.paid = outcome.paid;
    // Only a capture or an attack can take a headquarters, so only these two run the check.
    done.won = (outcome.captured || action == UnitAction::Attack) && enemyHeadquartersGone(map, side);
    return done;
}

std::string applyCommand(MatchPosition& s, const Command& c, const Allowance& allowance, int& winner) {
    const int side = s.sideToMove;
    int& funds = s.players[static_cast<size_t>(side)].funds;
    const Position position{s.map, s.units, s.unitTypes, s.terrainTypes, side, funds};
    std::string refusal = commandRefusal(position, c, allowance);
    // The check comes before any change, so a refused command leaves the match untouched.
    if (!refusal.empty()) return refusal;
    switch (c.kind) {
        case CommandKind::Move: {
            Unit& u = s.units[static_cast<size_t>(side)][static_cast<size_t>(c.unit)];
            const Cell start{u.x, u.y};
            // Routes are stored destination first, so the walk runs from the back, starting at the
            // unit's own free cell, to the front.
            for (auto cell = c.route.rbegin(); cell != c.route.rend(); ++cell)
                stepOnto(u, *cell, start, s.map, s.terrainTypes, s.unitTypes);
            if (carryOutAction(s.map, s.units, funds, side, c.unit, c.action, c.target, s.unitTypes, s.terrainTypes).won)
                winner = side;
            break;
        }
        case CommandKind::Buy:
            // Whatever produceUnit returns is taken from the side's funds.
            funds -= produceUnit(s.units, s.unitTypes, side, c.unitType, c.factory[0], c.factory[1]);
            break;
        case CommandKind::EndTurn:
            passTurn(s.sideToMove, s.units, s.players, s.map, s.terrainTypes, s.unitTypes, s.tally);
            break;
    }
    return "";
}
