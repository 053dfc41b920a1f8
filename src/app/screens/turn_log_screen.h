// The turn's log (scene 800): what both sides did, line by line from the match's story
// (session/match_story.h), over the map with the cells of the chosen line marked. L, joypad button
// 5 or a click on the ログ button opens it from a match or a replay being watched; Up and Down (or
// the wheel, or a click) choose a line, Left and Right turn a page, and Cancel, L or the button go
// back to where it was opened, which waits as it was left.
#pragma once

#include <cstdint>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/records.h"

struct Game;
struct MatchSession;

// Keys and pad buttons of fixed meaning beside the bound actions, as Tab and F1 are.
constexpr int kTurnLogKey = 38;                  // L
constexpr uint32_t kTurnLogButton = 1u << 8;     // joypad button 5

struct TurnLogState {
    Scene returnTo = Scene::Match;
    int chosen = 0;       // the line chosen, counted from the story's first
    int firstShown = 0;   // the line on the list's top row
    int stamp = 0;
    bool prepared = false;
    bool keyDown = true;  // L or the pad button as the frame loop last saw them
    AnyDeviceInput input;
};

// Rows of lines the list shows at once.
constexpr int kTurnLogRows = 10;

// The log is opened over the screen `from`, the newest line chosen.
void openTurnLog(TurnLogState& state, Scene from, const MatchSession& match);
// Whether L or joypad button 5 has just gone down (asked once a frame on every screen), unless
// the player has bound them to one of the actions.
bool takeTurnLogKey(TurnLogState& state, const BindingTable& bindings);
// The list's top row that keeps the chosen line in view.
int firstRowShowing(int chosen, int firstShown, int count, int rows);

Scene runTurnLog(Game& game);
