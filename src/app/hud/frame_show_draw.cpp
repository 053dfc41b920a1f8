#include "app/hud/frame_show_draw.h"
#include "platform/catalog.h"

#include <algorithm>
#include <string>

#include "platform/kit.h"

namespace {

gfx::Color white() { return gfx::color(255, 255, 255); }

void drawCursor(const ShownCursor& c, const Player& p, const ViewPlacement& view) {
    gfx::image(view.cellX(c.cell[0]), view.cellY(c.cell[1]), p.cursorImage, true);
}

// Red is an enemy's threat, grey an own unit that has already acted: neither can be moved.
gfx::Color tintColour(RangeTint tint) {
    if (tint == RangeTint::Enemy) return gfx::color(255, 0, 0);
    if (tint == RangeTint::Acted) return gfx::color(128, 128, 128);
    return gfx::color(0, 0, 255);
}

void drawRange(const ShownRange& range, const ViewPlacement& view) {
    const gfx::Color colour = tintColour(range.tint);
    gfx::setBlend(1, 100);
    for (int r = view.viewY; r < view.viewY + kViewRows; ++r) {
        if (r < 0 || r >= static_cast<int>(range.reachable.size())) continue;
        const auto& row = range.reachable[static_cast<size_t>(r)];
        for (int c = view.viewX; c < view.viewX + kViewColumns; ++c) {
            if (c < 0 || c >= static_cast<int>(row.size()) || row[static_cast<size_t>(c)] == 0) continue;
            gfx::rect(view.cellX(c), view.cellY(r), view.cellX(c) + kTile, view.cellY(r) + kTile, colour, true);
        }
    }
    gfx::setBlend(0, 0);
}

void drawMenu(const ShownMenu& menu, const Player& p) {
    // The buttons are pictures of their words, one set for each language.
    const bool english =
        sys::language() == kLanguageEnglish && p.commandImagesEnglish != nullptr && p.menuImagesEnglish != nullptr;
    const int* icons = menu.kind == 0 ? (english ? p.commandImagesEnglish : p.commandImages)->data()
                                      : (english ? p.menuImagesEnglish : p.menuImages)->data();
    const int iconCount = menu.kind == 0 ? 5 : 4;
    int y = menu.top;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(static_cast<uint32_t>(menu.items) & (1u << bit))) continue;
        gfx::image(menu.left, y, bit < iconCount ? icons[bit] : -1, true);
        y += 32;
    }
    gfx::setBlend(1, 100);
    gfx::rect(menu.left, menu.top + 32 * menu.selection, menu.left + 64, menu.top + 32 + 32 * menu.selection, white(),
              true);
    gfx::setBlend(0, 0);
}

// Movement, attack and defence of each type, in columns between its name and its price, and after
// the price what else it can do. The name has eight characters' room; the price's column ends at
// kPriceEnd, its heading set flush with the numbers; the role keeps 4 px clear of the border.
constexpr int kNameColumn = 192;
constexpr int kNameEnd = 256;
constexpr int kStatColumns[3] = {248, 288, 328};
constexpr const char* kStatHeadings[3] = {trLater("移動"), trLater("攻撃"), trLater("防御")};
constexpr int kPriceEnd = 412;
constexpr int kRoleColumn = 420;
constexpr int kListLeft = 160;
constexpr int kListRight = 480;
// The panel hides the map under it, so the numbers read on any terrain.
gfx::Color panelColour() { return gfx::color(16, 20, 28); }

void drawStatHeadings(gfx::Color colour) {
    gfx::rect(kListLeft, 48, kListRight, 64, panelColour(), true);
    for (int c = 0; c < 3; ++c) gfx::text(kStatColumns[c], 48, tr(kStatHeadings[c]), colour);
    const std::string price = tr("価格");
    gfx::text(kPriceEnd - 8 * sys::cp932Length(price), 48, price, colour);
    gfx::text(kRoleColumn, 48, tr("役割"), colour);
}

