/*
 * Works out which match buttons this frame shows, draws them, and reads a click on them. Each
 * click test rebuilds the button list from the current side's player and this frame's pointer, the
 * same way the drawing does, so a click counts only on a button that is actually on screen. The
 * replay viewer passes its own bar bottom, kViewerButtonBarBottom, in place of the one
 * buttonBarBottom works out.
 */
#include "app/hud/match_buttons.h"

#include "app/game.h"
#include "app/screens/front_end.h"
#include "platform/catalog.h"
#include "session/running_match.h"

std::vector<ButtonPlace> shownMatchButtons(const Game& game, const in::Mouse& mouse, int bottom) {
    const Player& mover = game.players[static_cast<size_t>(game.currentSide)];
    // The flag is true only for a person's own side, one that fedSide does not feed from
    // elsewhere, while that person looks over the map; matchButtons decides from it which buttons
    // appear.
    const bool ownBrowse = mover.type == Human && !fedSide(game, game.currentSide) && mover.mode == Browse;
    return matchButtons(mover, ownBrowse, mouse, bottom);
}

std::vector<ButtonPlace> shownMatchButtons(const Game& game, const in::Mouse& mouse) {
    const Player& mover = game.players[static_cast<size_t>(game.currentSide)];
    // The bar's bottom depends on the units, the cursor and the view's placement, so the buttons
    // shift as these change from frame to frame.
    return shownMatchButtons(game, mouse,
                             buttonBarBottom(game.units, {mover.cursorX, mover.cursorY}, game.mapView.placement()));
}

void drawMatchButtons(const std::vector<ButtonPlace>& buttons, const in::Mouse& mouse) {
    // Looked up once, before the loop; the highlight then compares addresses, so only the button
    // it returned is lit.
    const ButtonPlace* under = buttonUnderPointer(buttons, mouse);
    for (const ButtonPlace& b : buttons) {
        // Labels of at most 8 bytes: the buttons are narrow.
        const char* label = b.button == MatchButton::Log        ? trLater("ログ")
                            : b.button == MatchButton::NextUnit ? trLater("次の部隊")
                            : b.button == MatchButton::EndTurn  ? trLater("手番終了")
                            : b.button == MatchButton::Graphs   ? trLater("グラフ")
                                                                : trLater("保存…");
        // The fill is drawn translucent, and blending is reset to opaque before the outline and
        // the label are drawn.
        gfx::setBlend(1, 200);
        gfx::rect(b.x1, b.y1, b.x2, b.y2, &b == under ? gfx::color(70, 90, 140) : gfx::color(24, 28, 40), true);
        gfx::setBlend(0, 255);
        gfx::rect(b.x1, b.y1, b.x2, b.y2, gfx::color(200, 200, 210), false);
        const std::string text = sys::clippedText(tr(label), 8);
        // Eight pixels per cp932 byte centres the label. Example: a 6-byte label in a 64-pixel
        // button gives x1 + (64 - 48) / 2 = x1 + 8.
        const int width = 8 * sys::cp932Length(text);
        gfx::text(b.x1 + (b.x2 - b.x1 - width) / 2, b.y1 + 2, text, white());
    }
}

bool slotButtonClicked(const Game& game) {
    if (game.scene != Scene::Match) return false;
    const in::Mouse mouse = in::mouse();
    const std::optional<MatchButton> b = buttonClicked(shownMatchButtons(game, mouse), mouse);
    // An empty optional, meaning no button was clicked, compares unequal here, so a miss gives
    // false.
    return b == MatchButton::SaveSlot;
}

bool graphsButtonClicked(const Game& game) {
    const in::Mouse mouse = in::mouse();
    const bool viewing = game.scene == Scene::Replay && game.replayScreen.viewing;
    if (game.scene != Scene::Match && !viewing) return false;
    const std::optional<MatchButton> b =
        buttonClicked(viewing ? shownMatchButtons(game, mouse, kViewerButtonBarBottom) : shownMatchButtons(game, mouse), mouse);
    return b == MatchButton::Graphs;
}

bool logButtonClicked(const Game& game) {
    const in::Mouse mouse = in::mouse();
    const bool viewing = game.scene == Scene::Replay && game.replayScreen.viewing;
    if (game.scene != Scene::Match && !viewing) return false;
    const std::optional<MatchButton> b =
        buttonClicked(viewing ? shownMatchButtons(game, mouse, kViewerButtonBarBottom) : shownMatchButtons(game, mouse), mouse);
    return b == MatchButton::Log;
}
