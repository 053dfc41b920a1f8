/*
 * Places on-screen panels where they hide as few cells that matter as possible. Each places
 * function returns candidate rectangles in order of preference. firstClearPlace takes the earliest
 * candidate with the fewest overlaps against the rectangles to keep clear: the cells from
 * cellsToKeepInView, plus any panels already placed. Places in the frame above and below a small
 * map come first, because a panel there covers no cell.
 */
#include "app/hud/panel_places.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kScreenW = kViewColumns * kTile;
constexpr int kScreenH = kViewRows * kTile;
// The rim of the frame round a small map (app/map_view.cpp), which a panel leaves free.
constexpr int kRim = 6;
// Panels at the edge of the screen keep this far from it.
constexpr int kMargin = 8;

// Turns a position and size into ScreenRect's corner form, whose right and bottom edges overlaps
// treats as exclusive.
ScreenRect at(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

// In the frame above and below the map, where there is room: a panel there covers no cell at all.
void addFramePlaces(std::vector<ScreenRect>& places, const ScreenRect& map, int x, int width, int height,
                    bool belowFirst) {
    // The room between the map's rim and the screen's edge. A candidate is added only where the
    // panel fits, centred in that room. Example: map.y1 100 leaves 94 above; a panel 40 high goes
    // at y 27.
    const int above = map.y1 - kRim;
    const int below = kScreenH - map.y2 - kRim;
    std::vector<ScreenRect> frame;
    if (above >= height) frame.push_back(at(x, (above - height) / 2, width, height));
    if (below >= height) frame.push_back(at(x, map.y2 + kRim + (below - height) / 2, width, height));
    // Puts the room below ahead of the room above.
    if (belowFirst) std::reverse(frame.begin(), frame.end());
    places.insert(places.end(), frame.begin(), frame.end());
}

int covered(const ScreenRect& place, const std::vector<ScreenRect>& keep) {
    return static_cast<int>(std::count_if(keep.begin(), keep.end(), [&](const ScreenRect& k) { return overlaps(place, k); }));
}

}  // namespace

// Half-open test: rectangles that only touch do not overlap. Example: {0,0,10,10} and {10,0,20,10}
// fail at 10 < 10.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

ScreenRect mapOnScreen(const ViewPlacement& view, const GameMap& map) {
    // A map larger than the window in either direction covers the whole screen; otherwise the
    // rectangle is the drawn map at left and top.
    const int columns = std::min(mapWidth(map), kViewColumns);
    const int rows = std::min(mapHeight(map), kViewRows);
    if (mapWidth(map) > kViewColumns || mapHeight(map) > kViewRows) return {0, 0, kScreenW, kScreenH};
    return {view.left, view.top, view.left + columns * kTile, view.top + rows * kTile};
}

std::vector<ScreenRect> cellsToKeepInView(const UnitLists& units, const ViewPlacement& view, Cell cursor) {
    std::vector<ScreenRect> keep;
    auto add = [&](int x, int y) {
        // Cells outside the window are skipped. The cursor follows the same rule, so a far-off
        // cursor adds nothing.
        if (x < view.viewX || x >= view.viewX + kViewColumns || y < view.viewY || y >= view.viewY + kViewRows) return;
        keep.push_back(at(view.cellX(x), view.cellY(y), kTile, kTile));
    };
    for (const auto& list : units)
        for (const Unit& u : list) add(u.x, u.y);
    add(cursor[0], cursor[1]);
    return keep;
}

ScreenRect firstClearPlace(const std::vector<ScreenRect>& places, const std::vector<ScreenRect>& keep) {
    // An empty list gives a default rectangle.
    if (places.empty()) return {};
    size_t best = 0;
    int fewest = covered(places[0], keep);
    // The loop stops once a place covers nothing, and the strict < keeps the earlier place on
    // ties.
    for (size_t i = 1; i < places.size() && fewest > 0; ++i) {
        const int n = covered(places[i], keep);
        if (n < fewest) {
            fewest = n;
            best = i;
        }
    }
    return places[best];
}

std::vector<ScreenRect> statusStripPlaces(const ScreenRect& map, int cursorColumn, int width, int height) {
    std::vector<ScreenRect> places;
    addFramePlaces(places, map, (kScreenW - width) / 2, width, height, false);
    // Away is the side opposite the cursor. Example: a cursor column of 3 puts away at the right
    // edge and near at 0; the order is top-away, top-near, bottom-near, bottom-away.
    const int away = cursorColumn < kViewColumns / 2 ? kScreenW - width : 0;
    const int near = kScreenW - width - away;
    places.push_back(at(away, 0, width, height));
    places.push_back(at(near, 0, width, height));
    places.push_back(at(near, kScreenH - height, width, height));
    places.push_back(at(away, kScreenH - height, width, height));
    return places;
}

std::vector<ScreenRect> bannerPlaces(const ScreenRect& map, int height) {
    std::vector<ScreenRect> places;
    // Below the map first: the strip has the frame above it.
    addFramePlaces(places, map, 0, kScreenW, height, true);
    // On the rows of cells, so a band covers as few rows as it can: the middle first, then
    // further and further from it.
    std::vector<int> tops;
    // Tops start at map.y1 % kTile, so each band lines up with the cell rows of a centred small
    // map. The stable sort by distance from the middle keeps the upper of two equally distant
    // bands first.
    for (int y = map.y1 % kTile; y + height <= kScreenH; y += kTile) tops.push_back(y);
    const int middle = (kScreenH - height) / 2;
    std::stable_sort(tops.begin(), tops.end(), [&](int a, int b) { return std::abs(a - middle) < std::abs(b - middle); });
    for (int y : tops) places.push_back(at(0, y, kScreenW, height));
    return places;
}

std::vector<ScreenRect> victoryPanelPlaces(const ScreenRect& map, int width, int height) {
    std::vector<ScreenRect> places;
    addFramePlaces(places, map, (kScreenW - width) / 2, width, height, false);
    const int middleX = (kScreenW - width) / 2;
    const int middleY = (kScreenH - height) / 2;
    const int right = kScreenW - width - kMargin;
    const int bottom = kScreenH - height - kMargin;
    // After the frame places come the centre, then the middles of the edges, then the corners,
    // each kMargin in from the screen's edge.
    for (const Cell corner : {Cell{middleX, middleY}, Cell{middleX, kMargin}, Cell{middleX, bottom},
                              Cell{kMargin, middleY}, Cell{right, middleY}, Cell{kMargin, kMargin}, Cell{right, kMargin},
                              Cell{kMargin, bottom}, Cell{right, bottom}})
        places.push_back(at(corner[0], corner[1], width, height));
    return places;
}
