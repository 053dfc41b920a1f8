/*
 * Shows the match's story as a scrolling list over the map, with the cells of the chosen line
 * marked. openTurnLog records the screen to return to and chooses the newest line. runTurnLog is
 * called once a frame: it updates the story from the command log, handles closing, movement,
 * scrolling and clicks, then draws. takeTurnLogKey is the edge test that opens the log, while
 * runTurnLog tests the same key in its own device input to close it. firstRowShowing is used both
 * on opening and on each frame to keep the chosen line inside the kTurnLogRows window.
 */
#include "app/screens/turn_log_screen.h"

#include <algorithm>

#include "app/game.h"
#include "app/reference/rules_pages.h"
#include "app/screens/front_end.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "platform/catalog.h"
#include "session/match_story.h"

namespace {

// The panel holds three detail rows, the list and a help line; on the 480-high screen a bottom
// panel starts at 480 - 228 = 252.
constexpr int kPanelHeight = 228;
constexpr int kRowPitch = 16;

// The panel lies under the map's marked cells when they are in the upper part of the screen, over
// them when they are in the lower part.
struct LogPanel {
    int top = 0;
    int detailY() const { return top + 4; }
    // The list starts under the three detail rows and a 6-pixel gap, at top + 4 + 48 + 6 = top +
    // 58.
    int listY() const { return top + 4 + 3 * kRowPitch + 6; }
    int helpY() const { return top + kPanelHeight - 18; }
};

// A line's first cell is marked in yellow with a stronger fill, and the others in white. Each cell
// gets a translucent fill and a two-pixel outline.
void drawMarks(const std::vector<Cell>& cells, const ViewPlacement& view) {
    for (size_t i = 0; i < cells.size(); ++i) {
        const int x = view.cellX(cells[i][0]);
        const int y = view.cellY(cells[i][1]);
        const gfx::Color colour = i == 0 ? gfx::color(255, 220, 60) : gfx::color(255, 255, 255);
        gfx::setBlend(1, i == 0 ? 90 : 50);
        gfx::rect(x, y, x + kTile, y + kTile, colour, true);
        gfx::setBlend(0, 255);
        for (int inset = 0; inset < 2; ++inset)
            gfx::rect(x + inset, y + inset, x + kTile - inset, y + kTile - inset, colour, false);
    }
}

// The chosen line whole, over up to three rows.
void drawDetail(const std::string& text, int y) {
    // Rows past the third are not drawn.
    const std::vector<std::string> rows = wrappedText(text, 78, "  ");
    for (size_t row = 0; row < rows.size() && row < 3; ++row)
        gfx::text(4, y + static_cast<int>(row) * kRowPitch, rows[row], gfx::color(255, 230, 140));
}

// Draws the frame; the top of the panel it drew.
int drawLog(Game& game, const TurnLogState& s) {
    const MatchStory& story = game.story;
    const int count = static_cast<int>(story.lines.size());
    // The map around the chosen line's first cell, or where the match's view stands.
    MapView view = game.mapView;
    std::vector<Cell> cells;
    // An empty story has no chosen line to read, so no cells are marked.
    if (count > 0) cells = storyLineCells(story.lines[static_cast<size_t>(s.chosen)]);
    // The view is a copy, so centring it leaves the match's own view unmoved. With no cells, the
    // look point is the middle of the current view, so the view's position comes out unchanged.
    Cell look = cells.empty() ? Cell{view.viewX + kViewColumns / 2, view.viewY + 3} : cells.front();
    view.viewX = look[0] - kViewColumns / 2;
    view.viewY = look[1] - 3;
    view.draw(game.units, game.map, look[0], look[1], &game.unitTypes);
    drawMarks(cells, view.placement());

    LogPanel panel;
    const int markY = cells.empty() ? 0 : view.placement().cellY(look[1]);
    // If the marked cell's bottom would reach below 252, into a bottom panel, the panel moves to
    // the top. With no cells markY is 0, so the panel stays at the bottom.
    panel.top = markY + kTile > 480 - kPanelHeight ? 0 : 480 - kPanelHeight;
    gfx::setBlend(1, 210);
    gfx::rect(0, panel.top, 640, panel.top + kPanelHeight, black(), true);
    gfx::setBlend(0, 255);
    if (count == 0) {
        gfx::text(4, panel.detailY(), tr("まだ何も起きていません"), white());
    } else {
        const StoryLine& chosen = story.lines[static_cast<size_t>(s.chosen)];
        drawDetail(trFormat("%d日目　", chosen.day) + storyLineText(chosen, game.players, game.unitTypes, game.terrainTypes),
                   panel.detailY());
        const int shown = std::min(kTurnLogRows, count - s.firstShown);
        for (int row = 0; row < shown; ++row) {
            const int index = s.firstShown + row;
            const StoryLine& line = story.lines[static_cast<size_t>(index)];
            // Side 0's lines are reddish and the other side's bluish, as in the status strip's
            // side bar.
            const gfx::Color colour = line.side == 0 ? gfx::color(255, 170, 160) : gfx::color(170, 200, 255);
            const std::string text = trFormat("%2d ", line.day) +
                                     storyLineText(line, game.players, game.unitTypes, game.terrainTypes);
            const int y = panel.listY() + row * kRowPitch;
            gfx::text(12, y, sys::clippedText(text, 76), colour);
            if (index == s.chosen) drawHighlight(12, y, 628, y + kRowPitch);
        }
        if (s.firstShown > 0) gfx::text(0, panel.listY(), "▲", white());
        if (s.firstShown + shown < count) gfx::text(0, panel.listY() + (kTurnLogRows - 1) * kRowPitch, "▼", white());
    }
    gfx::text(4, panel.helpY(), tr("↑↓: 選ぶ　←→: ページ　キャンセル・L: 戻る"), gfx::color(200, 200, 200));
    if (story.stopped) gfx::text(420, panel.helpY(), tr("（記録はここまで）"), gfx::color(200, 200, 200));
    return panel.top;
}

}  // namespace

