/*
 * Draws the terrain panel and, when a unit stands on the cursor cell, a unit panel beside it, on
 * the side of the screen away from the cursor. cellInfoPanelAreas computes the same rectangles
 * from the same column rule without drawing, so the two must change together. The small icons come
 * from the player's infoImages by fixed index.
 */
#include "app/hud/cell_info_panel.h"
#include "rules/unit_at.h"
#include "platform/catalog.h"

#include "platform/kit.h"

namespace {

// Index 0 sits by defence, 1 by attack, 2 by durability, 3 by hit points, 4 by ammo and 5 by fuel,
// as the calls below use them; -1 when the player has no icon set.
int icon(const Player& p, int index) { return p.infoImages ? (*p.infoImages)[static_cast<size_t>(index)] : -1; }

}  // namespace

std::vector<ScreenRect> cellInfoPanelAreas(const Player& p, const UnitLists& units, int cursorColumn, int top) {
    // Example: a cursor in column 4 puts the terrain panel at x 560 and the unit panel at 460, to
    // its left; column 12 puts them at 0 and 80.
    const bool right = cursorColumn < 10;
    const int xt = right ? 560 : 0;
    const int xu = right ? 460 : 80;
    std::vector<ScreenRect> areas{{xt, top, xt + 80, top + 100}};
    if (unitOn(units, Cell{p.cursorX, p.cursorY})) areas.push_back({xu, top, xu + 100, top + 100});
    return areas;
}

void drawCellInfoPanel(const Player& p, const UnitLists& units, const GameMap& map, const UnitTypeTable& unitTypes,
                       const TerrainTable& terrainTypes, int cursorColumn, int top) {
    const int cursorX = p.cursorX;
    const int cursorY = p.cursorY;
    const gfx::Color white = gfx::color(255, 255, 255);
    const gfx::Color black = gfx::color(0, 0, 0);
    const Unit* unit = unitOn(units, Cell{cursorX, cursorY});
    const bool right = cursorColumn < 10;
    const int xt = right ? 560 : 0;
    const int xu = right ? 460 : 80;

    // Half-transparent black backings go down first, then blending is reset so the text and
    // pictures draw opaque.
    gfx::setBlend(1, 128);
    gfx::rect(xt, top, xt + 80, top + 100, black, true);
    if (unit) gfx::rect(xu, top, xu + 100, top + 100, black, true);
    gfx::setBlend(0, 255);

    const MapCell& cell = map[static_cast<size_t>(cursorY)][static_cast<size_t>(cursorX)];
    const TerrainType& t = terrainTypes[static_cast<size_t>(cell.terrain)];
    {
        const gfx::TextBox box(xt, top, xt + 80, top + 100);
        gfx::textf(xt, top, white, "%s", tr(t.name).c_str());
    gfx::image(xt, top + 16, t.image, true);
    gfx::image(xt, top + 48, icon(p, 0), true);
    gfx::textf(xt + 16, top + 48, white, "%d", t.defence);
    gfx::image(xt, top + 64, icon(p, 2), true);
    // A terrain type with durability -1 shows dashes instead of the cell's own value.
    if (t.durability == -1)
        gfx::textf(xt + 16, top + 64, white, "--");
    else
        gfx::textf(xt + 16, top + 64, white, "%d", cell.durability);
    }

    if (!unit) return;
    const UnitType& y = unitTypes[static_cast<size_t>(unit->type)];
    const gfx::TextBox box(xu, top, xu + 100, top + 100);
    gfx::textf(xu, top, white, "%s", tr(y.name).c_str());
    gfx::image(xu, top + 16, unit->image, true);
    gfx::image(xu, top + 48, icon(p, 0), true);
    gfx::textf(xu + 16, top + 48, white, "%d", y.defence);
    gfx::image(xu, top + 64, icon(p, 1), true);
    gfx::textf(xu + 16, top + 64, white, "%d", y.attack);
    gfx::image(xu, top + 80, icon(p, 3), true);
    gfx::textf(xu + 16, top + 80, white, "%d", unit->hp);
    gfx::image(xu + 50, top + 48, icon(p, 4), true);
    gfx::textf(xu + 66, top + 48, white, "%d", unit->ammo);
    gfx::image(xu + 50, top + 64, icon(p, 5), true);
    gfx::textf(xu + 66, top + 64, white, "%d", unit->fuel);
}
