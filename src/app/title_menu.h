// Scene 0: the title's lines, one highlighted; the first screen and the one a match returns to.
#pragma once

#include "data/records.h"

struct TitleMenuState {
    int titleItem = 0;
    int lastStep = 0;
    bool started = false;
    int backdrop = -1;  // img/title.png, loaded on the first frame
};

// Results: 0 no choice this frame, 10 new match, 17 load the saved match, 200 key configuration,
// 300 settings, 400 the map editor, -1 quit.
int runTitleMenu(TitleMenuState& state, PlayerInput& input);