// Scrolls the least needed to bring chosen into view, then clamps so the window never runs past
// the end; with fewer lines than rows the top is 0. With chosen 14, top 0, 20 lines and 10 rows,
// the result is 14 - 9 = 5.
int firstRowShowing(int chosen, int firstShown, int count, int rows) {
    if (chosen < firstShown) firstShown = chosen;
    if (chosen >= firstShown + rows) firstShown = chosen - rows + 1;
    return std::clamp(firstShown, 0, std::max(0, count - rows));
}

void openTurnLog(TurnLogState& s, Scene from, const MatchSession& match) {
    s.returnTo = from;
    const int count = static_cast<int>(match.story.lines.size());
    // The newest line is chosen, or 0 for an empty story; from a top of 0, firstRowShowing puts it
    // on the bottom row. Clearing prepared makes runTurnLog reset its input on the first frame.
    s.chosen = std::max(0, count - 1);
    s.firstShown = firstRowShowing(s.chosen, 0, count, kTurnLogRows);
    s.prepared = false;
}

// Works like the slot-save key test: L counts only when the keyboard table does not hold it, and
// button 5 of a pad only when none of that pad's entries uses its bit. keyDown starts true, so a
// key held when the state is made does not open the log.
bool takeTurnLogKey(TurnLogState& s, const BindingTable& bindings) {
    uint8_t keys[256];
    in::keys(keys);
    const auto& bound = bindings[0].entries;
    const bool keyFree = std::find(bound.begin(), bound.end(), kTurnLogKey) == bound.end();
    bool down = keyFree && keys[kTurnLogKey] != 0;
    for (int pad = 1; pad <= 2; ++pad) {
        bool buttonFree = true;
        for (int mask : bindings[static_cast<size_t>(pad)].entries)
            if ((static_cast<uint32_t>(mask) & kTurnLogButton) != 0) buttonFree = false;
        if (buttonFree && (in::pad(pad) & kTurnLogButton) != 0) down = true;
    }
    const bool fresh = down && !s.keyDown;
    s.keyDown = down;
    return fresh;
}

Scene runTurnLog(Game& game) {
    TurnLogState& s = game.turnLog;
    const BindingTable& b = game.bindings;
    const int now = sys::ticks();
    AnyDeviceInput& input = s.input;
    if (!s.prepared) {
        resetAnyDevice(input);
        s.prepared = true;
        s.stamp = now;
    }
    sampleAnyDevice(input);
    // tellCommands runs before the count is read, so the count, the moves and the drawing all use
    // the same story.
    tellCommands(game.story, game.commandLog, game.unitTypes, game.terrainTypes);
    const int count = static_cast<int>(game.story.lines.size());
    auto steps = [&](int action) {
        return anyPressed(input, b, action) || (anyHeld(input, b, action) && elapsedSince(now, s.stamp) >= kRepeatDelayMs);
    };
    const in::Mouse mouse = in::mouse();
    // L closes the log only on the frame it goes down, read from this screen's own input and not
    // checked against the bindings.
    const bool closeKey = input.keysNow[kTurnLogKey] != 0 && input.keysPrev[kTurnLogKey] == 0;
    // Closing clears prepared and ends the input frame before going back to the screen that opened
    // the log.
    if (anyPressed(input, b, Cancel) || closeKey || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        s.prepared = false;
        endAnyDeviceFrame(input);
        return s.returnTo;
    }
    const int before = s.chosen;
    // Up and Down move one line and Left and Right a page of kTurnLogRows; all four stop at the
    // ends rather than wrapping, and nothing moves in an empty story.
    if (count > 0) {
        if (steps(Up)) s.chosen = std::max(0, s.chosen - 1);
        if (steps(Down)) s.chosen = std::min(count - 1, s.chosen + 1);
        if (steps(Left)) s.chosen = std::max(0, s.chosen - kTurnLogRows);
        if (steps(Right)) s.chosen = std::min(count - 1, s.chosen + kTurnLogRows);
        s.chosen = std::clamp(s.chosen, 0, count - 1);
    }
    // Only a key move restarts the repeat delay; the step sound waits until after a click may also
    // have moved the choice.
    if (s.chosen != before) s.stamp = now;
    s.firstShown = firstRowShowing(s.chosen, s.firstShown, count, kTurnLogRows);
    const int scroll = wheelRows(mouse, 3);
    // The wheel works as on the slot screen: it scrolls only with more lines than rows, keeps the
    // top between 0 and count - rows, and pulls the choice into the window.
    if (scroll != 0 && count > kTurnLogRows) {
        s.firstShown = std::clamp(s.firstShown + scroll, 0, count - kTurnLogRows);
        s.chosen = std::clamp(s.chosen, s.firstShown, s.firstShown + kTurnLogRows - 1);
    }
    // Clicks are read against the panel drawn this frame, whose top depends on where the chosen
    // line's cells lie.
    const LogPanel panel{drawLog(game, s)};
    // A click on a line chooses it, read where the list was drawn this frame.
    if (count > 0 && leftClicked(mouse)) {
        const PointerRows rows{12, panel.listY(), 628, kRowPitch, std::min(kTurnLogRows, count - s.firstShown)};
        const int row = rowAt(mouse, rows);
        if (row >= 0) s.chosen = s.firstShown + row;
    }
    if (s.chosen != before) playSound(Sound::MenuStep);
    endAnyDeviceFrame(input);
    return Scene::TurnLog;
}
