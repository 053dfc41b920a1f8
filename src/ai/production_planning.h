// The computer's purchases at the end of its turn: a few capture and build-and-repair units,
// and otherwise its strongest combat unit, at every free own factory while funds allow.
#pragma once

#include <vector>

#include "rules/command.h"
#include "rules/command_check.h"

constexpr int kWantedCaptureUnits = 6;
constexpr int kWantedBuilderUnits = 3;

// A turn's purchases, in order, and the factory the cursor rests on once they are made: the last
// one looked at (-1, -1 when there is none), as the computer goes from factory to factory.
struct PurchasePlan {
    std::vector<Command> purchases;
    Cell cursor{-1, -1};
};

PurchasePlan planProduction(const Position& position);
