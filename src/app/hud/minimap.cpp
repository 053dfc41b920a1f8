/*
 * Draws the minimap, shows or hides it from a key or joypad button, and turns a click on it into a
 * view move. drawMinimap paints terrain, then held buildings, then units, then the view's frame,
 * so each layer lies over the one before it. tileFor caches shrunken terrain tiles in
 * MinimapState. toggleMinimapOnKey keeps the last frame's key state in that same state, so a held
 * key toggles only once.
 */
#include "app/hud/minimap.h"

#include <algorithm>

#include "app/game.h"
#include "config/pointer.h"
#include "config/settings.h"
#include "data/sounds.h"
#include "session/running_match.h"

namespace {

// Gives -1 for a terrain row outside the table. At 4 pixels or more the row's miniImage is used
// whole; below that a size x size piece is cut from it once and cached, with -2 marking a slot not
// cut yet. A new size, or a table of a different length, resets every slot.
int tileFor(MinimapState& s, const TerrainTable& terrainTypes, int row, int size) {
    if (row < 0 || row >= static_cast<int>(terrainTypes.size())) return -1;
    if (size >= 4) return terrainTypes[static_cast<size_t>(row)].miniImage;
    if (s.tileSize != size || s.tiles.size() != terrainTypes.size()) {
        s.tileSize = size;
        s.tiles.assign(terrainTypes.size(), -2);
    }
    int& tile = s.tiles[static_cast<size_t>(row)];
    if (tile == -2) tile = gfx::pictureTile(terrainTypes[static_cast<size_t>(row)].miniImage, 0, 0, size, size);
    return tile;
}

gfx::Color sideColour(int side, bool unit) {
    // Side 0 gets red shades and any other side blue ones; units take the strong shade, held
    // buildings the pale one.
    if (side == 0) return unit ? gfx::color(255, 60, 50) : gfx::color(255, 170, 150);
    return unit ? gfx::color(50, 110, 255) : gfx::color(160, 200, 255);
}

}  // namespace

void drawMinimap(MinimapState& s, const GameMap& map, const UnitLists& units, const TerrainTable& terrainTypes,
                 const MinimapPlace& place, Cell viewOrigin) {
    if (!place.shown) return;
    const int c = place.cell;
    gfx::rect(place.x - 2, place.y - 2, place.x + place.width + 2, place.y + place.height + 2, gfx::color(0, 0, 0), true);
    for (const auto& row : map)
        for (const MapCell& cell : row) {
            const int x = place.x + cell.x * c;
            const int y = place.y + cell.y * c;
            gfx::image(x, y, tileFor(s, terrainTypes, cell.terrain, c), true);
            // An unknown terrain row is skipped only after its tile call, so the cell gets no
            // owner colour.
            if (cell.terrain < 0 || cell.terrain >= static_cast<int>(terrainTypes.size())) continue;
            const int owner = terrainTypes[static_cast<size_t>(cell.terrain)].owner;
            // Owner values 1 and 2 stand for sides 0 and 1; any other value leaves the terrain
            // tile uncoloured.
            if (owner == 1 || owner == 2) gfx::rect(x, y, x + c, y + c, sideColour(owner - 1, false), true);
        }
    // Units with a dark rim a pixel beyond their cell, so a single one stands out from the
    // buildings and the terrain of its colour.
    for (int side = 0; side < 2; ++side)
        for (const Unit& u : units[static_cast<size_t>(side)]) {
            const int x = place.x + u.x * c;
            const int y = place.y + u.y * c;
            gfx::rect(x - 1, y - 1, x + c + 1, y + c + 1, gfx::color(20, 20, 20), true);
            // At 3 pixels or more the side's colour fills the whole cell, so the dark rim shows as
            // a one-pixel border outside it.
            const int inset = c >= 3 ? 0 : -1;
            gfx::rect(x - inset, y - inset, x + c + inset, y + c + inset, sideColour(side, true), true);
        }
    // The screen's view, kept to the minimap's area.
    const int x1 = std::max(place.x, place.x + viewOrigin[0] * c);
    const int y1 = std::max(place.y, place.y + viewOrigin[1] * c);
    const int x2 = std::min(place.x + place.width, place.x + (viewOrigin[0] + kViewColumns) * c);
    const int y2 = std::min(place.y + place.height, place.y + (viewOrigin[1] + kViewRows) * c);
    // Nothing is drawn when clipping leaves no area, for example when the view lies wholly past an
    // edge.
    if (x2 > x1 && y2 > y1) {
        gfx::rect(x1, y1, x2, y2, gfx::color(255, 255, 255), false);
        gfx::rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, gfx::color(40, 40, 40), false);
    }
}

void toggleMinimapOnKey(Game& game) {
    uint8_t keys[256];
    in::keys(keys);
    const auto& bound = game.bindings[0].entries;
    // The keyboard key counts only when bindings[0] does not use it; pads 1 and 2 count only when
    // none of their binding masks contains kMinimapButton.
    bool down = std::find(bound.begin(), bound.end(), kMinimapKey) == bound.end() && keys[kMinimapKey] != 0;
    for (int pad = 1; pad <= 2; ++pad) {
        bool free = true;
        for (int mask : game.bindings[static_cast<size_t>(pad)].entries)
            if ((static_cast<uint32_t>(mask) & kMinimapButton) != 0) free = false;
        if (free && (in::pad(pad) & kMinimapButton) != 0) down = true;
    }
    // True only on the frame the key goes down. keyDown starts true, so a key already held at
    // startup does not toggle the minimap.
    const bool fresh = down && !game.minimap.keyDown;
    game.minimap.keyDown = down;
    // keyDown is updated before this check, so a press outside a match, or with an empty map, is
    // still used up.
    if (!fresh || game.scene != Scene::Match || mapWidth(game.map) == 0) return;
    // Flips between 0 and 1, and the settings file is rewritten on every toggle.
    game.settings.minimap = game.settings.minimap != 0 ? 0 : 1;
    writeSettingsFile(game.settings);
    playSound(Sound::MenuStep);
}

bool moveViewByMinimap(Game& game) {
    Player& p = game.players[static_cast<size_t>(game.currentSide)];
    // Matches the ownTurn test in drawMatchOverlays, so the place computed below with true is the
    // same place the minimap was drawn at.
    if (p.type != Human || fedSide(game, game.currentSide) || (p.mode != Browse && p.mode != UnitSelected)) return false;
    const in::Mouse mouse = in::mouse();
    if (!leftClicked(mouse)) return false;
    const MinimapPlace place = minimapPlace(game.map, minimapWanted(p, true, game.settings.minimap != 0));
    Cell cell{0, 0};
    if (!minimapCellAt(place, game.map, mouse.x, mouse.y, cell)) return false;
    // The view origin is set directly rather than through followCursor, and the cursor moves onto
    // the clicked cell.
    const Cell origin = viewCentredOn(game.map, cell);
    game.mapView.viewX = origin[0];
    game.mapView.viewY = origin[1];
    p.cursorX = cell[0];
    p.cursorY = cell[1];
    playSound(Sound::CursorStep);
    return true;
}
