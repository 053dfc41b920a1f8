// What an attack will do, shown before it is made: the target's hit points before and after the
// blow, the counter the attacker takes, which unit would be destroyed, and what each blow takes
// off a building under the unit it lands on (a blow on a unit wears the ground too). The numbers
// come from forecastCombat, the battle's own arithmetic.
#pragma once

#include <array>
#include <string>

#include "data/records.h"
#include "match/menu_place.h"
#include "rules/combat.h"

constexpr int kForecastWidth = 176;

// One line of the panel for a unit with hp hit points that loses loss of them.
std::string forecastHitPoints(int hp, int loss);
// The line for the ground under a unit as the battle leaves it: "" when it takes no wear (no
// building, or one the blow does not reach), its durability before and after, or that it is
// wrecked.
std::string forecastBuildingWear(const MapCell& before, const MapCell& after);

// The panel for the attacker at `from` hitting the unit at `to`, which is target number rank
// (from 1) of count. It goes beside the command menu (menu): by its fixed column, toward the middle
// of the screen; beside a clicked cell, on the menu's far side from the cell, or where that runs off
// the screen, on the cell's other side. Nothing is drawn when either cell holds no unit.
void drawForecastPanel(const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                       const TerrainTable& terrainTypes, Cell from, Cell to, int rank, int count, const MenuPlace& menu);
// The panel's top left corner for a panel of height pixels beside menu.
std::array<int, 2> forecastPanelCorner(const MenuPlace& menu, int height);
