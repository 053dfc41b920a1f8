/*
 * Loads each effect and music track into the kit slot equal to its enum value, and chooses the
 * step or shot sound for a movement type. Playing goes to the kit by that slot number, so the enum
 * order and the kSoundFiles and kMusicFiles tables must stay aligned.
 */
#include "data/sounds.h"

#include "platform/kit.h"

LoadProblems loadSounds(const std::string& folder) {
    LoadProblems problems;
    // Without a sound output the list comes back empty and no file is tried.
    if (!snd::open()) return problems;
    // error is reused for every load, and each problem takes it as it stands after the failing
    // call.
    std::string error;
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string path = pathIn(folder, kSoundFiles[i]);
        if (!snd::loadEffect(i, path, error)) problems.push_back({path, error});
    }
    for (int i = 0; i < kMusicCount; ++i) {
        const std::string path = pathIn(folder, kMusicFiles[i].file);
        if (!snd::loadMusic(i, path, error)) problems.push_back({path, error});
    }
    return problems;
}

void playSound(Sound sound) { snd::playEffect(static_cast<int>(sound)); }

// Type 1 gives StepWheels and 2 gives StepRotor. Every other value, 0 or out of range, gives
// StepFoot.
Sound stepSoundFor(int moveType) {
    if (moveType == 1) return Sound::StepWheels;
    if (moveType == 2) return Sound::StepRotor;
    return Sound::StepFoot;
}

Sound shotSoundFor(int moveType) {
    if (moveType == 1) return Sound::ShotWheels;
    if (moveType == 2) return Sound::ShotRotor;
    return Sound::ShotFoot;
}

void playMusic(Music music) {
    const int slot = static_cast<int>(music);
    // The loop flag comes from the same slot. For example, Victory is slot 3 and plays once.
    snd::playMusic(slot, kMusicFiles[slot].loops);
}
