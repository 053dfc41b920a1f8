// The end of a match: the test that the other side's headquarters is gone, and the screen that
// announces the winner. Player::checkVictory is declared with the records.
#pragma once

#include <string>

#include "data/records.h"

// Headquarters rows of the terrain table: side 0's and side 1's.
constexpr int kHeadquartersRow[2] = {7, 8};

// One frame of the winner's announcement, veiling the map drawn under it.
void drawVictoryScreen(const std::string& nameUtf8);
