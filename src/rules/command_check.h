// Whether a command is legal in the position, and if not, why: the one check every command passes
// before the executor applies it, whoever sent it.
#pragma once

#include <string>

#include "rules/command.h"

// The position a command is checked against: the side to move and its funds.
struct Position {
    const GameMap& map;
    const UnitLists& units;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
    int sideToMove;
    int funds;  // the side to move's
    int enemyFunds = 0;  // the other side's: what it could buy next
};

// "" when the whole command is legal; otherwise the reason, in the player's words.
std::string commandRefusal(const Position& position, const Command& command, const Allowance& allowance);
// The route part of a Move alone: the unit may walk it (its action is chosen later, as a person's is).
std::string routeRefusal(const Position& position, const Command& command, const Allowance& allowance);
// The action part of a Move alone, for the unit standing where it is now.
std::string actionRefusal(const Position& position, int side, int unit, UnitAction action, Cell target);
// A purchase: the price the funds must cover and the most units the list may hold.
std::string purchaseRefusal(const Position& position, const Command& command, const Allowance& allowance);
