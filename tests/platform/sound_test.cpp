// The snd operations on the headless kit: real loading through SDL_mixer on SDL's dummy
// driver, a log of what would play, volumes as the mixer applies them, and silence without
// a device; and the mix itself as SDL's disk driver records it: no clipping, music that fades.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "platform/limiter.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(VORTMARK_SOURCE_DIR) / "game" / "sound";

class SoundTest : public ::testing::Test {
protected:
    void start(headless::Audio audio = headless::Audio::Dummy) {
        headless::use();
        headless::setAudio(audio);
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }

    static std::string shipped(const char* name) { return (kSounds / name).string(); }

    // Loads the cursor and decide effects into slots 0 and 1 and two pieces of music into
    // slots 0 (a loop) and 1 (a stinger).
    void loadSome() {
        std::string error;
        ASSERT_TRUE(snd::loadEffect(0, shipped("cursor.wav"), error)) << error;
        ASSERT_TRUE(snd::loadEffect(1, shipped("decide.wav"), error)) << error;
        ASSERT_TRUE(snd::loadMusic(0, shipped("title.ogg"), error)) << error;
        ASSERT_TRUE(snd::loadMusic(1, shipped("victory.ogg"), error)) << error;
    }

    static std::string logged() {
        std::string text;
        for (const headless::SoundPlayed& s : headless::sounds())
            text += std::to_string(s.frame) + ":" + (s.music ? (s.loops ? "loop " : "once ") : "") + s.name + " ";
        return text;
    }
};

TEST_F(SoundTest, LogsWhatWouldPlayAtTheFrameItWasAskedFor) {
    start();
    ASSERT_TRUE(snd::open());
    loadSome();
    snd::playMusic(0, true);
    snd::playEffect(0);
    gfx::present();
    gfx::present();
    snd::playEffect(1);
    snd::playEffect(0);
    // The music already playing goes on instead of starting again.
    snd::playMusic(0, true);
    gfx::present();
    snd::playMusic(1, false);
    // An empty slot, or one that does not exist, is silence.
    snd::playEffect(7);
    snd::playEffect(snd::kSlots);
    snd::playEffect(-1);
    EXPECT_EQ(logged(), "0:loop title 0:cursor 2:decide 2:cursor 3:once victory ");
}

TEST_F(SoundTest, VolumesAndMuteReachTheMixer) {
    start();
    ASSERT_TRUE(snd::open());
    loadSome();
    struct Case {
        int music, effects;
        int mixerMusic, mixerEffects;
    };
    // 0-10 onto SDL_mixer's 0-128, out-of-range values taken as the nearest end.
    const Case cases[] = {{7, 8, 89, 102}, {0, 10, 0, 128}, {10, 0, 128, 0}, {-3, 14, 0, 128}};
    for (const Case& c : cases) {
        snd::setVolumes(c.music, c.effects);
        EXPECT_EQ(headless::mixerMusicVolume(), c.mixerMusic) << c.music;
        EXPECT_EQ(headless::mixerEffectsVolume(), c.mixerEffects) << c.effects;
    }

    snd::setVolumes(7, 8);
    snd::setMuted(true);
    EXPECT_TRUE(snd::muted());
    EXPECT_EQ(headless::mixerMusicVolume(), 0);
    EXPECT_EQ(headless::mixerEffectsVolume(), 0);
    snd::playEffect(0);
    // The music changes while muted, so the right one is playing when the sound comes back.
    snd::playMusic(0, true);
    snd::setMuted(false);
    EXPECT_EQ(headless::mixerMusicVolume(), 89);
    EXPECT_EQ(headless::mixerEffectsVolume(), 102);
    snd::playEffect(1);
    // Effects at volume 0 are not heard either.
    snd::setVolumes(7, 0);
    snd::playEffect(1);
    EXPECT_EQ(logged(), "0:loop title 0:decide ");
}

TEST_F(SoundTest, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    start(headless::Audio::Missing);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(snd::open());
    EXPECT_FALSE(snd::open());
    std::string error;
    EXPECT_FALSE(snd::loadEffect(0, shipped("cursor.wav"), error));
    snd::playEffect(0);
    snd::playMusic(0, true);
    snd::setVolumes(5, 5);
    snd::setMuted(true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound"), std::string::npos) << said;
    EXPECT_TRUE(headless::messages().empty()) << "no message box for a missing device";
    EXPECT_TRUE(headless::sounds().empty());
    EXPECT_EQ(headless::mixerMusicVolume(), -1);
}

TEST_F(SoundTest, SwitchedOffItSaysNothing) {
    start(headless::Audio::Off);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(snd::open());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundTest, ADamagedFileLeavesOnlyItsOwnSlotSilent) {
    start();
    ASSERT_TRUE(snd::open());
    TempFolder folder;
    const std::string good = readWholeFile(shipped("cursor.wav"));
    struct Case {
        const char* name;
        std::string bytes;
        bool music;
    };
    const Case cases[] = {
        {"empty.wav", "", false},
        {"header_only.wav", good.substr(0, 12), false},
        {"not_a_wave.wav", std::string("RIFF\x10\0\0\0JUNKJUNKJUNKJUNK", 24), false},
        {"text.ogg", "this is no music at all", true},
        {"missing.ogg", "", true},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) != "missing.ogg") writeWholeFile(folder.file(c.name), c.bytes);
        std::string error;
        const bool loaded = c.music ? snd::loadMusic(2, folder.file(c.name), error) : snd::loadEffect(2, folder.file(c.name), error);
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    loadSome();
    snd::playEffect(2);
    snd::playMusic(2, true);
    snd::playEffect(0);
    EXPECT_EQ(logged(), "0:cursor ");
}

