// The strong computer's purchases at the end of its turn: enough capture units for the buildings
// still to take, a builder while there is building work, and at every other free factory the
// combat unit that trades best against what the enemy fields and can reach the enemy from there.
#pragma once

#include "ai/production_planning.h"

PurchasePlan planStrongProduction(const Position& position);
