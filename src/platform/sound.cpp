// The snd operations over SDL2_mixer. The backend says how the output opens: the window lets
// SDL choose the device; the headless twin opens SDL's dummy driver, so sounds are loaded and
// refused exactly as in the game, and logs what would play instead of mixing it.
//
// The mixer adds in floating point and ends its chain with a limiter (limiter.h), so no sum of
// music and effects clips. Music changes fade: the piece playing fades out, then the next one
// starts (a loop fading in, since it starts in the middle of its own sound); the next one waits
// in pending meanwhile, and soundFrame() starts it once the fade is over.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/catalog.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/limiter.h"
#include "platform/whole_file.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kOutputBuffer = 1024;  // samples: about 23 ms from a call to the speaker
constexpr int kMixChannels = 16;     // effects that may sound at once
constexpr int kVolumeSteps = 10;
constexpr int kFadeOutMs = 600;
constexpr int kLoopFadeInMs = 250;

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

struct Slot {
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
    std::unique_ptr<Mix_Music, MusicFree> music;
    std::string name;
    int lengthMs = 0;  // music only
};

struct Output {
    bool tried = false;
    bool open = false;
    bool audible = true;
    std::array<Slot, snd::kSlots> effects;
    std::array<Slot, snd::kSlots> music;
    int currentMusic = -1;
    bool currentLoops = false;
    // The music asked for while the last one fades out; -1 when none waits.
    int pendingMusic = -1;
    // Without a mixer that plays (the headless twin), when the current music starts on the
    // kit's clock: a stinger ends its length later.
    int startsAt = 0;
    Limiter limiter;
    int musicVolume = kVolumeSteps;
    int effectsVolume = kVolumeSteps;
    bool muted = false;
};

Output output;

bool validSlot(int slot) { return slot >= 0 && slot < snd::kSlots; }

int mixerVolume(int steps) { return output.muted ? 0 : steps * MIX_MAX_VOLUME / kVolumeSteps; }

void applyVolumes() {
    if (!output.open) return;
    Mix_VolumeMusic(mixerVolume(output.musicVolume));
    Mix_Volume(-1, mixerVolume(output.effectsVolume));
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

int now() { return kit::current() ? kit::current()->ticks() : 0; }

// The end of the mixer's chain, on the audio thread: the only code there that touches limiter.
void limitMix(int, void* stream, int bytes, void*) {
    limit(output.limiter, static_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)) / output.limiter.channels);
}

// Starts a slot's music now; nothing is playing.
void startMusic(int slot) {
    Slot& s = output.music[static_cast<size_t>(slot)];
    if (!s.music) return;
    const int loops = output.currentLoops ? -1 : 0;
    if (output.currentLoops)
        Mix_FadeInMusic(s.music.get(), loops, kLoopFadeInMs);
    else
        Mix_PlayMusic(s.music.get(), loops);
}

// The slot to load into, emptied; nullptr when there is no output or no such slot.
Slot* prepare(std::array<Slot, snd::kSlots>& slots, int slot, const std::string& path, std::string& error) {
    error.clear();
    if (!output.open) {
        error = "no sound output";
        return nullptr;
    }
    if (!validSlot(slot)) {
        error = "no slot " + std::to_string(slot);
        return nullptr;
    }
    Slot& s = slots[static_cast<size_t>(slot)];
    s = Slot{};
    s.name = stemOf(path);
    return &s;
}

// What is wrong with the file at path, by the check of its format; "" when it is whole.
std::string damageOf(const std::string& path, std::string (*check)(const std::string&)) {
    std::string bytes;
    if (!readFileBytes(path, bytes)) return tr("ファイルがないか読めません");
    return check(bytes);
}

}  // namespace