TEST_F(SoundTest, AReloadedMusicSlotStartsAgainWhenAskedFor) {
    start();
    ASSERT_TRUE(snd::open());
    loadSome();
    snd::playMusic(0, true);
    std::string error;
    ASSERT_TRUE(snd::loadMusic(0, shipped("match_red.ogg"), error)) << error;
    snd::playMusic(0, true);
    EXPECT_EQ(logged(), "0:loop title 0:loop match_red ");
}

TEST_F(SoundTest, EndClosesTheOutputAndForgetsTheSounds) {
    start();
    ASSERT_TRUE(snd::open());
    loadSome();
    snd::setMuted(true);
    sys::end();
    start();
    EXPECT_FALSE(snd::muted());
    ASSERT_TRUE(snd::open());
    snd::playEffect(0);
    EXPECT_TRUE(headless::sounds().empty()) << "a slot of the last run played";
}

// The length in seconds and the loudest sample of a shipped sound, as its file holds it.
struct Loudness {
    double seconds = 0.0;
    float peak = 0.0f;
};

Loudness loudnessOf(const fs::path& file) {
    Loudness l;
    if (file.extension() == ".ogg") {
        OggVorbis_File vf;
        if (ov_fopen(file.c_str(), &vf) != 0) return l;
        float** pcm = nullptr;
        int section = 0;
        long n = 0, total = 0;
        while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
            for (long i = 0; i < n; ++i) l.peak = std::max(l.peak, std::fabs(pcm[0][i]));
            total += n;
        }
        l.seconds = static_cast<double>(total) / ov_info(&vf, -1)->rate;
        ov_clear(&vf);
        return l;
    }
    // Our effects: 16-bit mono PCM, the samples after the 44 bytes of the header.
    const std::string bytes = readWholeFile(file.string());
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        l.peak = std::max(l.peak, std::fabs(v / 32768.0f));
    }
    l.seconds = static_cast<double>(bytes.size() - 44) / 2 / 22050;
    return l;
}

// The loudest shipped sound with the given extension.
std::string loudest(const char* extension) {
    std::string name;
    float peak = 0.0f;
    for (const auto& entry : fs::directory_iterator(kSounds)) {
        if (entry.path().extension() != extension) continue;
        const float p = loudnessOf(entry.path()).peak;
        if (p > peak) {
            peak = p;
            name = entry.path().filename().string();
        }
    }
    return name;
}

