/*
 * Reports a win for side by scanning every map cell for the other side's headquarters terrain row.
 */
#include "rules/victory.h"

bool enemyHeadquartersGone(const GameMap& map, int side) {
    const int enemyHeadquarters = kHeadquartersRow[side == 0 ? 1 : 0];
    for (const std::vector<MapCell>& row : map)
        for (const MapCell& cell : row)
            if (cell.terrain == enemyHeadquarters) return false;
    return true;
}
