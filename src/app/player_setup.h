// Scene 60: names, funds and player types of both sides, and the line that starts the match.
#pragma once

#include "app/scene.h"
#include "data/images.h"
#include "data/records.h"
#include "data/value_ranges.h"

struct PlayerSetupState {
    int setupItem = 0;  // 0-5: side item / 3, column item % 3 (name, funds, type); 6: start
    int lastAction = 0;
    bool entered = false;
    int backdrop = kPictureNotLoaded;
};

// Results: 60 stay, 100 start the match.
Scene runPlayerSetupScreen(PlayerSetupState& state, Players& players, PlayerInput& input);