// The game's output recorded by SDL's disk driver: 32-bit float stereo frames at 44.1 kHz,
// written a few times faster than real time (2 ms between buffers of 23 ms), so the recording
// is the clock here: a test listens for so many seconds of sound, not of waiting.
class RecordedSoundTest : public SoundTest {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        start(headless::Audio::Recorded);
        ASSERT_TRUE(snd::open());
        snd::setVolumes(10, 10);
    }
    void TearDown() override {
        sys::end();
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    size_t framesRecorded() const {
        std::error_code ignored;
        const auto size = fs::file_size(recording, ignored);
        return ignored ? 0 : static_cast<size_t>(size) / (2 * sizeof(float));
    }
    // Lets the game run its frames until seconds more of sound are recorded (at most 30 s of
    // waiting); returns the frame count where that began.
    size_t listen(double seconds) {
        const size_t from = framesRecorded();
        const size_t until = from + static_cast<size_t>(seconds * kRate);
        for (int waited = 0; framesRecorded() < until && waited < 30000; ++waited) {
            gfx::present();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return from;
    }
    // The samples recorded so far (both channels).
    std::vector<float> samples() const {
        const std::string bytes = readWholeFile(recording);
        std::vector<float> s(bytes.size() / sizeof(float));
        std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
        return s;
    }
    // The loudest sample between two times, in seconds after the frame `at`.
    static float peakBetween(const std::vector<float>& s, size_t at, double from, double to) {
        float peak = 0.0f;
        auto index = [&](double seconds) {
            const long frame = static_cast<long>(at) + std::lround(std::min(seconds, 1e6) * kRate);
            return std::min(s.size(), 2 * static_cast<size_t>(std::max(0L, frame)));
        };
        for (size_t i = index(from); i < index(to); ++i) peak = std::max(peak, std::fabs(s[i]));
        return peak;
    }

    TempFolder folder;
    std::string recording = folder.file("mix.raw");
};

TEST_F(RecordedSoundTest, TheLoudestEffectOverTheLoudestMusicDoesNotClip) {
    const std::string effect = loudest(".wav");
    const std::string music = loudest(".ogg");
    SCOPED_TRACE(effect + " over " + music);
    // At full volume the two together go well past full scale.
    ASSERT_GT(loudnessOf(kSounds / effect).peak + loudnessOf(kSounds / music).peak, 1.5f);
    std::string error;
    ASSERT_TRUE(snd::loadEffect(0, shipped(effect.c_str()), error)) << error;
    ASSERT_TRUE(snd::loadMusic(0, shipped(music.c_str()), error)) << error;
    snd::playMusic(0, true);
    const size_t start = listen(0.5);  // past the music's fade-in
    // The effect three times and twice at once, over different moments of the music.
    for (int k = 0; k < 3; ++k) {
        snd::playEffect(0);
        if (k == 1) snd::playEffect(0);
        listen(0.45);
    }
    listen(1.5);
    const std::vector<float> s = samples();
    ASSERT_GT(s.size(), 2 * (start + 3 * kRate)) << "too little was recorded";
    const float peak = peakBetween(s, start, 0.0, 1e6);
    EXPECT_LE(peak, kLimiterCeiling) << "the mix clipped";
    EXPECT_GT(peak, 0.9f) << "the mix was not even loud";
}

TEST_F(RecordedSoundTest, MusicFadesOutInsteadOfStopping) {
    std::string error;
    ASSERT_TRUE(snd::loadMusic(0, shipped("title.ogg"), error)) << error;
    snd::playMusic(0, true);
    listen(1.0);
    // Slot 5 holds no music: the title fades into silence. The recording runs ten times faster
    // than real time, so a test thread held up between reading the recording's length and asking
    // would date the fade wrongly: the ask counts only when the recording barely moved across it.
    size_t asked = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const size_t before = framesRecorded();
        snd::playMusic(5, true);
        const size_t after = framesRecorded();
        if (after - before <= kRate / 50) {
            asked = before;
            break;
        }
        // Held up: the title again once this fade is over (it waits for it in real time), loud
        // for a while before another ask.
        snd::playMusic(0, true);
        for (int wait = 0; wait < 100; ++wait) {
            const size_t from = listen(0.2);
            if (peakBetween(samples(), from, 0.0, 0.2) > 0.2f) break;
        }
        listen(0.6);
    }
    ASSERT_GT(asked, 0u) << "the recording never held still across the ask";
    listen(1.2);
    const std::vector<float> s = samples();
    const float before = peakBetween(s, asked, -0.4, 0.0);
    const float early = peakBetween(s, asked, 0.05, 0.25);
    const float late = peakBetween(s, asked, 0.35, 0.55);
    ASSERT_GT(before, 0.2f);
    EXPECT_GT(early, 0.3f * before) << "the music stopped at once";
    EXPECT_LT(late, early) << "the music did not fade";
    EXPECT_EQ(peakBetween(s, asked, 0.8, 1.2), 0.0f) << "the music did not end";
}

TEST_F(RecordedSoundTest, AStingerBeginsAfterTheFadeAndEndsAfterItsLength) {
    std::string error;
    ASSERT_TRUE(snd::loadMusic(0, shipped("title.ogg"), error)) << error;
    ASSERT_TRUE(snd::loadMusic(1, shipped("victory.ogg"), error)) << error;
    const double length = loudnessOf(kSounds / "victory.ogg").seconds;
    snd::playMusic(0, true);
    EXPECT_FALSE(snd::musicEnded()) << "a loop never ends";
    listen(0.5);
    const size_t asked = framesRecorded();
    snd::playMusic(1, false);
    while (!snd::musicEnded() && framesRecorded() < asked + static_cast<size_t>((length + 5.0) * kRate)) listen(0.05);
    ASSERT_TRUE(snd::musicEnded());
    const double heard = static_cast<double>(framesRecorded() - asked) / kRate;
    // The fade of 0.6 s, then the whole stinger (the recording runs up to a buffer or two ahead).
    EXPECT_GT(heard, 0.6 + length - 0.05);
    EXPECT_LT(heard, 0.6 + length + 0.5);
}

TEST_F(SoundTest, WithoutAMixerThatPlaysAStingerEndsOnTheVirtualClock) {
    start();
    ASSERT_TRUE(snd::open());
    loadSome();
    const double length = loudnessOf(kSounds / "victory.ogg").seconds;
    EXPECT_FALSE(snd::musicEnded()) << "no music asked for yet";
    // Straight after no music it starts at once; after other music, once that has faded.
    snd::playMusic(1, false);
    headless::advance(static_cast<int>(length * 1000) - 100);
    EXPECT_FALSE(snd::musicEnded());
    headless::advance(200);
    EXPECT_TRUE(snd::musicEnded());
    snd::playMusic(0, true);
    headless::advance(60000);
    EXPECT_FALSE(snd::musicEnded()) << "a loop never ends";
    snd::playMusic(1, false);
    headless::advance(static_cast<int>(length * 1000) + 400);
    EXPECT_FALSE(snd::musicEnded()) << "the stinger began before the loop had faded";
    headless::advance(400);
    EXPECT_TRUE(snd::musicEnded());
}

}  // namespace
