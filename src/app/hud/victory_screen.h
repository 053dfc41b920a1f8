// The panel that announces the winner, with the summary of the match under it (victory_summary.h).
// It stands where app/panel_places.h puts it, so the final position of the match stays in view.
#pragma once

#include <string>

constexpr int kVictoryPanelWidth = 368;
constexpr int kVictoryPanelHeight = 188;

// The panel's box with the winner's line and the prompt centred at its top; its top left corner
// is (x, y). The winner's side colours its rim.
void drawVictoryScreen(const std::string& nameUtf8, int winnerSide, int x, int y);
