// The game's sounds: short effects (WAV) and music (OGG Vorbis) under sound/, all made by
// vortmark-sound. Each has a fixed number of its own, which is also its slot in the kit, so
// the game plays a sound by naming it. A sound that cannot be had stays silent; the game names it
// at start-up and goes on.
#pragma once

#include <string>

#include "data/load_problems.h"
#include "platform/game_folders.h"

enum class Sound {
    CursorStep,
    MenuStep,
    Decide,
    Cancel,
    Refused,
    StepFoot,
    StepWheels,
    StepRotor,
    ShotFoot,
    ShotWheels,
    ShotRotor,
    Hit,
    Explosion,
    Capture,
    BuildRepair,
    Purchase,
    TurnStart,
    Save,
    Count
};

enum class Music { Title, MatchRed, MatchBlue, Victory, Defeat, Results, Count };

constexpr int kSoundCount = static_cast<int>(Sound::Count);
constexpr int kMusicCount = static_cast<int>(Music::Count);

// Below the game folder, in the order of the enums.
constexpr const char* kSoundFiles[kSoundCount] = {
    "sound/cursor.wav",      "sound/menu.wav",       "sound/decide.wav",     "sound/cancel.wav",
    "sound/refused.wav",     "sound/step_foot.wav",  "sound/step_wheels.wav", "sound/step_rotor.wav",
    "sound/shot_foot.wav",   "sound/shot_wheels.wav", "sound/shot_rotor.wav", "sound/hit.wav",
    "sound/explosion.wav",   "sound/capture.wav",    "sound/build.wav",      "sound/purchase.wav",
    "sound/turn.wav",        "sound/save.wav",
};

struct MusicFile {
    const char* file;
    bool loops;  // a loop plays until other music is asked for; a stinger plays once
};
constexpr MusicFile kMusicFiles[kMusicCount] = {
    {"sound/title.ogg", true},
    {"sound/match_red.ogg", true},
    {"sound/match_blue.ogg", true},
    {"sound/victory.ogg", false},
    {"sound/defeat.ogg", false},
    {"sound/results.ogg", true},
};

// The sounds' one format, which vortmark-sound writes and vortmark-check holds the files to.
constexpr int kSoundRate = 22050;

// Start-up: opens the sound output and loads every sound of the shipped folder ("" = the working
// directory) into its slot. Returns the sounds that cannot be read or are damaged; they stay
// silent. Without a sound output nothing is loaded and nothing more is said than the kit's one line.
LoadProblems loadSounds(const std::string& folder = gameFolders().shipped);

void playSound(Sound sound);
// The unit classes go by movement type: 0 on foot, 1 on wheels and tracks, 2 by rotor (any
// other type sounds like feet).
Sound stepSoundFor(int moveType);
Sound shotSoundFor(int moveType);
// Starts the music, looping or once as it is made, unless it is already the current one.
void playMusic(Music music);
