// vortmark-sound OUTDIR
//
// Synthesises every sound of the game and writes them into OUTDIR (the game reads them from
// game/sound/): the effects as WAV, the music as OGG Vorbis. Nothing is sampled from anywhere;
// noise is seeded, so a run always writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "effects.h"
#include "music.h"
#include "songs.h"
#include "sound_files.h"

namespace {

std::string nameIn(const std::string& out, const char* gameFile) {
    return out + "/" + std::filesystem::path(gameFile).filename().string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vortmark-sound OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);

    int failures = 0;
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string path = nameIn(out, kSoundFiles[i]);
        const Wave wave = makeEffect(static_cast<Sound>(i));
        if (wave.empty() || !writeWav(path, wave)) {
            std::fprintf(stderr, "vortmark-sound: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    for (int i = 0; i < kMusicCount; ++i) {
        const std::string path = nameIn(out, kMusicFiles[i].file);
        RenderedSong song;
        std::string error;
        if (!renderSong(songFor(static_cast<Music>(i)), song, error)) {
            std::fprintf(stderr, "vortmark-sound: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        if ((song.loopLength > 0) != kMusicFiles[i].loops) {
            std::fprintf(stderr, "vortmark-sound: %s: the game and the score disagree on looping\n", path.c_str());
            ++failures;
            continue;
        }
        if (!writeOgg(path, song.samples, song.loopLength)) {
            std::fprintf(stderr, "vortmark-sound: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
