// The rush: a simple, aggressive sparring partner for the strong computer, played only by
// vortmark-sim. It buys the strongest attackers it can pay for and a few capture units, sends
// everything the shortest way at the enemy headquarters, strikes the unit that stands on it, and
// captures it with the first capture unit that gets there. Like the computers it reads the
// position and returns commands; the same position always gives the same ones.
#pragma once

#include <optional>

#include "ai/production_planning.h"
#include "rules/command.h"
#include "rules/command_check.h"

// The next unit's whole move; empty once every unit of the side to move has acted.
std::optional<Command> planRushMove(const Position& position);
// The purchases at the end of its turn.
PurchasePlan planRushProduction(const Position& position);
