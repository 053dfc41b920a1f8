// What the screens before a match share: their colours and the repeat rule of their menus.
#pragma once

#include <string>

#include "data/records.h"
#include "platform/kit.h"

inline gfx::Color white() { return gfx::color(255, 255, 255); }
inline gfx::Color black() { return gfx::color(0, 0, 0); }

// A menu step on the front-end screens: newly pressed, or held once more than 150 ms have passed
// since the last step.
bool frontEndStep(const PlayerInput& input, int action, int now, int lastStep);

// The translucent white bar under a highlighted line.
void drawHighlight(int x1, int y1, int x2, int y2);

// A moment (milliseconds since the epoch) as the player's clock reads it: "2026-12-15 03:40".
std::string localTimeText(long long milliseconds);
