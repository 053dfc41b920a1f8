// Writing sounds as the game reads them: 16-bit mono PCM WAV for effects, OGG Vorbis for music.
// Both are byte-for-byte the same for the same samples.
#pragma once

#include <string>

#include "wave.h"

bool writeWav(const std::string& path, const Wave& wave);
// loopLength > 0 marks samples [0, loopLength) as the loop (LOOPSTART/LOOPLENGTH comments,
// which SDL_mixer honours); the samples after it are only there to be decoded smoothly.
bool writeOgg(const std::string& path, const Wave& wave, size_t loopLength);
