/*
 * Tracks how long the mouse pointer has stayed still and, once it has rested, draws a tooltip for
 * the map cell under it. pointerRestsOnCell keeps the last pointer position and the time it got
 * there in HoverState, starting over on any move, held button or loss of the mouse. drawHoverInfo
 * then builds the lines from the game's tables and sizes the box to the longest.
 */
#include "app/hud/hover_info.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/catalog.h"
#include "rules/unit_at.h"

bool pointerRestsOnCell(HoverState& s, const in::Mouse& mouse, const GameMap& map, const ViewPlacement& view, int now,
                        Cell& cell) {
    // Setting x to -1 makes the next usable frame count as a move, so the wait starts again.
    if (!mouse.inUse || !mouse.inside || mouse.held != 0) {
        s.x = -1;
        return false;
    }
    if (mouse.x != s.x || mouse.y != s.y) {
        s.x = mouse.x;
        s.y = mouse.y;
        s.since = now;
        return false;
    }
    // The pointer's pixel is made relative to the view's corner before the cell lookup, whose
    // false result is passed on.
    if (elapsedSince(now, s.since) < kHoverRestMs) return false;
    return mapCellAtPixel(map, {view.viewX, view.viewY}, mouse.x - view.left, mouse.y - view.top, cell);
}

void drawHoverInfo(const Game& game, Cell cell, int x, int y) {
    const MapCell& ground = cellAt(game.map, cell[0], cell[1]);
    // An unknown terrain index draws no box at all.
    if (ground.terrain < 0 || ground.terrain >= static_cast<int>(game.terrainTypes.size())) return;
    const TerrainType& t = game.terrainTypes[static_cast<size_t>(ground.terrain)];
    std::vector<std::string> lines;
    const std::string durability = t.durability == -1 ? "--" : std::to_string(ground.durability);
    lines.push_back(trFormat("%s　防御%d　耐久%s", tr(t.name).c_str(), t.defence, durability.c_str()));
    const UnitPlace at = unitAt(game.units, cell);
    if (at.side >= 0) {
        const Unit& u = game.units[static_cast<size_t>(at.side)][static_cast<size_t>(at.index)];
        if (u.type >= 0 && u.type < static_cast<int>(game.unitTypes.size())) {
            const UnitType& type = game.unitTypes[static_cast<size_t>(u.type)];
            lines.push_back(trFormat("%s（%s）", tr(type.name).c_str(),
                                     sys::clippedText(game.players[static_cast<size_t>(at.side)].name, 16).c_str()));
            lines.push_back(trFormat("攻撃%d　防御%d　HP%d", type.attack, type.defence, u.hp));
            lines.push_back(trFormat("弾%d　燃料%d", u.ammo, u.fuel));
        }
    }
    int width = 0;
    // The width is 8 px per cp932 unit of the longest line; a 20-unit line gives 160 px and a 168
    // px box.
    for (const std::string& line : lines) width = std::max(width, 8 * sys::cp932Length(line));
    const int w = width + 8;
    const int h = 16 * static_cast<int>(lines.size()) + 6;
    // Below and to the right of the pointer, or on the other side where the screen ends.
    int left = x + 14 + w <= 640 ? x + 14 : x - 6 - w;
    int top = y + 18 + h <= 480 ? y + 18 : y - 6 - h;
    // The clamps keep the box on the screen even when neither side fits.
    left = std::clamp(left, 0, std::max(0, 640 - w));
    top = std::clamp(top, 0, std::max(0, 480 - h));
    gfx::setBlend(1, 215);
    gfx::rect(left, top, left + w, top + h, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::rect(left, top, left + w, top + h, gfx::color(200, 200, 210), false);
    for (size_t i = 0; i < lines.size(); ++i)
        gfx::text(left + 4, top + 3 + 16 * static_cast<int>(i), lines[i], gfx::color(255, 255, 255));
}
