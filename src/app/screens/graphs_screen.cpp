/*
 * Draws six per-side plots of the match's history and runs the scene that shows them. matchGraphs
 * turns the story's day samples, plus the present sample when it differs from the last one, into
 * series, and drawGraphs lays them out as a grid of three by two. openGraphs records the scene to
 * go back to; when opened from the replay viewer, it also rebuilds a story from the replay's start
 * and its commands. runGraphs brings a live match's story up to date with the command log on each
 * frame, draws it, and returns the recorded scene when the player leaves. takeGraphsKey and
 * victoryPageTurned keep the last down state in GraphsState, so a held key counts only once.
 */
#include "app/screens/graphs_screen.h"

#include <algorithm>
#include <cstdlib>

#include "app/game.h"
#include "app/screens/front_end.h"
#include "config/input.h"
#include "config/pointer.h"
#include "config/save_file.h"
#include "data/sounds.h"
#include "platform/catalog.h"

namespace {

gfx::Color sideColour(int side) { return side == 0 ? gfx::color(255, 90, 70) : gfx::color(90, 150, 255); }

// A line of 2 x 2 dots from one point to the next: the kit draws rectangles only.
void drawSegment(int x1, int y1, int x2, int y2, gfx::Color colour) {
    // The larger of the two distances sets the dot count, and the floor of 1 keeps the division
    // defined for a zero-length segment. For example, (0,0) to (10,4) gives 10 steps, one dot per
    // pixel across.
    const int steps = std::max({std::abs(x2 - x1), std::abs(y2 - y1), 1});
    for (int i = 0; i <= steps; ++i) {
        const int x = x1 + (x2 - x1) * i / steps;
        const int y = y1 + (y2 - y1) * i / steps;
        gfx::rect(x, y, x + 2, y + 2, colour, true);
    }
}

// "12000" as "12k" where the label has little room.
std::string shortNumber(int value) {
    // Only from 100000 upward, with truncation: 123456 becomes "123k", while 99999 is written in
    // full.
    if (value >= 100000) return std::to_string(value / 1000) + "k";
    return std::to_string(value);
}

constexpr int kPlotWidth = 196;
constexpr int kPlotHeight = 150;

void drawPlot(const GraphSeries& series, const std::vector<int>& days, int left, int top) {
    gfx::text(left, top, tr(series.title), gfx::color(255, 230, 140));
    const int x0 = left + 4;
    const int y0 = top + 20;
    gfx::setBlend(1, 160);
    gfx::rect(x0, y0, x0 + kPlotWidth, y0 + kPlotHeight, gfx::color(0, 0, 0), true);
    gfx::setBlend(0, 255);
    gfx::rect(x0, y0, x0 + kPlotWidth, y0 + kPlotHeight, gfx::color(120, 120, 130), false);
    // Starting at 1 keeps py from dividing by zero, so a series that is all zero or negative sits
    // on the bottom line.
    int most = 1;
    for (const auto& side : series.values)
        for (int v : side) most = std::max(most, v);
    gfx::text(x0 + 2, y0 + 2, shortNumber(most), gfx::color(200, 200, 200));
    const int count = static_cast<int>(days.size());
    // Points spread over 186 pixels, from x0+4 onward; with 5 days, point 2 lands at x0+4+93. A
    // single point stays at the left edge.
    auto px = [&](int i) { return x0 + 4 + (count <= 1 ? 0 : (kPlotWidth - 10) * i / (count - 1)); };
    // Values under 0 count as 0 and are scaled into 126 pixels, so the value `most` lands at
    // y0+20, below the label at the top.
    auto py = [&](int v) { return y0 + kPlotHeight - 4 - (kPlotHeight - 24) * std::max(v, 0) / most; };
    for (int side = 0; side < 2; ++side) {
        const std::vector<int>& v = series.values[static_cast<size_t>(side)];
        for (int i = 0; i < count; ++i) {
            if (i > 0) drawSegment(px(i - 1), py(v[static_cast<size_t>(i - 1)]), px(i), py(v[static_cast<size_t>(i)]), sideColour(side));
            // A 4 by 4 dot marks each sample, on top of the segment from the previous one.
            gfx::rect(px(i) - 1, py(v[static_cast<size_t>(i)]) - 1, px(i) + 3, py(v[static_cast<size_t>(i)]) + 3, sideColour(side), true);
        }
    }
    // The first and last day are labelled under the plot, and the last is right-aligned at 8
    // pixels per character width.
    if (count > 0) {
        gfx::text(x0, y0 + kPlotHeight + 2, trFormat("%d日", days.front()), gfx::color(200, 200, 200));
        const std::string last = trFormat("%d日", days.back());
        gfx::text(x0 + kPlotWidth - 8 * sys::cp932Length(last), y0 + kPlotHeight + 2, last, gfx::color(200, 200, 200));
    }
}

void drawGraphs(const Game& game, const MatchStory& story) {
    gfx::setBlend(1, 235);
    gfx::rect(0, 0, 640, 480, gfx::color(12, 14, 24), true);
    gfx::setBlend(0, 255);
    gfx::text(8, 4, tr("戦況の推移"), gfx::color(255, 255, 255));
    // The key of the colours: each side by its player's name.
    int x = 200;
    for (int side = 0; side < 2; ++side) {
        gfx::rect(x, 8, x + 12, 16, sideColour(side), true);
        const std::string name = sys::clippedText(game.players[static_cast<size_t>(side)].name, 16);
        gfx::text(x + 16, 4, name, gfx::color(255, 255, 255));
        // The next swatch starts after the name, at 8 pixels per character width, plus a 24-pixel
        // gap.
        x += 16 + 8 * sys::cp932Length(name) + 24;
    }
    std::vector<int> days;
    const std::array<GraphSeries, kGraphCount> graphs = matchGraphs(story, days);
    for (int i = 0; i < kGraphCount; ++i)
        drawPlot(graphs[static_cast<size_t>(i)], days, 8 + (i % 3) * 210, 26 + (i / 3) * 220);
    gfx::text(8, 462, tr("決定・キャンセル・G: 戻る"), gfx::color(200, 200, 200));
}

}  // namespace

