// The screen that announces the winner.
#pragma once

#include <string>

// One frame of the winner's announcement, veiling the map drawn under it.
void drawVictoryScreen(const std::string& nameUtf8);
