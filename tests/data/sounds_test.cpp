// The game's sounds loaded from a game folder: one line names every file that cannot be read,
// and the others play.
#include "data/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(VORTMARK_SOURCE_DIR) / "game" / "sound", folder.path / "sound");
        headless::use();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }

    // What loadSounds writes on standard error.
    std::string load() {
        testing::internal::CaptureStderr();
        loadSounds(folder.path.string());
        return testing::internal::GetCapturedStderr();
    }

    TempFolder folder;
};

TEST_F(GameSoundsTest, EverySoundOfTheShippedFolderLoadsAndPlays) {
    EXPECT_EQ(load(), "");
    for (int i = 0; i < kSoundCount; ++i) playSound(static_cast<Sound>(i));
    for (int i = 0; i < kMusicCount; ++i) playMusic(static_cast<Music>(i));
    ASSERT_EQ(headless::sounds().size(), static_cast<size_t>(kSoundCount + kMusicCount));
    const headless::SoundPlayed& victory = headless::sounds()[kSoundCount + static_cast<int>(Music::Victory)];
    EXPECT_EQ(victory.name, "victory");
    EXPECT_FALSE(victory.loops);
    EXPECT_TRUE(headless::sounds()[kSoundCount + static_cast<int>(Music::MatchRed)].loops);
}

TEST_F(GameSoundsTest, UnreadableSoundsAreNamedOnOneLineAndTheRestPlay) {
    writeWholeFile(folder.file("sound/hit.wav"), "RIFF but nothing after it");
    fs::remove(folder.path / "sound" / "match_blue.ogg");
    const std::string said = load();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sound/hit.wav"), std::string::npos) << said;
    EXPECT_NE(said.find("sound/match_blue.ogg"), std::string::npos) << said;
    EXPECT_TRUE(headless::messages().empty());

    playSound(Sound::Hit);
    playSound(Sound::Explosion);
    playMusic(Music::MatchBlue);
    playMusic(Music::MatchRed);
    ASSERT_EQ(headless::sounds().size(), 2u);
    EXPECT_EQ(headless::sounds()[0].name, "explosion");
    EXPECT_EQ(headless::sounds()[1].name, "match_red");
}

}  // namespace
