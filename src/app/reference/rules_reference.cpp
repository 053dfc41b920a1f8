/*
 * Shows the rules reference over the screen that opened it and reads its keys, the mouse and the
 * wheel. openRulesReference records the scene to return to, clears the pages and takes one input
 * sample, so keys already down count as held. runRulesReference makes the pages when they are
 * empty. It resets input when prepared is false and closes on Cancel, Decide, the Rules action or
 * a right click. Otherwise it applies one page change or scroll per frame and draws. takeRulesKey
 * reports the frame in which the Rules action goes down.
 */
#include "app/reference/rules_reference.h"
#include "platform/catalog.h"

#include <algorithm>

#include "app/screens/front_end.h"
#include "app/screens/key_config_screen.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "platform/kit.h"

namespace {

constexpr int kTop = 28;
constexpr int kRowHeight = 18;
constexpr int kLeft = 16;

// The page titles along the top, each a tab: where each begins across, and where the last ends.
std::vector<int> tabEdges(const RulesReferenceState& state) {
    std::vector<int> edges;
    // The tabs begin 12 letters (96 pixels) right of the margin, past the heading. Each one is 8
    // pixels per CP932 byte of its title wide plus a 16-pixel gap.
    int x = kLeft + 8 * 12;
    for (const RulesPage& page : state.pages) {
        edges.push_back(x);
        x += 8 * sys::cp932Length(page.title) + 16;
    }
    // The last edge is where the last title ends, without a gap after it.
    edges.push_back(x - 16);
    return edges;
}

// The tab under the pointer (a little of the gap beside each counts too); -1 over none.
int tabAt(const RulesReferenceState& state, const in::Mouse& mouse) {
    const std::vector<int> edges = tabEdges(state);
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        // Each hit box starts 8 pixels left of its title. It reaches the next tab's start, or 8
        // pixels past the end for the last tab. Where two boxes overlap, the earlier tab is found
        // first.
        const int right = i + 2 < edges.size() ? edges[i + 1] - 8 : edges[i + 1];
        if (pointerIn(mouse, edges[i] - 8, 0, right + 8, 24)) return static_cast<int>(i);
    }
    return -1;
}

void drawPage(const RulesReferenceState& state, const BindingTable& bindings) {
    const RulesPage& page = state.pages[static_cast<size_t>(state.page)];
    // The blending is set only for the dark cover and set back to 0, 255 before the text.
    gfx::setBlend(1, 224);
    gfx::rect(0, 0, 640, 480, gfx::color(10, 12, 18), true);
    gfx::setBlend(0, 255);
    // The titles of every page, the one shown lit.
    gfx::text(kLeft, 4, tr("ルール説明"), gfx::color(255, 224, 128), black());
    const std::vector<int> edges = tabEdges(state);
    for (size_t i = 0; i < state.pages.size(); ++i) {
        const bool current = static_cast<int>(i) == state.page;
        const std::string& title = state.pages[i].title;
        const int x = edges[i];
        gfx::text(x, 4, title, current ? white() : gfx::color(120, 120, 120), black());
        if (current) gfx::rect(x, 21, x + 8 * sys::cp932Length(title), 23, white(), true);
    }
    const int count = static_cast<int>(page.lines.size());
    {
        // The page's lines stop short of the scroll arrows at the right.
        const gfx::TextBox box(kLeft, kTop, 640 - 24, kTop + kRowHeight * kRulesRows);
        // Rows stop at kRulesRows or at the page's last line, whichever comes first.
        for (int row = 0; row < kRulesRows && state.firstLine + row < count; ++row)
            gfx::text(kLeft, kTop + kRowHeight * row, page.lines[static_cast<size_t>(state.firstLine + row)], white());
    }
    // An arrow appears only when there are lines above or below the visible rows.
    if (state.firstLine > 0) gfx::text(640 - 24, kTop, "▲", white());
    if (state.firstLine + kRulesRows < count) gfx::text(640 - 24, kTop + kRowHeight * (kRulesRows - 1), "▼", white());
    // The key that opened the rules closes them too, whichever it is.
    gfx::text(kLeft, 460, trFormat("←→・タブ: ページ　↑↓・ホイール: スクロール　決定・キャンセル・%s: もどる",
                                   keyName(bindings[0].entries[Rules]).c_str()),
              gfx::color(190, 190, 190));
}

}  // namespace

