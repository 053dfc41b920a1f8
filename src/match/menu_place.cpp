/*
 * Chooses a menu's screen position: a fixed column opposite the cursor for keys, or beside a
 * clicked cell.
 */
#include "match/menu_place.h"

#include <algorithm>

MenuPlace menuPlace(const ViewPlacement& view, Cell beside, int cursorColumn, int rows) {
    MenuPlace place;
    if (beside[0] < 0) {
        // A cursor in the right half (column 10 or more) puts the menu at x 90, otherwise at x
        // 540; the top stays kMenuTop.
        place.left = cursorColumn > 9 ? 90 : 540;
        return place;
    }
    constexpr int kScreenWidth = 640;
    constexpr int kScreenHeight = 480;
    place.besideCell = true;
    place.cellLeft = view.cellX(beside[0]);
    place.cellTop = view.cellY(beside[1]);
    const int right = place.cellLeft + 2 * kTile;
    // The menu starts two tiles right of the cell's left edge, or sits left of the cell when it
    // would pass x 640.
    place.left = right + kMenuWidth <= kScreenWidth ? right : place.cellLeft - kTile - kMenuWidth;
    const int height = kMenuRowHeight * std::max(rows, 1);
    // A menu always has at least one row; e.g. 3 rows are 96 pixels high, so top is kept between 0
    // and 384.
    place.top = std::clamp(place.cellTop, 0, std::max(0, kScreenHeight - height));
    return place;
}
