// The mouse moves a view of a map (the match's, the editor's): the wheel a few cells a notch
// (sideways with Shift held, or with a sideways wheel), and a drag with the right or middle
// button pulls the map along under the pointer. Never past the map's edges: the mouse cannot show
// the space beyond them. The cursor then stays on the cell under the pointer, so the view does
// not jump back to it.
#pragma once

#include "app/hud/map_view.h"
#include "platform/kit.h"

// Cells a view moves for a notch of the wheel.
constexpr int kCellsPerNotch = 2;

// A view of columns x rows cells of kTile pixels from the picture's top left corner, over a map of
// width x height cells.
struct ScrolledView {
    int columns = kViewColumns;
    int rows = kViewRows;
    int width = 0;
    int height = 0;
};

struct MapDrag {
    bool active = false;
    int fromX = 0;  // the pointer's pixel where the drag began
    int fromY = 0;
    Cell fromOrigin{0, 0};
};

// Moves origin (the cell in the view's top left corner) for this frame's wheel and drag; true
// when it moved. A drag starts only on the view.
bool scrollByMouse(Cell& origin, MapDrag& drag, const ScrolledView& view, const in::Mouse& mouse, bool sideways);
// Shift held: the wheel scrolls sideways.
bool wheelSideways();
// After the view moved: the cursor onto the cell under the pointer, or, with the pointer off the
// view, onto the nearest cell it shows.
void keepCursorUnderPointer(Cell& cursor, Cell origin, const ScrolledView& view, const in::Mouse& mouse);

// One frame of it in the match, before the view is drawn: for a person looking over the map or
// choosing a destination (the menus, a walk and the computer's turn leave the view alone).
void scrollMatchView(MapView& view, MapDrag& drag, const GameMap& map, Player& player);
