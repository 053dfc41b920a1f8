// The summary under the winner's line: how many days the match took, and for each side the units
// it bought and lost, the buildings it holds at the end and the funds its buildings paid it.
#pragma once

#include "data/match_tally.h"
#include "data/records.h"

// Cells whose terrain row belongs to side (owner code side + 1).
int buildingsHeld(const GameMap& map, const TerrainTable& terrainTypes, int side);
// The summary's heading line, below the panel's top.
constexpr int kVictorySummaryTop = 60;
// Drawn inside the victory panel whose top left corner is (x, y).
void drawVictorySummary(const MatchTally& tally, const Players& players, const GameMap& map,
                        const TerrainTable& terrainTypes, int x, int y);
