// The match in plots (scene 1000): each side's funds, income, units in the field and their worth,
// buildings held and the blows it has struck, day by day from the match's story
// (session/match_story.h) up to where the match stands. G, joypad button 9, Right or Left on the
// victory screen, or the mouse's グラフ button open it from the victory screen, a match or a
// replay being watched (which plots the replay from its start up to the turn shown); any of
// Decide, Cancel or G goes back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "session/match_story.h"

struct Game;

constexpr int kGraphsKey = 34;                  // G
constexpr uint32_t kGraphsButton = 1u << 12;    // joypad button 9

// One plot: its title and each side's value at each point (the story's days, then now).
struct GraphSeries {
    const char* title = "";
    std::array<std::vector<int>, 2> values;
};
constexpr int kGraphCount = 6;

// The six plots of a story, and the day of each point.
std::array<GraphSeries, kGraphCount> matchGraphs(const MatchStory& story, std::vector<int>& days);

struct GraphsState {
    Scene returnTo = Scene::Match;
    bool prepared = false;
    bool keyDown = true;
    bool pageKeyDown = true;  // Right or Left as the frame loop last saw them
    MatchStory replayStory;  // the replay's story up to the turn shown, when opened from the viewer
    bool fromReplay = false;
    AnyDeviceInput input;
};

bool takeGraphsKey(GraphsState& state, const BindingTable& bindings);
// Right or Left newly pressed on the victory screen of a match: the plots are its second page.
bool victoryPageTurned(Game& game);
// Opened over the screen `from`; a replay's story is worked out now from its start.
void openGraphs(Game& game, Scene from);
// The story the page plots.
const MatchStory& plottedStory(const Game& game);
Scene runGraphs(Game& game);
