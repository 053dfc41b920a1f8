#include "rules/apply_command.h"

#include "rules/actions.h"
#include "rules/combat.h"
#include "rules/command_check.h"
#include "rules/purchase.h"
#include "rules/victory.h"

std::string applyCommand(MatchState& s, const Command& c, const Allowance& allowance, int& winner) {
    const int side = s.sideToMove;
    int& funds = s.players[static_cast<size_t>(side)].funds;
    const Position position{s.map, s.units, s.unitTypes, s.terrainTypes, side, funds};
    std::string refusal = commandRefusal(position, c, allowance);
    if (!refusal.empty()) return refusal;
    switch (c.kind) {
        case CommandKind::Move: {
            Unit& u = s.units[static_cast<size_t>(side)][static_cast<size_t>(c.unit)];
            const Cell start{u.x, u.y};
            for (auto cell = c.route.rbegin(); cell != c.route.rend(); ++cell)
                stepOnto(u, *cell, start, s.map, s.terrainTypes, s.unitTypes);
            const Cell from{u.x, u.y};
            const ActionOutcome outcome = performAction(s.map, s.units, funds, side, c.unit, c.action, s.terrainTypes);
            if (c.action == UnitAction::Attack)
                resolveCombat(s.units, s.map, s.unitTypes, s.terrainTypes, from[0], from[1], c.target[0], c.target[1]);
            if ((outcome.captured || c.action == UnitAction::Attack) && enemyHeadquartersGone(s.map, side)) winner = side;
            break;
        }
        case CommandKind::Buy:
            funds -= produceUnit(s.units, s.unitTypes, side, c.unitType, c.factory[0], c.factory[1]);
            break;
        case CommandKind::EndTurn:
            passTurn(s.sideToMove, s.units, s.players, s.map, s.terrainTypes, s.unitTypes, s.tally);
            break;
    }
    return "";
}
