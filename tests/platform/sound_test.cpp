// The snd operations on the headless kit: real loading through SDL_mixer on SDL's dummy
// driver, a log of what would play, volumes as the mixer applies them, and silence without
// a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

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

}  // namespace