// The roles a player asks about before buying: takes buildings, builds and repairs them.
const char* roleText(const UnitType& t) {
    if (capturesBuildings(t) && buildsAndRepairs(t)) return trLater("占/建");
    if (capturesBuildings(t)) return trLater("占領");
    if (buildsAndRepairs(t)) return trLater("建設");
    return "";
}

// A row the side cannot pay for is drawn dimmed, picture and text alike, still readable.
void drawTypeRow(const UnitType& t, int side, int y, bool affordable) {
    const gfx::Color colour = affordable ? white() : gfx::color(150, 150, 150);
    if (!affordable) gfx::setBrightness(150, 150, 150);
    gfx::image(160, y - 8, t.images[static_cast<size_t>(side)], true);
    gfx::setBrightness(255, 255, 255);
    {
        const gfx::TextBox nameBox(kNameColumn, y, kNameEnd, y + 16);
        gfx::textf(kNameColumn, y, colour, "%s", tr(t.name).c_str());
    }
    const int stats[3] = {t.move, t.attack, t.defence};
    for (int c = 0; c < 3; ++c) gfx::textf(kStatColumns[c] + 8, y, colour, "%3d", stats[c]);
    gfx::textf(kPriceEnd - 48, y, colour, "%6d", t.price);
    gfx::text(kRoleColumn, y, tr(roleText(t)), affordable ? gfx::color(255, 224, 128) : colour);
}

void drawProduction(const ShownProduction& list, const UnitTypeTable& unitTypes) {
    const gfx::TextBox box(kListLeft, 32, kListRight - 4, 448);
    gfx::rect(kListLeft, 32, kListRight, 48, panelColour(), true);
    gfx::rect(kListLeft, 64, kListRight, 448, panelColour(), true);
    gfx::rect(kListLeft - 1, 31, kListRight + 1, 449, gfx::color(90, 96, 110), false);
    gfx::text(kListLeft, 32, tr("資金"), white(), gfx::color(0, 0, 0));
    gfx::textf(kPriceEnd - 48, 32, white(), "%6d", list.funds);
    drawStatHeadings(white());
    for (size_t i = 0; i < unitTypes.size(); ++i) {
        const UnitType& t = unitTypes[i];
        drawTypeRow(t, list.side, 72 + 32 * static_cast<int>(i), t.price <= list.funds);
    }
    gfx::setBlend(1, 128);
    gfx::rect(kListLeft, (list.selection + 2) * 32, kListRight, (list.selection + 3) * 32, white(), true);
    gfx::setBlend(0, 0);
}

bool figureShown(const ShownBattle& b, int who, int k) {
    int before = b.before[who];
    int lost = before - b.after[who];
    if (b.frame < kFiguresVanish) return k <= before;
    return k <= before && k > lost;
}

bool figureExplodes(const ShownBattle& b, int who, int k) {
    return b.frame >= kExplosionStart && b.frame <= kExplosionEnd && k <= b.before[who] - b.after[who];
}

int explosionTile(const ShownBattle& b, const BattleDisplay& pictures) {
    size_t frame = static_cast<size_t>((b.frame - kExplosionStart) / 3);
    return frame < pictures.explosion.size() ? pictures.explosion[frame] : -1;
}

int numberTile(const BattleDisplay& pictures, int n) {
    return n >= 0 && static_cast<size_t>(n) < pictures.numbers.size() ? pictures.numbers[static_cast<size_t>(n)] : -1;
}

