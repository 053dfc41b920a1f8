// The terrain and the unit under a person's cursor, in the bottom corner away from it.
#pragma once

#include <vector>

#include "app/hud/panel_places.h"
#include "data/records.h"

// cursorColumn is the screen column (0 to 19) the cursor is drawn in: below 10 the panels go to
// the right, otherwise to the left. They stand at the bottom (top 380) unless the match overlays
// raise them to the top of the screen (top 0), off a unit they would cover.
constexpr int kCellPanelBottom = 380;
void drawCellInfoPanel(const Player& p, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                       const TerrainTable& terrainTypes, int cursorColumn, int top = kCellPanelBottom);
// The screen the panels take: the terrain's, and the unit's when one stands on the cell.
std::vector<ScreenRect> cellInfoPanelAreas(const Player& p, const UnitLists& units, int cursorColumn,
                                           int top = kCellPanelBottom);
