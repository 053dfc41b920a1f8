/*
 * Scrolls a map view with the mouse: dragging with the right or middle button pans by whole cells,
 * and the wheel steps kCellsPerNotch cells, sideways when a Shift key is held. scrollByMouse keeps
 * the drag in MapDrag across frames and clamps the origin to the map. scrollMatchView applies it
 * only for a human player browsing or with a unit selected, then moves the cursor under the
 * pointer or back into view.
 */
#include "app/hud/map_scrolling.h"

#include <algorithm>

#include "match/turn_scratch.h"

namespace {

constexpr int kLeftShiftKey = 42;
constexpr int kRightShiftKey = 54;

bool onView(const ScrolledView& view, int x, int y) {
    return x >= 0 && y >= 0 && x < view.columns * kTile && y < view.rows * kTile;
}

}  // namespace

bool scrollByMouse(Cell& origin, MapDrag& drag, const ScrolledView& view, const in::Mouse& mouse, bool sideways) {
    const Cell before = origin;
    constexpr uint32_t kPanButtons = in::kMouseRight | in::kMouseMiddle;
    // A drag starts only on a press inside the view, recording the pointer and the origin at that
    // moment; releasing both buttons ends it.
    if ((mouse.pressed & kPanButtons) && mouse.inside && onView(view, mouse.x, mouse.y)) drag = {true, mouse.x, mouse.y, before};
    if (!(mouse.held & kPanButtons)) drag.active = false;
    Cell wanted = before;
    // The cell that was under the pointer stays under it, a whole cell at a time.
    if (drag.active) wanted = {drag.fromOrigin[0] - (mouse.x - drag.fromX) / kTile, drag.fromOrigin[1] - (mouse.y - drag.fromY) / kTile};
    wanted[0] += kCellsPerNotch * (sideways ? -mouse.wheelY : mouse.wheelX);
    wanted[1] += kCellsPerNotch * (sideways ? 0 : -mouse.wheelY);
    if (wanted == before) return false;
    // The origin is clamped to 0 through size minus view; a map smaller than the view stays at 0.
    origin = {std::clamp(wanted[0], 0, std::max(0, view.width - view.columns)),
              std::clamp(wanted[1], 0, std::max(0, view.height - view.rows))};
    return origin != before;
}

bool wheelSideways() {
    uint8_t keys[256];
    in::keys(keys);
    return keys[kLeftShiftKey] || keys[kRightShiftKey];
}

void keepCursorUnderPointer(Cell& cursor, Cell origin, const ScrolledView& view, const in::Mouse& mouse) {
    if (mouse.inside && onView(view, mouse.x, mouse.y)) {
        const Cell cell{origin[0] + mouse.x / kTile, origin[1] + mouse.y / kTile};
        if (cell[0] < view.width && cell[1] < view.height) {
            cursor = cell;
            return;
        }
    }
    // Off the view, the cursor is clamped into the visible cells so it never sits out of sight.
    cursor[0] = std::clamp(cursor[0], std::max(origin[0], 0), std::min(origin[0] + view.columns, view.width) - 1);
    cursor[1] = std::clamp(cursor[1], std::max(origin[1], 0), std::min(origin[1] + view.rows, view.height) - 1);
}

void scrollMatchView(MapView& view, MapDrag& drag, const GameMap& map, Player& player) {
    // Any other player or mode ends the drag, so it does not resume later.
    if (player.type != Human || (player.mode != Browse && player.mode != UnitSelected)) {
        drag.active = false;
        return;
    }
    const in::Mouse mouse = in::mouse();
    const ScrolledView area{kViewColumns, kViewRows, mapWidth(map), mapHeight(map)};
    Cell origin{view.viewX, view.viewY};
    if (!scrollByMouse(origin, drag, area, mouse, wheelSideways())) return;
    view.viewX = origin[0];
    view.viewY = origin[1];
    Cell cursor{player.cursorX, player.cursorY};
    Cell cell{0, 0};
    // The match reads the pointer on its map through the map view's one function.
    if (mouse.inside && mapCellAtPixel(map, origin, mouse.x, mouse.y, cell))
        cursor = cell;
    else
        keepCursorUnderPointer(cursor, origin, area, mouse);
    player.cursorX = cursor[0];
    player.cursorY = cursor[1];
}