// Rows of five figures: row r holds figure 5 - r and figure 10 - r of each unit, the attacker's
// running left from the middle, the defender's (mirrored, facing it) running right.
void drawFigures(const ShownBattle& b, const BattleDisplay& pictures) {
    for (int r = 0; r < 5; ++r) {
        const int y = 240 + 16 * r;
        const int i = 5 - r;
        struct Place {
            int who;
            int k;
            int x;
        };
        const Place places[4] = {
            {0, i, 230 + 16 * r},
            {0, i + 5, 190 + 16 * r},
            {1, i, 410 - 16 * r},
            {1, i + 5, 450 - 16 * r},
        };
        for (const Place& p : places) {
            if (!figureShown(b, p.who, p.k)) continue;
            if (p.who == 0)
                gfx::image(p.x, y, b.picture[0], true);
            else
                gfx::imageMirrored(p.x, y, b.picture[1], true);
        }
        for (const Place& p : places)
            if (figureExplodes(b, p.who, p.k)) gfx::image(p.x, y, explosionTile(b, pictures), true);
    }
}

// The battle's scene over the veiled map: both backdrops, the figures and the numbers.
void drawBattleScene(const ShownBattle& b, const BattleDisplay& pictures) {
    gfx::setBlend(1, 128);
    gfx::rect(0, 0, 640, 480, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::image(120, 140, b.backdrop[0], true);
    gfx::image(320, 140, b.backdrop[1], true);
    drawFigures(b, pictures);
    gfx::image(290, 110, numberTile(pictures, b.shown[0]), true);
    gfx::image(320, 110, numberTile(pictures, b.shown[1]), true);
}

// What one of the two cells shows: a frame round it from the start, then the blow it took
// rising over it and, when its unit is lost, the explosion on it.
void drawCellOutcome(const ShownBattle& b, const BattleDisplay& pictures, int who, Cell cell, const ViewPlacement& view) {
    if (cell[0] < view.viewX || cell[0] >= view.viewX + kViewColumns || cell[1] < view.viewY ||
        cell[1] >= view.viewY + kViewRows)
        return;
    const int x = view.cellX(cell[0]);
    const int y = view.cellY(cell[1]);
    gfx::rect(x, y, x + kTile, y + kTile, who == 0 ? gfx::color(255, 220, 90) : gfx::color(255, 80, 60), false);
    if (b.frame < kOnMapHits || b.before[who] <= 0) return;
    const int lost = b.before[who] - b.after[who];
    if (b.after[who] == 0) {
        const size_t tile = static_cast<size_t>((b.frame - kOnMapHits) / kOnMapFramesPerTile);
        if (tile < pictures.explosion.size()) gfx::image(x, y, pictures.explosion[tile], true);
    }
    if (lost <= 0) return;
    const std::string text = b.after[who] == 0 ? tr("撃破") : std::to_string(-lost);
    const int rise = std::min(b.frame - kOnMapHits, 12);
    const int width = 8 * sys::cp932Length(text);
    gfx::text(x + (kTile - width) / 2, std::max(0, y - 4 - rise), text, gfx::color(255, 110, 90), gfx::color(0, 0, 0));
}

void drawBattle(const ShownBattle& b, const BattleDisplay& pictures, const ViewPlacement& view) {
    if (!b.onMap) return drawBattleScene(b, pictures);
    drawCellOutcome(b, pictures, 0, b.attacker, view);
    drawCellOutcome(b, pictures, 1, b.defender, view);
}

}  // namespace

void drawFrameShow(const FrameShow& show, const Player& player, const UnitTypeTable& unitTypes,
                   const BattleDisplay& battle, const ViewPlacement& view) {
    for (const ShownItem& item : show.items) {
        if (const auto* cursor = std::get_if<ShownCursor>(&item)) drawCursor(*cursor, player, view);
        if (const auto* range = std::get_if<ShownRange>(&item)) drawRange(*range, view);
        if (const auto* menu = std::get_if<ShownMenu>(&item)) drawMenu(*menu, player);
        if (const auto* list = std::get_if<ShownProduction>(&item)) drawProduction(*list, unitTypes);
        if (const auto* fight = std::get_if<ShownBattle>(&item)) drawBattle(*fight, battle, view);
    }
}
