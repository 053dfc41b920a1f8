// What the frame loop plays by itself, and the volumes: the music of each screen and side, the
// turn's jingle, M, the volumes of settings.txt and the settings screen, and a game without a
// sound device.
#include "app/scene_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/game.h"
#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "data/sounds.h"
#include "match/turn_scratch.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// These tests check what the game plays by itself each frame and how volumes are set, using the
// headless platform. That platform records every sound started, with its name, whether it is music
// and whether it loops, and it also keeps the mixer's two volumes. The SceneMusic tests call
// playSceneSounds directly. Several calls share one SoundWatch, and the test expects it to
// remember what was already played, so a jingle or stinger is not started again on every frame.
// SoundLoopTest runs the whole game in a copy of the game folder with a 16 ms virtual clock step
// per frame. start must come before frame or tap.
const std::string kGame = std::string(VORTMARK_SOURCE_DIR) + "/game";

// Describes the most recent sound of any kind: music gets a "loop " or "once " prefix, an effect
// is just its name, and an empty record reads "(nothing)".
std::string lastHeard() {
    const auto& sounds = headless::sounds();
    if (sounds.empty()) return "(nothing)";
    const headless::SoundPlayed& s = sounds.back();
    return (s.music ? (s.loops ? "loop " : "once ") : "") + s.name;
}

// Searches from the newest entry backwards, so effects played after the last music are skipped.
std::string lastMusic() {
    const auto& sounds = headless::sounds();
    auto music = std::find_if(sounds.rbegin(), sounds.rend(), [](const headless::SoundPlayed& s) { return s.music; });
    return music == sounds.rend() ? "(nothing)" : (music->loops ? "loop " : "once ") + music->name;
}

// One row of the table: the screen, the side whose turn it is, that side's mode and type, the
// other side's type, and the expected first music as "loop name" or "once name".
struct MusicCase {
    const char* what;
    Scene scene;
    int currentSide;
    int moverMode;
    int moverType;
    int otherType;
    const char* music;
};

// Lets gtest name a failing case by its what text instead of printing the struct's bytes.
void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.what; }

class SceneMusic : public ::testing::TestWithParam<MusicCase> {
protected:
    // The headless platform must be chosen before sys::init, and the sounds come from the source
    // tree's game folder.
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        loadSounds(kGame);
    }
    void TearDown() override { sys::end(); }
};

// Only the mover gets a mode; the other side gets only a type. The test checks the first music
// recorded, not the last.
TEST_P(SceneMusic, FollowsTheScreenTheSideAndTheWinner) {
    const MusicCase& c = GetParam();
    Players players;
    players[static_cast<size_t>(c.currentSide)].mode = c.moverMode;
    players[static_cast<size_t>(c.currentSide)].type = c.moverType;
    players[static_cast<size_t>(1 - c.currentSide)].type = c.otherType;
    SoundWatch watch;
    playSceneSounds(c.scene, players, c.currentSide, watch);
    const auto& sounds = headless::sounds();
    auto music = std::find_if(sounds.begin(), sounds.end(), [](const headless::SoundPlayed& s) { return s.music; });
    ASSERT_NE(music, sounds.end());
    EXPECT_EQ((music->loops ? "loop " : "once ") + music->name, c.music);
}

// With Victory on the mover, "defeat" comes only when the mover is a computer (weak or strong) and
// the other side a person. Person against computer, two people, and two computers all give
// "victory".
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneMusic,
    ::testing::Values(MusicCase{"title", Scene::Title, 0, Browse, Human, Computer, "loop title"},
                      MusicCase{"settings", Scene::Settings, 0, Browse, Human, Computer, "loop title"},
                      MusicCase{"key configuration", Scene::KeyConfig, 0, Browse, Human, Human, "loop title"},
                      MusicCase{"Red's turn", Scene::Match, 0, Browse, Human, Computer, "loop match_red"},
                      MusicCase{"Blue's turn", Scene::Match, 1, Browse, Computer, Human, "loop match_blue"},
                      MusicCase{"Blue's battle", Scene::Match, 1, Battle, Human, Human, "loop match_blue"},
                      MusicCase{"a person beats the computer", Scene::Match, 0, Victory, Human, Computer, "once victory"},
                      MusicCase{"two people", Scene::Match, 1, Victory, Human, Human, "once victory"},
                      MusicCase{"the computer beats a person", Scene::Match, 1, Victory, Computer, Human, "once defeat"},
                      MusicCase{"the strong computer too", Scene::Match, 1, Victory, StrongComputer, Human, "once defeat"},
                      MusicCase{"computer against computer", Scene::Match, 0, Victory, Computer, Computer,
                                "once victory"}));

