// What the frame loop itself plays, whatever the screen: the music (the title theme before a
// match, the loop of the side whose turn it is, a stinger at the victory screen and a calm loop
// after it), the jingle
// at the start of every turn, and the M key, which mutes and unmutes at any time. The screens
// and the match play their own effects where their events happen.
#pragma once

#include "app/scene.h"
#include "data/records.h"

// What the loop saw at the end of the last frame.
struct SoundWatch {
    Scene scene = Scene::Quit;  // none yet
    int side = -1;
    int music = -1;  // the Music asked for
    bool muteKeyDown = false;
};

// Before the frame's scene: a fresh press of the Mute action's key (M unless rebound) or pad button
// switches the sound off or on.
void takeMuteKey(const BindingTable& bindings, SoundWatch& watch);
// After the frame's scene, with the scene and side it left.
void playSceneSounds(Scene scene, const Players& players, int currentSide, SoundWatch& watch);
