// The strong computer's purchases at the end of its turn: enough capture units for the buildings
// still to take (as many as the enemy's while neutral ones are left), a builder while there is building work, and at every other free factory the
// combat unit that trades best against what the enemy fields and can reach the enemy from there.
#pragma once

#include "ai/production_planning.h"

// Without saves, no money waits for a dearer unit next turn: the best type the funds pay for now
// is bought. Nothing is bought at the closed factories.
PurchasePlan planStrongProduction(const Position& position, bool saves = true, const std::vector<Cell>& closed = {});