// Title and PlayerSetup start no jingle. The first Match frame starts one, a repeated frame on the
// same side starts none, and a change of side starts one more. Going to the title and back starts
// another even on the same side 0.
TEST_F(SceneMusic, TheTurnJingleComesWithTheMatchAndEveryChangeOfSideOnly) {
    Players players;
    SoundWatch watch;
    auto turnJingles = [] {
        return std::count_if(headless::sounds().begin(), headless::sounds().end(),
                             [](const headless::SoundPlayed& s) { return s.name == "turn"; });
    };
    playSceneSounds(Scene::Title, players, 0, watch);
    playSceneSounds(Scene::PlayerSetup, players, 0, watch);
    EXPECT_EQ(turnJingles(), 0);
    playSceneSounds(Scene::Match, players, 0, watch);
    EXPECT_EQ(turnJingles(), 1);
    playSceneSounds(Scene::Match, players, 0, watch);
    EXPECT_EQ(turnJingles(), 1);
    playSceneSounds(Scene::Match, players, 1, watch);
    playSceneSounds(Scene::Match, players, 1, watch);
    EXPECT_EQ(turnJingles(), 2);
    playSceneSounds(Scene::Title, players, 0, watch);
    playSceneSounds(Scene::Match, players, 0, watch);
    EXPECT_EQ(turnJingles(), 3);
}

// Blue (side 1) wins here. The expected order of music is the side's loop, the stinger, then the
// results loop.
TEST_F(SceneMusic, AfterTheStingerTheResultsPlayACalmLoopUntilTheTitle) {
    struct Case {
        int winnerType, loserType;
        const char* stinger;
    };
    for (const Case& c : {Case{Human, Computer, "once victory"}, Case{Computer, Human, "once defeat"}}) {
        SCOPED_TRACE(c.stinger);
        headless::clearSounds();
        Players players;
        players[1].type = c.winnerType;
        players[0].type = c.loserType;
        SoundWatch watch;
        playSceneSounds(Scene::Match, players, 1, watch);
        EXPECT_EQ(lastMusic(), "loop match_blue");
        players[1].mode = Victory;
        playSceneSounds(Scene::Match, players, 1, watch);
        EXPECT_EQ(lastMusic(), c.stinger);
        // Every stinger lasts a few seconds, after the match's music has faded.
        headless::advance(2500);
        playSceneSounds(Scene::Match, players, 1, watch);
        EXPECT_EQ(lastMusic(), c.stinger);
        // Well past the stinger's end. The three 16 ms frames give the loop the chance to take
        // over.
        headless::advance(12000);
        for (int frame = 0; frame < 3; ++frame) {
            playSceneSounds(Scene::Match, players, 1, watch);
            headless::advance(16);
        }
        EXPECT_EQ(lastMusic(), "loop results");
        headless::advance(60000);
        playSceneSounds(Scene::Match, players, 1, watch);
        const auto& sounds = headless::sounds();
        // Three music starts in all: match_blue, the stinger, and results. A fourth would mean the
        // stinger or the loop had restarted during the minute.
        EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](const headless::SoundPlayed& s) { return s.music; }), 3)
            << "the stinger came back, or the loop started again";
        playSceneSounds(Scene::Title, players, 0, watch);
        EXPECT_EQ(lastMusic(), "loop title");
    }
}

// The whole program in a copy of the game folder, frame by frame.
class SoundLoopTest : public ::testing::Test {
protected:
    // Audio::Dummy is a device that opens but plays nothing, unlike Audio::Missing. The 16 ms auto
    // advance moves the clock by itself on each frame.
    void start(headless::Audio audio = headless::Audio::Dummy) {
        headless::use();
        headless::setAudio(audio);
        headless::setAutoAdvance(16);
        game = std::make_unique<Game>();
        ASSERT_EQ(startUp(*game), 0);
    }
    // A test may have shut down and reset the game already, hence the check.
    void TearDown() override {
        if (game) shutDown(*game);
    }
    // A key of -1 means no key. The key is held for this one frame only, and each frame must
    // return true for the game to keep running.
    void frame(int key = -1) {
        if (key >= 0) headless::setKey(key, true);
        ASSERT_TRUE(runFrame(*game));
        headless::clearKeys();
    }
    // A press frame followed by a release frame, so the game sees a single press and release.
    void tap(int key) {
        frame(key);
        frame();
    }

    // Writes to settings.txt go to this copy, not to the source tree's game folder.
    GameFolderCopy folder;
    std::unique_ptr<Game> game;
};

