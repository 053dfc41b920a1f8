// Scene 0: the title's lines, one highlighted; the first screen and the one a match returns to.
#pragma once

#include "data/records.h"

struct TitleMenuState {
    int titleItem = 0;
    int lastStep = 0;
    bool started = false;
    int backdrop = -1;  // img/title.png (title_en.png in English), loaded on the first frame
    int backdropLanguage = -1;
    // Matches on the match server waiting for the player's move (told under the lines); -1 not known.
    int serverMovesWaiting = -1;
};

// What the player chose this frame, if anything.
enum class TitleChoice {
    None = 0,
    NewGame = 10,
    LoadSave = 17,
    KeyConfig = 200,
    Settings = 300,
    MapEditor = 400,
    Replay = 500,
    Network = 700,
    Quit = -1
};

TitleChoice runTitleMenu(TitleMenuState& state, PlayerInput& input);

// The line (from 0 at the top) that gives the choice; -1 for None.
int titleLineOf(TitleChoice choice);
