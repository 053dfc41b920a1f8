// The strong computer's next move as a command: the unit it chose, the route to the cell it chose,
// and what the unit does where the route ends.
#pragma once

#include <optional>

#include "rules/command.h"
#include "rules/command_check.h"

// Empty once every unit of the side to move has acted. riskScale weighs the enemy's blows in
// percent of the usual weight.
std::optional<Command> planStrongMove(const Position& position, int day, int riskScale = 100);