TEST_F(SoundLoopTest, VolumesComeFromSettingsTxt) {
    struct Case {
        const char* text;  // nullptr: no settings.txt, a first start
        int music, effects;
    };
    // SDL_mixer counts 0 to 128: ten steps of 12.8.
    const Case cases[] = {
        {nullptr, 89, 102},
        {"music_volume 3\r\neffects_volume 10\r\n", 38, 128},
        {"display 0\r\nwindow_scale 0\r\n", 89, 102},  // a file from before the volumes
        {"music_volume 0\r\neffects_volume 11\r\n", 0, 102},  // out of range: the default
    };
    // settings.txt is removed first, so the no-file case does not read the previous case's file.
    // Each case then shuts down and resets the game, so the next start reads the file anew and
    // TearDown skips it. Worked numbers: the defaults 7 and 8 give 89.6 and 102.4, cut to 89 and
    // 102; 3 gives 38; 10 gives 128; 11 is out of range and falls back to 8, which gives 102.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        std::filesystem::remove(folder.file("settings.txt"));
        if (c.text) writeWholeFile(folder.file("settings.txt"), c.text);
        start();
        EXPECT_EQ(headless::mixerMusicVolume(), c.music);
        EXPECT_EQ(headless::mixerEffectsVolume(), c.effects);
        shutDown(*game);
        game.reset();
    }
}

// Three Downs and Return on the title open Settings. The music row is found by name so that a new
// order of entries does not break the test, and the effects row must follow it. Left takes music
// from 7 to 6, which is 76 on the mixer (6 × 12.8 = 76.8). Eight Lefts clamp effects at 0, and one
// Right gives 1, which is 12.
TEST_F(SoundLoopTest, TheSettingsScreenChangesTheVolumesAtOnceAndMMutesAnywhere) {
    start();
    frame();
    for (int i = 0; i < 3; ++i) tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::Settings);
    const auto entries = settingEntries();
    const int musicRow = static_cast<int>(std::find_if(entries.begin(), entries.end(), [](const SettingEntry& e) {
                                              return std::string(e.name) == "music_volume";
                                          }) - entries.begin());
    ASSERT_EQ(std::string(entries[static_cast<size_t>(musicRow) + 1].name), "effects_volume");
    for (int i = 0; i < musicRow; ++i) tap(kKeyDown);
    tap(kKeyLeft);
    EXPECT_EQ(game->settings.musicVolume, 6);
    EXPECT_EQ(headless::mixerMusicVolume(), 76);
    tap(kKeyDown);
    for (int i = 0; i < 8; ++i) tap(kKeyLeft);
    EXPECT_EQ(game->settings.effectsVolume, 0);
    EXPECT_EQ(headless::mixerEffectsVolume(), 0);
    tap(kKeyRight);
    EXPECT_EQ(headless::mixerEffectsVolume(), 12);
    EXPECT_EQ(lastHeard(), "menu") << "the new effects volume is heard";

    // M here, held for several frames, then again, then on the title: on, off, on.
    frame(kKeyM);
    frame(kKeyM);
    frame(kKeyM);
    EXPECT_TRUE(snd::muted());
    EXPECT_EQ(headless::mixerMusicVolume(), 0);
    EXPECT_EQ(headless::mixerEffectsVolume(), 0);
    headless::clearSounds();
    tap(kKeyUp);
    EXPECT_TRUE(headless::sounds().empty()) << "a muted step was heard";
    tap(kKeyM);
    EXPECT_FALSE(snd::muted());
    EXPECT_EQ(headless::mixerMusicVolume(), 76);
    tap(kKeyEsc);
    ASSERT_EQ(game->scene, Scene::Title);
    EXPECT_NE(readWholeFile(folder.file("settings.txt")).find("music_volume 6\r\neffects_volume 1\r\n"),
              std::string::npos);
    tap(kKeyM);
    EXPECT_TRUE(snd::muted());
}

// With Decide bound to M for the first player, M on the title acts as Decide and goes to
// MapSelect, and nothing is muted.
TEST_F(SoundLoopTest, MBoundToAnActionDoesThatInsteadOfMuting) {
    start();
    game->bindings[0].entries[Decide] = kKeyM;
    frame();
    tap(kKeyM);
    EXPECT_FALSE(snd::muted());
    EXPECT_EQ(game->scene, Scene::MapSelect);
}

// With no sound device, exactly one line goes to stderr and no message box is shown. No sound is
// recorded, yet the title, MapSelect and M all keep working.
TEST_F(SoundLoopTest, WithoutASoundDeviceTheGameSaysSoOnceAndPlaysOnSilently) {
    testing::internal::CaptureStderr();
    start(headless::Audio::Missing);
    frame();
    tap(kKeyReturn);
    ASSERT_EQ(game->scene, Scene::MapSelect);
    tap(kKeyDown);
    tap(kKeyM);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_TRUE(headless::sounds().empty());
}

}  // namespace