std::array<GraphSeries, kGraphCount> matchGraphs(const MatchStory& story, std::vector<int>& days) {
    std::array<GraphSeries, kGraphCount> g;
    g[0].title = trLater("資金");
    g[1].title = trLater("収入");
    g[2].title = trLater("ユニット数");
    g[3].title = trLater("ユニットの価値");
    g[4].title = trLater("建物");
    g[5].title = trLater("攻撃の回数");
    // A copy, so the appended present sample never enters the story itself.
    std::vector<DaySample> points = story.days;
    // Now, when the match has moved on since the last day began.
    if (story.started && (points.empty() || !(points.back() == story.now))) points.push_back(story.now);
    days.clear();
    for (const DaySample& d : points) {
        days.push_back(d.day);
        for (size_t side = 0; side < 2; ++side) {
            g[0].values[side].push_back(d.funds[side]);
            g[1].values[side].push_back(d.income[side]);
            g[2].values[side].push_back(d.units[side]);
            g[3].values[side].push_back(d.worth[side]);
            g[4].values[side].push_back(d.buildings[side]);
            g[5].values[side].push_back(d.blows[side]);
        }
    }
    return g;
}

bool takeGraphsKey(GraphsState& s, const BindingTable& bindings) {
    uint8_t keys[256];
    in::keys(keys);
    const auto& bound = bindings[0].entries;
    // G counts on the keyboard only while no action is bound to its key code.
    bool down = std::find(bound.begin(), bound.end(), kGraphsKey) == bound.end() && keys[kGraphsKey] != 0;
    for (int pad = 1; pad <= 2; ++pad) {
        bool free = true;
        for (int mask : bindings[static_cast<size_t>(pad)].entries)
            if ((static_cast<uint32_t>(mask) & kGraphsButton) != 0) free = false;
        // Button 9 counts only on a pad whose bindings leave that bit unused.
        if (free && (in::pad(pad) & kGraphsButton) != 0) down = true;
    }
    // True only on the frame the key goes down; keyDown starts true, so a key already held at the
    // first check must be released first.
    const bool fresh = down && !s.keyDown;
    s.keyDown = down;
    return fresh;
}

