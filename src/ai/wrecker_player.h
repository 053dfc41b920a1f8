// The wrecker: a sparring partner for the strong computer, played only by vortmark-sim. It buys
// one striker first (the type with the strongest attack), then capture units. The striker wears
// the enemy's factories down by striking whatever stands on them (each blow on a unit on a
// building wears the building too), then picks off what it can hurt without a bad answer; the
// capture units take the nearest buildings, neutral factories first, and walk onto the enemy
// headquarters when it stands free. Like the computers it reads the position and returns
// commands; the same position always gives the same ones.
#pragma once

#include <optional>

#include "ai/production_planning.h"
#include "rules/command.h"
#include "rules/command_check.h"

// The next unit's whole move; empty once every unit of the side to move has acted.
std::optional<Command> planWreckerMove(const Position& position);
// The purchases at the end of its turn.
PurchasePlan planWreckerProduction(const Position& position);