namespace kit {

void soundFrame() {
    // Starting music while the last one still fades would wait for the fade: only after it.
    if (!output.open || !output.audible || output.pendingMusic < 0 || Mix_PlayingMusic()) return;
    const int slot = output.pendingMusic;
    output.pendingMusic = -1;
    startMusic(slot);
}

void soundStop() {
    if (output.open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Chunks and music go back to the mixer before it closes.
    for (Slot& s : output.effects) s = Slot{};
    for (Slot& s : output.music) s = Slot{};
    if (output.open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    output = Output{};
}

}  // namespace kit

namespace snd {

bool open() {
    if (output.tried) return output.open;
    kit::Backend* backend = kit::current();
    if (!backend) return false;
    output.tried = true;
    const kit::SoundSetup setup = backend->soundSetup();
    if (!setup.wanted) return false;
    if (setup.driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, setup.driver, SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (setup.driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started || Mix_OpenAudio(kOutputRate, AUDIO_F32SYS, kOutputChannels, kOutputBuffer) != 0) {
        // The game is fully playable without sound: say why once, and go on.
        std::cerr << "Vortmark: no sound (" << (started ? Mix_GetError() : SDL_GetError()) << "); playing on silently\n";
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kMixChannels);
    int rate = kOutputRate, channels = kOutputChannels;
    Uint16 format = AUDIO_F32SYS;
    Mix_QuerySpec(&rate, &format, &channels);
    // The format was asked for without leave to change it, so the mix is in floats.
    output.limiter = makeLimiter(channels, rate);
    if (format == AUDIO_F32SYS) Mix_RegisterEffect(MIX_CHANNEL_POST, limitMix, nullptr, nullptr);
    output.open = true;
    output.audible = setup.audible;
    applyVolumes();
    return true;
}

bool loadEffect(int slot, const std::string& path, std::string& error) {
    Slot* s = prepare(output.effects, slot, path, error);
    if (!s) return false;
    // SDL plays a WAV cut short as far as it goes; the file is read against its chunks first.
    error = damageOf(path, [](const std::string& bytes) { return waveDamage(bytes); });
    if (!error.empty()) return false;
    s->chunk.reset(Mix_LoadWAV(path.c_str()));
    if (!s->chunk) error = trFormat("音として読めません(%s)", Mix_GetError());
    return s->chunk != nullptr;
}

bool loadMusic(int slot, const std::string& path, std::string& error) {
    Slot* s = prepare(output.music, slot, path, error);
    if (!s) return false;
    if (slot == output.currentMusic) output.currentMusic = -1;
    if (slot == output.pendingMusic) output.pendingMusic = -1;
    // The mixer streams music and would stop without a word where the damage begins.
    error = damageOf(path, oggDamage);
    if (!error.empty()) return false;
    s->music.reset(Mix_LoadMUS(path.c_str()));
    if (!s->music) {
        error = trFormat("曲として読めません(%s)", Mix_GetError());
        return false;
    }
    const double seconds = Mix_MusicDuration(s->music.get());
    s->lengthMs = seconds > 0.0 ? static_cast<int>(seconds * 1000.0) : 0;
    return true;
}

void playEffect(int slot) {
    if (!output.open || !validSlot(slot) || output.muted || output.effectsVolume == 0) return;
    Slot& s = output.effects[static_cast<size_t>(slot)];
    if (!s.chunk) return;
    kit::logSound(s.name, false, false);
    if (output.audible) Mix_PlayChannel(-1, s.chunk.get(), 0);
}

void playMusic(int slot, bool loop) {
    if (!output.open || !validSlot(slot) || slot == output.currentMusic) return;
    const bool wasSounding = output.currentMusic >= 0 && !musicEnded();
    output.currentMusic = slot;
    output.currentLoops = loop;
    output.pendingMusic = -1;
    output.startsAt = now() + (wasSounding ? kFadeOutMs : 0);
    Slot& s = output.music[static_cast<size_t>(slot)];
    // An empty slot is silence, after the last screen's music has faded.
    if (s.music) kit::logSound(s.name, true, loop);
    if (!output.audible) return;
    if (Mix_PlayingMusic()) {
        Mix_FadeOutMusic(kFadeOutMs);
        if (s.music) output.pendingMusic = slot;
    } else {
        startMusic(slot);
    }
}

bool musicEnded() {
    if (!output.open || output.currentMusic < 0 || output.currentLoops) return false;
    const Slot& s = output.music[static_cast<size_t>(output.currentMusic)];
    if (!s.music) return true;
    if (output.audible) return output.pendingMusic < 0 && !Mix_PlayingMusic();
    return static_cast<int>(static_cast<unsigned>(now()) - static_cast<unsigned>(output.startsAt)) >= s.lengthMs;
}

void setVolumes(int music, int effects) {
    output.musicVolume = std::clamp(music, 0, kVolumeSteps);
    output.effectsVolume = std::clamp(effects, 0, kVolumeSteps);
    applyVolumes();
}

void setMuted(bool muted) {
    output.muted = muted;
    if (muted && output.open) Mix_HaltChannel(-1);
    applyVolumes();
}

bool muted() { return output.muted; }

}  // namespace snd

namespace headless {

int mixerMusicVolume() { return output.open ? Mix_VolumeMusic(-1) : -1; }

int mixerEffectsVolume() { return output.open ? Mix_Volume(-1, -1) : -1; }

}  // namespace headless