bool victoryPageTurned(Game& game) {
    uint8_t keys[256];
    in::keys(keys);
    bool down = false;
    for (int action : {Left, Right}) {
        const int key = game.bindings[0].entries[static_cast<size_t>(action)];
        if (key >= 0 && key < 256 && keys[key] != 0) down = true;
        for (int pad = 1; pad <= 2; ++pad)
            if ((in::pad(pad) & static_cast<uint32_t>(game.bindings[static_cast<size_t>(pad)].entries[static_cast<size_t>(action)])) != 0)
                down = true;
    }
    // The state is updated on every screen, so Left or Right held from play into the victory
    // screen does not turn the page.
    const bool fresh = down && !game.graphs.pageKeyDown;
    game.graphs.pageKeyDown = down;
    const Player& mover = game.players[static_cast<size_t>(game.currentSide)];
    return fresh && game.scene == Scene::Match && mover.mode == Victory;
}

void openGraphs(Game& game, Scene from) {
    GraphsState& s = game.graphs;
    s.returnTo = from;
    // Cleared so that runGraphs resets its input on the next first frame.
    s.prepared = false;
    s.fromReplay = from == Scene::Replay;
    if (!s.fromReplay) return;
    // The replay from its start up to the command the viewer plays next.
    const ReplayScreenState& viewer = game.replayScreen;
    SavedMatch start;
    s.replayStory = MatchStory{};
    // A start text that fails to parse leaves the story empty, since it was cleared just above.
    if (!parseSaveText(viewer.replay.start, game.terrainTypes, game.unitTypes, start)) return;
    Players players = game.players;
    // Each side's funds come from the save's start, not from the match that is running now.
    for (int side = 0; side < 2; ++side) players[static_cast<size_t>(side)].funds = start.funds[side];
    startStory(s.replayStory, start.map, start.units, players, start.sideToMove, start.tally, game.terrainTypes,
               game.unitTypes);
    std::vector<Command> log;
    // The minimum keeps the loop within the items if the feed is further ahead.
    const size_t played = std::min(viewer.feed.next, viewer.replay.items.size());
    for (size_t i = 0; i < played; ++i)
        if (!viewer.replay.items[i].isHash) log.push_back(viewer.replay.items[i].command);
    tellCommands(s.replayStory, log, game.unitTypes, game.terrainTypes);
}

const MatchStory& plottedStory(const Game& game) { return game.graphs.fromReplay ? game.graphs.replayStory : game.story; }

Scene runGraphs(Game& game) {
    GraphsState& s = game.graphs;
    if (!s.prepared) {
        // Reset on the first frame, so the key that opened the page cannot close it at once.
        resetAnyDevice(s.input);
        s.prepared = true;
    }
    sampleAnyDevice(s.input);
    if (!s.fromReplay) tellCommands(game.story, game.commandLog, game.unitTypes, game.terrainTypes);
    drawGraphs(game, plottedStory(game));
    const in::Mouse mouse = in::mouse();
    // A fresh press of G itself, read from the raw key state whatever the bindings say.
    const bool key = s.input.keysNow[kGraphsKey] != 0 && s.input.keysPrev[kGraphsKey] == 0;
    Scene next = Scene::Graphs;
    if (anyPressed(s.input, game.bindings, Cancel) || anyPressed(s.input, game.bindings, Decide) || key ||
        rightClicked(mouse) || leftClicked(mouse)) {
        playSound(Sound::Cancel);
        // Cleared so the next opening starts with fresh input again.
        s.prepared = false;
        next = s.returnTo;
    }
    endAnyDeviceFrame(s.input);
    return next;
}