void openRulesReference(RulesReferenceState& state, Scene from) {
    state.returnTo = from;
    // Made anew at each opening: the keys it names may have been bound anew since.
    state.pages.clear();
    // Sampling and ending a frame now makes the keys held at opening count as already down, so
    // they are not read as presses.
    sampleAnyDevice(state.input);
    endAnyDeviceFrame(state.input);
    state.prepared = true;
    state.stamp = sys::ticks();
}

bool takeRulesKey(RulesReferenceState& state, const BindingTable& bindings) {
    const bool down = actionDownAnywhere(bindings, Rules);
    // A key held across frames gives true only in its first frame down.
    const bool fresh = down && !state.rulesKeyDown;
    state.rulesKeyDown = down;
    return fresh;
}

Scene runRulesReference(RulesReferenceState& state, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                        const BindingTable& bindings) {
    const int now = sys::ticks();
    // The pages are made here because openRulesReference clears them, so they pick up the bindings
    // as they are now.
    if (state.pages.empty()) state.pages = rulesPages(unitTypes, terrainTypes, &bindings);
    AnyDeviceInput& input = state.input;
    // prepared is false when the screen is entered without openRulesReference, or after it last
    // closed. The input is then reset before it is read.
    if (!state.prepared) {
        resetAnyDevice(input);
        state.prepared = true;
        state.stamp = now;
    }
    sampleAnyDevice(input);
    auto steps = [&](int action) {
        return anySteps(input, bindings, action, now, state.stamp);
    };
    const bool rulesKey = anyPressed(input, bindings, Rules);
    const in::Mouse mouse = in::mouse();
    if (anyPressed(input, bindings, Cancel) || anyPressed(input, bindings, Decide) || rulesKey || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        // Clearing prepared makes the next entry reset the input.
        state.prepared = false;
        endAnyDeviceFrame(input);
        return state.returnTo;
    }
    const int pages = static_cast<int>(state.pages.size());
    const int lines = static_cast<int>(state.pages[static_cast<size_t>(state.page)].lines.size());
    // The highest first line that still fills the screen: 30 lines with 22 rows give 8, and a
    // shorter page gives 0.
    const int lastFirst = std::max(0, lines - kRulesRows);
    const int pageBefore = state.page;
    const int firstBefore = state.firstLine;
    const int tab = leftClicked(mouse) ? tabAt(state, mouse) : -1;
    // Only one change happens per frame, and a tab click comes before the keys and the wheel.
    if (tab >= 0) state.page = tab;
    else if (steps(Left)) state.page = (state.page + pages - 1) % pages;
    else if (steps(Right)) state.page = (state.page + 1) % pages;
    else if (steps(Up)) state.firstLine = std::max(0, state.firstLine - 1);
    else if (steps(Down)) state.firstLine = std::min(lastFirst, state.firstLine + 1);
    else if (wheelRows(mouse, 3) != 0) state.firstLine = std::clamp(state.firstLine + wheelRows(mouse, 3), 0, lastFirst);
    // A new page always opens at its top. Any change restarts the repeat timing and plays the step
    // sound.
    if (state.page != pageBefore) state.firstLine = 0;
    if (state.page != pageBefore || state.firstLine != firstBefore) {
        state.stamp = now;
        playSound(Sound::MenuStep);
    }
    endAnyDeviceFrame(input);
    drawScreenBackdrop(state.backdrop);
    drawPage(state, bindings);
    return Scene::RulesReference;
}
