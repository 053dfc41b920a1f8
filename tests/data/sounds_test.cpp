// The game's sounds loaded from a game folder: every file that cannot be read or is damaged is
// named, and the others play.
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
        // The shipped sounds are copied into a temporary folder, so tests may damage them without
        // touching the source tree.
        fs::copy(fs::path(VORTMARK_SOURCE_DIR) / "game" / "sound", folder.path / "sound");
        // Headless before sys::init, so played sounds and message boxes are recorded instead of
        // output.
        headless::use();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }

    // What loadSounds names, "file: problem" a line each; nothing must go to standard error.
    std::string load() {
        // Standard error is captured only around loadSounds, and anything written there fails the
        // test.
        testing::internal::CaptureStderr();
        const LoadProblems problems = loadSounds(folder.path.string());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        std::string named;
        for (const LoadProblem& p : problems) named += p.file + ": " + p.problem + "\n";
        return named;
    }

    TempFolder folder;
};

TEST_F(GameSoundsTest, EverySoundOfTheShippedFolderLoadsAndPlays) {
    EXPECT_EQ(load(), "");
    // Everything is played in enum order, so the music at index i is recorded at kSoundCount + i.
    for (int i = 0; i < kSoundCount; ++i) playSound(static_cast<Sound>(i));
    for (int i = 0; i < kMusicCount; ++i) playMusic(static_cast<Music>(i));
    ASSERT_EQ(headless::sounds().size(), static_cast<size_t>(kSoundCount + kMusicCount));
    const headless::SoundPlayed& victory = headless::sounds()[kSoundCount + static_cast<int>(Music::Victory)];
    EXPECT_EQ(victory.name, "victory");
    EXPECT_FALSE(victory.loops);
    EXPECT_TRUE(headless::sounds()[kSoundCount + static_cast<int>(Music::MatchRed)].loops);
}

TEST_F(GameSoundsTest, UnreadableOrDamagedSoundsAreNamedAndTheRestPlay) {
    // Four faults: a file with no WAV header after "RIFF", a missing file, a truncated WAV and a
    // truncated Ogg. Each should give exactly one line, with no message box.
    writeWholeFile(folder.file("sound/hit.wav"), "RIFF but nothing after it");
    fs::remove(folder.path / "sound" / "match_blue.ogg");
    // Cut short: the mixer itself would play these as far as they go.
    const std::string shot = readWholeFile(folder.file("sound/shot_foot.wav"));
    writeWholeFile(folder.file("sound/shot_foot.wav"), shot.substr(0, shot.size() - 100));
    const std::string music = readWholeFile(folder.file("sound/title.ogg"));
    writeWholeFile(folder.file("sound/title.ogg"), music.substr(0, music.size() / 2));
    const std::string said = load();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
    EXPECT_NE(said.find("sound/hit.wav: WAVファイルではありません"), std::string::npos) << said;
    EXPECT_NE(said.find("sound/match_blue.ogg: ファイルがないか読めません"), std::string::npos) << said;
    EXPECT_NE(said.find("sound/shot_foot.wav: 壊れています"), std::string::npos) << said;
    EXPECT_NE(said.find("sound/title.ogg: 壊れています"), std::string::npos) << said;
    EXPECT_TRUE(headless::messages().empty());

    // Only explosion and match_red should be recorded: the damaged or missing sounds play nothing,
    // and no error is raised.
    playSound(Sound::Hit);
    playSound(Sound::ShotFoot);
    playSound(Sound::Explosion);
    playMusic(Music::MatchBlue);
    playMusic(Music::MatchRed);
    ASSERT_EQ(headless::sounds().size(), 2u);
    EXPECT_EQ(headless::sounds()[0].name, "explosion");
    EXPECT_EQ(headless::sounds()[1].name, "match_red");
}

}  // namespace
