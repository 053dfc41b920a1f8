#include "match/pointer_on_map.h"

#include "config/pointer.h"
#include "match/minimap_place.h"
#include "match/mouse_buttons.h"
#include "data/sounds.h"
#include "data/view_layout.h"

PointerOnMap pointerOnMap(const FrameContext& f) {
    const in::Mouse mouse = in::mouse();
    PointerOnMap pointer;
    // A map smaller than the screen is drawn from (left, top), in its frame.
    pointer.onCell =
        mouse.inside && mapCellAtPixel(f.map, {f.viewX, f.viewY}, mouse.x - f.left, mouse.y - f.top, pointer.cell);
    // The mouse's buttons lie over the map and take the clicks over them.
    const int bar = buttonBarBottom(f.units, {f.player.cursorX, f.player.cursorY}, f.view());
    if (buttonUnderPointer(matchButtons(f.player, f.player.type == Human && f.player.mode == Browse, mouse, bar), mouse))
        pointer.onCell = false;
    // So does the minimap: a click there moves the view, not the cursor onto the cell below it.
    if (mouse.inside && minimapPlace(f.map, minimapWanted(f.player, true, !f.settings || f.settings->minimap != 0)).contains(mouse.x, mouse.y))
        pointer.onCell = false;
    pointer.moved = pointer.onCell && mouse.moved;
    pointer.clicked = pointer.onCell && leftClicked(mouse);
    pointer.cancel = rightClicked(mouse);
    return pointer;
}

bool followPointer(FrameContext& f, const PointerOnMap& pointer) {
    Player& p = f.player;
    if (!pointer.moved || pointer.clicked || (p.cursorX == pointer.cell[0] && p.cursorY == pointer.cell[1])) return false;
    p.cursorX = pointer.cell[0];
    p.cursorY = pointer.cell[1];
    playSound(Sound::CursorStep);
    return true;
}

void cursorToClick(FrameContext& f, const PointerOnMap& pointer) {
    if (!pointer.clicked) return;
    f.player.cursorX = pointer.cell[0];
    f.player.cursorY = pointer.cell[1];
}
