/*
 * Finds the unit on a cell by scanning side 0's list, then side 1's, each in order, and giving the
 * place of the first match.
 */
#include "rules/unit_at.h"

UnitPlace unitAt(const UnitLists& units, Cell cell) {
    for (int side = 0; side < 2; ++side) {
        const auto& list = units[static_cast<size_t>(side)];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].x == cell[0] && list[i].y == cell[1]) return UnitPlace{side, static_cast<int>(i)};
    }
    // Neither list has a unit on the cell: side and index stay -1.
    return UnitPlace{};
}

const Unit* unitOn(const UnitLists& units, Cell cell) {
    const UnitPlace place = unitAt(units, cell);
    // Looks the unit up by the place found, so it picks the same unit as unitAt.
    return place.side < 0 ? nullptr : &units[static_cast<size_t>(place.side)][static_cast<size_t>(place.index)];
}
