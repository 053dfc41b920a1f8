#include "data/sounds.h"

#include <iostream>

#include "platform/kit.h"

namespace {

std::string pathIn(const std::string& folder, const char* file) {
    return folder.empty() ? std::string(file) : folder + "/" + file;
}

}  // namespace

void loadSounds(const std::string& folder) {
    if (!snd::open()) return;
    std::string unread;
    auto note = [&](const std::string& path, const std::string& error) {
        unread += (unread.empty() ? "" : ", ") + path + " (" + error + ")";
    };
    std::string error;
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string path = pathIn(folder, kSoundFiles[i]);
        if (!snd::loadEffect(i, path, error)) note(path, error);
    }
    for (int i = 0; i < kMusicCount; ++i) {
        const std::string path = pathIn(folder, kMusicFiles[i].file);
        if (!snd::loadMusic(i, path, error)) note(path, error);
    }
    // A missing sound is no reason to stop anyone playing: one line for whoever looks.
    if (!unread.empty()) std::cerr << "Vortmark: these sounds cannot be read and stay silent: " << unread << "\n";
}

void playSound(Sound sound) { snd::playEffect(static_cast<int>(sound)); }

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
    snd::playMusic(slot, kMusicFiles[slot].loops);
}
