/*
 * Decides whether the minimap is shown and at what scale, maps minimap pixels back to map cells,
 * and finds the view that centres a chosen cell.
 */
#include "match/minimap_place.h"

#include <algorithm>

#include "data/view_layout.h"
#include "match/turn_scratch.h"

bool minimapWanted(const Player& mover, bool ownTurn, bool chosen) {
    // Battles and the victory screen never show it, nor does an unchosen setting.
    if (!chosen || mover.mode == Battle || mover.mode == Victory) return false;
    return !ownTurn || mover.mode == Browse || mover.mode == UnitSelected;
}

MinimapPlace minimapPlace(const GameMap& map, bool wanted) {
    MinimapPlace place;
    const int w = mapWidth(map);
    const int h = mapHeight(map);
    // A map that fits the 20 x 15 view gets no minimap.
    if (!wanted || w <= 0 || h <= 0 || (w <= kViewColumns && h <= kViewRows)) return place;
    // The scale is the smaller of the two fits, limited to 1 to 4 pixels; e.g. 40 x 30 gives 4,
    // and a 200-wide map gives 0, raised to 1, so its minimap is 200 pixels wide.
    place.cell = std::clamp(std::min(kMinimapMostWidth / w, kMinimapMostHeight / h), 1, 4);
    place.shown = true;
    place.x = kMinimapLeft;
    place.y = kMinimapTop;
    place.width = w * place.cell;
    place.height = h * place.cell;
    return place;
}

bool minimapCellAt(const MinimapPlace& place, const GameMap& map, int px, int py, Cell& cell) {
    if (!place.contains(px, py)) return false;
    const int column = (px - place.x) / place.cell;
    const int row = (py - place.y) / place.cell;
    // Rows may be shorter than the map's width, so the column is checked against the clicked row's
    // own length.
    if (row < 0 || row >= mapHeight(map) || column < 0 || column >= static_cast<int>(map[static_cast<size_t>(row)].size()))
        return false;
    cell = {column, row};
    return true;
}

Cell viewCentredOn(const GameMap& map, Cell cell) {
    // The cell's column minus half the view is clamped into the map; e.g. on a 40-wide map column
    // 3 gives 0 and column 38 gives 20.
    const int x = std::clamp(cell[0] - kViewColumns / 2, 0, std::max(0, mapWidth(map) - kViewColumns));
    const int y = std::clamp(cell[1] - kViewRows / 2, 0, std::max(0, mapHeight(map) - kViewRows));
    return {x, y};
}
