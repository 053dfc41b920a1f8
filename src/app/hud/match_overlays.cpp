#include "app/hud/match_overlays.h"

#include <optional>

#include "app/hud/cell_info_panel.h"
#include "app/hud/forecast_panel.h"
#include "app/hud/match_buttons.h"
#include "app/hud/minimap.h"
#include "app/hud/hover_info.h"
#include "app/hud/panel_places.h"
#include "app/hud/status_strip.h"
#include "app/hud/victory_screen.h"
#include "app/hud/victory_summary.h"
#include "config/input.h"
#include "match/unit_commands.h"
#include "platform/catalog.h"
#include "session/net_match.h"
#include "session/running_match.h"
#include "session/net_message.h"

namespace {

constexpr int kNoticeFadeMs = 400;
constexpr int kNoticesTop = 112;
constexpr int kNoticeLineHeight = 24;

// The notices as lines in the upper middle of the screen, newest at the bottom, fading out over
// their last moments.
void drawNotices(const Notices& notices, int now) {
    int y = kNoticesTop;
    for (const Notice& n : notices.list) {
        const int left = kNoticeMs - elapsedSince(now, n.postedAt);
        const int opacity = left >= kNoticeFadeMs ? 255 : 255 * left / kNoticeFadeMs;
        const int width = 8 * sys::cp932Length(n.text);
        const int x = (640 - width) / 2;
        gfx::setBlend(1, opacity * 3 / 4);
        gfx::rect(x - 12, y - 4, x + width + 12, y + 20, gfx::color(0, 0, 0), true);
        gfx::setBlend(1, opacity);
        gfx::rect(x - 12, y - 4, x - 9, y + 20, gfx::color(255, 220, 90), true);
        const gfx::TextBox box(x - 12, y - 4, x + width + 12, y + 20);
        gfx::text(x, y, n.text, gfx::color(255, 255, 255));
        gfx::setBlend(0, 255);
        y += kNoticeLineHeight;
    }
}

// While 攻撃 is highlighted the panel shows the first target (where the choice starts); while
// choosing, the current one.
void drawForecastIfAttacking(const Game& game, const Player& p, const ViewPlacement& view, int cursorColumn) {
    const TurnScratch& s = game.scratch;
    if (p.selIndex < 0 || p.selIndex >= static_cast<int>(game.units[static_cast<size_t>(p.selSide)].size())) return;
    const Unit& attacker = game.units[static_cast<size_t>(p.selSide)][static_cast<size_t>(p.selIndex)];
    std::vector<Cell> targets;
    int index = 0;
    if (p.mode == CommandMenu && s.menuItems != 0 && chosenItem(s.menuItems, s.menuSelection) == AttackItem) {
        targets = attackTargets(game.units, p.selSide, attacker);
    } else if (p.mode == TargetSelect && !s.targets.empty()) {
        targets = s.targets;
        index = s.targetIndex;
    }
    if (index < 0 || index >= static_cast<int>(targets.size())) return;
    drawForecastPanel(game.units, game.map, game.unitTypes, game.terrainTypes, {attacker.x, attacker.y},
                      targets[static_cast<size_t>(index)], index + 1, static_cast<int>(targets.size()),
                      menuPlace(view, s.menuBeside, cursorColumn, s.menuCount));
}

int coveredBy(const std::vector<ScreenRect>& panels, const std::vector<ScreenRect>& cells) {
    int covered = 0;
    for (const ScreenRect& cell : cells)
        for (const ScreenRect& panel : panels)
            if (overlaps(panel, cell)) ++covered;
    return covered;
}

bool showsCellPanel(const Player& p) {
    return p.type == Human && (p.mode == Browse || p.mode == UnitSelected || p.mode == TargetSelect);
}

// A line in a translucent bar, centred at y.
void drawBarLine(const std::string& text, int y) {
    const int width = 8 * sys::cp932Length(text);
    const int x = std::max(0, (640 - width) / 2);
    gfx::setBlend(1, 180);
    gfx::rect(x - 8, y - 4, x + width + 8, y + 20, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::text(x, y, text, gfx::color(255, 255, 255));
}

// A match on a server: who the opponent is and the time left to move along the bottom, and
// while the other side is to move with nothing of it here yet, that it is awaited.
void drawServerMatchLines(Game& game, const Player& p) {
    if (!game.lobby.facts.onServer || !game.net) return;
    const std::string line = serverMatchLine(game);
    if (!line.empty()) drawBarLine(line, 458);
    const NetMatch& net = *game.net;
    const bool waiting = game.feed && game.feed->feeds(game.currentSide) && !game.feed->peek() && p.mode == SelectNext &&
                         !game.pace.turnEndPending;
    if (waiting) drawBarLine(net.localSide < 0 ? tr("次の手を待っています") : tr("相手の手を待っています"), 228);
}

}  // namespace

void drawMatchOverlays(Game& game, const ViewPlacement& view, int now) {
    const Player& p = game.players[static_cast<size_t>(game.currentSide)];
    const int cursorColumn = view.screenColumn(p.cursorX);
    const ScreenRect map = mapOnScreen(view, game.map);
    const std::vector<ScreenRect> units = cellsToKeepInView(game.units, view, {p.cursorX, p.cursorY});
    // What each panel leaves clear: the units and the cursor, and the panels placed before it.
    std::vector<ScreenRect> taken = units;
    std::optional<ScreenRect> strip;
    // The minimap first: the panels that follow the cursor and the units keep their places over it.
    const bool ownTurn = p.type == Human && !fedSide(game, game.currentSide);
    const MinimapPlace minimap = minimapPlace(game.map, minimapWanted(p, ownTurn, game.settings.minimap != 0));
    if (minimap.shown) {
        drawMinimap(game.minimap, game.map, game.units, game.terrainTypes, minimap, {view.viewX, view.viewY});
        taken.push_back(ScreenRect{minimap.x - 2, minimap.y - 2, minimap.x + minimap.width + 2, minimap.y + minimap.height + 2});
    }
    // A person looking over the map, choosing a destination or a target sees what stands on the cell
    // (once the turn's banner, which may take its place in the frame, has gone).
    if (showsCellPanel(p) && !game.banner.showing) {
        // In the bottom corner away from the cursor; in the top one when a unit stands under the bottom.
        const int top = coveredBy(cellInfoPanelAreas(p, game.units, cursorColumn, kCellPanelBottom), units) >
                                coveredBy(cellInfoPanelAreas(p, game.units, cursorColumn, 0), units)
                            ? 0
                            : kCellPanelBottom;
        drawCellInfoPanel(p, game.units, game.map, game.unitTypes, game.terrainTypes, cursorColumn, top);
        for (const ScreenRect& panel : cellInfoPanelAreas(p, game.units, cursorColumn, top)) taken.push_back(panel);
    }
    if (p.mode == Victory) {
        // The match is over: only the units need to stay in view, not the cursor.
        const std::vector<ScreenRect> left = cellsToKeepInView(game.units, view, {-1000000, -1000000});
        const ScreenRect at = firstClearPlace(victoryPanelPlaces(map, kVictoryPanelWidth, kVictoryPanelHeight), left);
        drawVictoryScreen(p.name, game.currentSide, at.x1, at.y1);
        drawVictorySummary(game.tally, game.players, game.map, game.terrainTypes, at.x1, at.y1);
        // The plots of the match are the screen's second page: told inside the panel, on the
        // summary's heading line, so the hint covers nothing of the map.
        const std::string more = sys::clippedText(tr("→・G: グラフ"), 20);
        gfx::text(at.x1 + kVictoryPanelWidth - 8 - 8 * sys::cp932Length(more), at.y1 + kVictorySummaryTop, more,
                  gfx::color(255, 230, 140));
    } else if (p.mode != Battle && p.type == Human) {
        // The production list shows the funds itself, where the strip would lie over them.
        if (p.mode != Production) {
            strip = firstClearPlace(statusStripPlaces(map, cursorColumn, kStatusStripWidth, kStatusStripHeight), taken);
            const int ownSide = game.net && game.net->localSide >= 0 ? game.net->localSide : game.currentSide;
            drawStatusStrip(game.players, game.currentSide, game.tally.day, strip->x1, strip->y1, ownSide);
        }
        drawForecastIfAttacking(game, p, view, cursorColumn);
    }
    // The battle fills the screen; what happened around it is told after it.
    if (p.mode == Battle) return;
    const in::Mouse mouse = in::mouse();
    const std::vector<ButtonPlace> buttons = shownMatchButtons(game, mouse);
    // The replay viewer draws them above its own lines.
    if (game.scene != Scene::Replay) drawMatchButtons(buttons, mouse);
    // A pointer resting on a cell, not on the minimap or a button: what stands there, beside it.
    Cell rested{0, 0};
    if (pointerRestsOnCell(game.hover, mouse, game.map, view, now, rested) && !minimap.contains(mouse.x, mouse.y) &&
        !buttonUnderPointer(buttons, mouse) && p.mode != Victory)
        drawHoverInfo(game, rested, mouse.x, mouse.y);
    // A host that chose to wait for its joiner sees that it waits, and the code to come back with.
    if (game.net && game.net->localSide == 0 && !game.net->order.viaServer && netWaitingForPeer(game, *game.net)) {
        const std::string text = trFormat("参加者が戻るのを待っています（参加コード %s）", groupedJoinCode(game.net->code).c_str());
        const int width = 8 * sys::cp932Length(text);
        const int x = std::max(0, (640 - width) / 2);
        gfx::setBlend(1, 180);
        gfx::rect(x - 8, 224, x + width + 8, 248, gfx::color(0, 0, 0), true);
        gfx::setBlend(0, 255);
        const gfx::TextBox box(x - 8, 224, x + width + 8, 248);
        gfx::text(x, 228, text, gfx::color(255, 255, 255));
    }
    drawServerMatchLines(game, p);
    dropOldNotices(game.notices, now);
    drawNotices(game.notices, now);
    if (game.banner.showing) {
        // Not over the strip, which would then say the same twice.
        std::vector<ScreenRect> clear = units;
        if (strip) clear.push_back(*strip);
        if (minimap.shown) clear.push_back(ScreenRect{minimap.x, minimap.y, minimap.x + minimap.width, minimap.y + minimap.height});
        const ScreenRect band = firstClearPlace(bannerPlaces(map, kBannerHeight), clear);
        drawTurnBanner(game.banner, now, game.tally.day, p.name, game.currentSide, band.y1, p.type == Human);
    }
}
