// What each unit of the computer does: where it goes (its role's plan) and what it does where the
// route ends, as one command. Every rule is a scan in a fixed order with a fixed tie-break, so the
// same match plays the same way every time.
#pragma once

#include "rules/command.h"
#include "rules/command_check.h"

// The whole move of unit (an index in the list of the side to move): the route its role plans,
// then its action where the route ends.
Command planComputerMove(const Position& position, int unit);

// The action of the unit standing on cell: strike, capture, build or repair, or wait.
UnitAction computerActionAt(const Position& position, int unit, Cell cell, Cell& target);

// The strike test of the attack action: at least 10 means the strike takes a hit point.
int strikeScore(const Unit& attacker, const Unit& defender, const UnitTypeTable& unitTypes,
                const TerrainTable& terrainTypes, const GameMap& map);
