#include "app/reference/rules_reference.h"
#include "platform/catalog.h"

#include <algorithm>

#include "app/screens/front_end.h"
#include "config/input.h"
#include "data/sounds.h"
#include "platform/kit.h"

namespace {

constexpr int kTop = 28;
constexpr int kRowHeight = 18;
constexpr int kLeft = 16;

void drawPage(const RulesReferenceState& state) {
    const RulesPage& page = state.pages[static_cast<size_t>(state.page)];
    gfx::setBlend(1, 224);
    gfx::rect(0, 0, 640, 480, gfx::color(10, 12, 18), true);
    gfx::setBlend(0, 255);
    // The titles of every page, the one shown lit.
    gfx::text(kLeft, 4, tr("ルール説明"), gfx::color(255, 224, 128), black());
    int x = kLeft + 8 * 12;
    for (size_t i = 0; i < state.pages.size(); ++i) {
        const bool current = static_cast<int>(i) == state.page;
        const std::string& title = state.pages[i].title;
        gfx::text(x, 4, title, current ? white() : gfx::color(120, 120, 120), black());
        if (current) gfx::rect(x, 21, x + 8 * sys::cp932Length(title), 23, white(), true);
        x += 8 * sys::cp932Length(title) + 16;
    }
    const int count = static_cast<int>(page.lines.size());
    for (int row = 0; row < kRulesRows && state.firstLine + row < count; ++row)
        gfx::text(kLeft, kTop + kRowHeight * row, page.lines[static_cast<size_t>(state.firstLine + row)], white());
    if (state.firstLine > 0) gfx::text(640 - 24, kTop, "▲", white());
    if (state.firstLine + kRulesRows < count) gfx::text(640 - 24, kTop + kRowHeight * (kRulesRows - 1), "▼", white());
    gfx::text(kLeft, 460, tr("←→: ページ　↑↓: スクロール　決定・キャンセル・F1: もどる"), gfx::color(190, 190, 190));
}

}  // namespace

bool takeRulesKey(RulesReferenceState& state, const BindingTable& bindings) {
    uint8_t keys[256];
    in::keys(keys);
    const bool down = keys[kRulesKey] != 0;
    const bool fresh = down && !state.rulesKeyDown;
    state.rulesKeyDown = down;
    const auto& bound = bindings[0].entries;
    return fresh && std::find(bound.begin(), bound.end(), kRulesKey) == bound.end();
}

Scene runRulesReference(RulesReferenceState& state, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                        const BindingTable& bindings) {
    const int now = sys::ticks();
    if (state.pages.empty()) state.pages = rulesPages(unitTypes, terrainTypes);
    AnyDeviceInput& input = state.input;
    if (!state.prepared) {
        resetAnyDevice(input);
        state.prepared = true;
        state.stamp = now;
    }
    sampleAnyDevice(input);
    auto steps = [&](int action) {
        return anyPressed(input, bindings, action) ||
               (anyHeld(input, bindings, action) && elapsedSince(now, state.stamp) >= kRepeatDelayMs);
    };
    const bool rulesKey = input.keysNow[kRulesKey] != 0 && input.keysPrev[kRulesKey] == 0;
    if (anyPressed(input, bindings, Cancel) || anyPressed(input, bindings, Decide) || rulesKey) {
        playSound(Sound::Cancel);
        state.prepared = false;
        endAnyDeviceFrame(input);
        return state.returnTo;
    }
    const int pages = static_cast<int>(state.pages.size());
    const int lines = static_cast<int>(state.pages[static_cast<size_t>(state.page)].lines.size());
    const int lastFirst = std::max(0, lines - kRulesRows);
    const int pageBefore = state.page;
    const int firstBefore = state.firstLine;
    if (steps(Left)) state.page = (state.page + pages - 1) % pages;
    else if (steps(Right)) state.page = (state.page + 1) % pages;
    else if (steps(Up)) state.firstLine = std::max(0, state.firstLine - 1);
    else if (steps(Down)) state.firstLine = std::min(lastFirst, state.firstLine + 1);
    if (state.page != pageBefore) state.firstLine = 0;
    if (state.page != pageBefore || state.firstLine != firstBefore) {
        state.stamp = now;
        playSound(Sound::MenuStep);
    }
    endAnyDeviceFrame(input);
    drawScreenBackdrop(state.backdrop);
    drawPage(state);
    return Scene::RulesReference;
}
