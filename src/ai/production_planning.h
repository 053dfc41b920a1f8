// The computer's purchases at the end of its turn: a few capture and build-and-repair units,
// and otherwise its strongest combat unit, at every free own factory while funds allow.
#pragma once

#include "data/records.h"

constexpr int kWantedCaptureUnits = 6;
constexpr int kWantedBuilderUnits = 3;

void planProduction(UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                    const TerrainTable& terrainTypes, Player& player);
