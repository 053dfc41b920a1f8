#include "app/hud/map_view.h"

#include <string>

#include "platform/kit.h"

namespace {

bool fitsTheWindow(const GameMap& map) { return mapHeight(map) <= kViewRows && mapWidth(map) <= kViewColumns; }

// Round a map that does not fill the screen: a dark ground and a two-tone rim at its edge, so
// the space beside it reads as a frame rather than as cells left undrawn.
void drawFrame(int left, int top, int width, int height) {
    gfx::rect(0, 0, kViewColumns * kTile, kViewRows * kTile, gfx::color(28, 32, 40), true);
    gfx::rect(left - 5, top - 5, left + width + 5, top + height + 5, gfx::color(12, 14, 18), true);
    gfx::rect(left - 4, top - 4, left + width + 4, top + height + 4, gfx::color(150, 132, 96), true);
    gfx::rect(left - 2, top - 2, left + width + 2, top + height + 2, gfx::color(60, 52, 38), true);
}

}  // namespace

void drawHitPoints(int x, int y, const Unit& unit, const UnitTypeTable& unitTypes) {
    if (unit.type < 0 || unit.type >= static_cast<int>(unitTypes.size())) return;
    if (unit.hp >= unitTypes[static_cast<size_t>(unit.type)].maxHp) return;
    const std::string digits = std::to_string(unit.hp);
    // An outline keeps the digits readable on any tile; they sit in the corner the figures leave free.
    const int width = 8 * static_cast<int>(digits.size());
    gfx::text(x + kTile - width - 1, y + kTile - 16, digits, gfx::color(255, 255, 255), gfx::color(0, 0, 0));
}

void followCursor(MapView& view, const GameMap& map, int cx, int cy) {
    if (fitsTheWindow(map)) {
        view.viewX = 0;
        view.viewY = 0;
        return;
    }
    if (cx == view.viewX - 1) --view.viewX;
    if (cy == view.viewY - 1) --view.viewY;
    if (cx - view.viewX == kViewColumns) ++view.viewX;
    if (cy - view.viewY == kViewRows) ++view.viewY;
    // A jump (onto a unit across the map, say) re-centres rather than scrolling; the origin is
    // not held inside the map, so the window may show empty space past an edge.
    if (cx < view.viewX || cx >= view.viewX + kViewColumns || cy < view.viewY || cy >= view.viewY + kViewRows) {
        view.viewX = cx - 10;
        view.viewY = cy - 7;
    }
}

Cell mapScreenOrigin(const GameMap& map) {
    if (!fitsTheWindow(map)) return {0, 0};
    return {(kViewColumns - mapWidth(map)) * kTile / 2, (kViewRows - mapHeight(map)) * kTile / 2};
}

Cell MapView::draw(const UnitLists& units, const GameMap& map, int cursorX, int cursorY,
                   const UnitTypeTable* unitTypes) {
    followCursor(*this, map, cursorX, cursorY);
    const Cell origin = mapScreenOrigin(map);
    left = origin[0];
    top = origin[1];
    if (left > 0 || top > 0) drawFrame(left, top, mapWidth(map) * kTile, mapHeight(map) * kTile);
    const ViewPlacement at = placement();
    const int rows = mapHeight(map);
    for (int y = viewY; y < viewY + kViewRows; ++y) {
        if (y < 0 || y >= rows) continue;
        const auto& row = map[static_cast<size_t>(y)];
        for (int x = viewX; x < viewX + kViewColumns; ++x) {
            if (x < 0 || x >= static_cast<int>(row.size())) continue;
            gfx::image(at.cellX(x), at.cellY(y), row[static_cast<size_t>(x)].image, true);
        }
    }
    for (const auto& list : units) {
        for (const Unit& u : list) {
            if (u.x < viewX || u.x >= viewX + kViewColumns || u.y < viewY || u.y >= viewY + kViewRows) continue;
            if (u.acted) gfx::setBrightness(128, 128, 128);
            gfx::image(at.cellX(u.x), at.cellY(u.y), u.image, true);
            gfx::setBrightness(255, 255, 255);
            if (unitTypes) drawHitPoints(at.cellX(u.x), at.cellY(u.y), u, *unitTypes);
        }
    }
    return {viewX, viewY};
}
