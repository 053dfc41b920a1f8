// A damaged or missing picture, sound or font in the game folder: start-up names it in one
// message, and the game plays on with a stand-in (a checkerboard, silence, boxes for letters).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "data/sounds.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// The game folder's own copy of a folder the copy only links to, so it can be damaged.
void ownCopyOf(const GameFolderCopy& folder, const std::string& name) {
    const fs::path link = folder.path() / name;
    const fs::path shipped = fs::read_symlink(link);
    fs::remove(link);
    fs::copy(shipped, link, fs::copy_options::recursive);
}

void cutTo(const std::string& path, size_t size) { writeWholeFile(path, readWholeFile(path).substr(0, size)); }

void scribbleOver(const std::string& path, size_t from, size_t count) {
    std::string bytes = readWholeFile(path);
    for (size_t i = from; i < from + count; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    writeWholeFile(path, bytes);
}

bool drawn(int handle) {
    const auto& images = headless::images();
    return handle >= 0 && std::any_of(images.begin(), images.end(), [&](const auto& d) { return d.handle == handle; });
}

bool played(const std::string& name) {
    const auto& sounds = headless::sounds();
    return std::any_of(sounds.begin(), sounds.end(), [&](const auto& s) { return s.name == name; });
}

bool checkerboardAt(int x, int y) {
    const uint32_t p = headless::pixel(x, y);
    return p == 0xC000C0u || p == 0x200020u;
}

struct Damaged {
    const char* label;
    std::function<void(GameFolderCopy&)> damage;
    const char* file;      // named in the message
    const char* fragment;  // and what is wrong with it
    // Frames of the game go on, and show the stand-in.
    std::function<void(Game&)> playsOn;
};

void PrintTo(const Damaged& c, std::ostream* os) { *os << c.label; }

class StartUpProblems : public ::testing::TestWithParam<Damaged> {
protected:
    void TearDown() override {
        if (game) shutDown(*game);
    }
    GameFolderCopy folder{true};
    std::unique_ptr<Game> game;
};

// One frame of the scene the game is in.
void frame(Game& game) { ASSERT_TRUE(runFrame(game)); }

void toMatch(Game& game) {
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
    ASSERT_EQ(buildMap(game.terrainTypes, "01_valley", game.map), 0);
    game.scene = Scene::Match;
}

TEST_P(StartUpProblems, AreNamedAndTheGamePlaysOnWithAStandIn) {
    const Damaged& c = GetParam();
    c.damage(folder);
    headless::use();
    headless::setAutoAdvance(16);
    game = std::make_unique<Game>();
    ASSERT_EQ(startUp(*game), 0);
    ASSERT_EQ(headless::messages().size(), 1u);
    const std::string& said = headless::messages()[0].text;
    EXPECT_NE(said.find(std::string(c.file) + ": "), std::string::npos) << said;
    EXPECT_NE(said.find(c.fragment), std::string::npos) << said;
    headless::clearMessages();
    c.playsOn(*game);
    EXPECT_TRUE(headless::messages().empty()) << headless::messages().front().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpProblems,
    ::testing::Values(
        Damaged{"TitleCutInHalf", [](GameFolderCopy& f) { cutTo(f.file("img/title.png"), fs::file_size(f.file("img/title.png")) / 2); },
                "img/title.png", "途中で終わっています",
                [](Game& game) {
                    frame(game);
                    EXPECT_TRUE(drawn(gfx::placeholderImage(640, 480)));
                    EXPECT_TRUE(checkerboardAt(600, 400));
                    EXPECT_TRUE(headless::shown("ゲームスタート"));
                }},
        Damaged{"MapTilesScribbledOver", [](GameFolderCopy& f) { scribbleOver(f.file("img/mapchip.png"), 2000, 40); },
                "img/mapchip.png", "チェックサムが合いません",
                [](Game& game) {
                    toMatch(game);
                    frame(game);
                    EXPECT_EQ(game.terrainTypes[0].image, gfx::placeholderImage(32, 32));
                    EXPECT_TRUE(drawn(gfx::placeholderImage(32, 32)));
                }},
        Damaged{"ScreenBackdropTooSmall",
                [](GameFolderCopy& f) { ASSERT_TRUE(writeTiledPng(f.file("img/screen.png"), 1, 1, 320, 240)); },
                "img/screen.png", "大きさが320x240です: 640x480が必要です",
                [](Game& game) {
                    game.scene = Scene::MapSelect;
                    frame(game);
                    EXPECT_TRUE(drawn(gfx::placeholderImage(640, 480)));
                    EXPECT_TRUE(checkerboardAt(300, 470));
                }},
        Damaged{"ExplosionsMissing", [](GameFolderCopy& f) { fs::remove(f.file("img/explosion.png")); },
                "img/explosion.png", "ファイルがないか読めません",
                [](Game& game) {
                    std::vector<int> explosion;
                    std::vector<int> numbers;
                    loadBattleImages(explosion, numbers);
                    EXPECT_EQ(explosion, std::vector<int>(16, gfx::placeholderImage(32, 32)));
                }},
        Damaged{"EffectCutShort",
                [](GameFolderCopy& f) {
                    ownCopyOf(f, "sound");
                    cutTo(f.file("sound/hit.wav"), fs::file_size(f.file("sound/hit.wav")) - 200);
                },
                "sound/hit.wav", "RIFFの長さがファイルの大きさと違います",
                [](Game& game) {
                    playSound(Sound::Hit);
                    playSound(Sound::Explosion);
                    EXPECT_FALSE(played("hit"));
                    EXPECT_TRUE(played("explosion"));
                }},
        Damaged{"TitleMusicScribbledOver",
                [](GameFolderCopy& f) {
                    ownCopyOf(f, "sound");
                    scribbleOver(f.file("sound/title.ogg"), 5000, 40);
                },
                "sound/title.ogg", "ページ目が読めません",
                [](Game& game) {
                    frame(game);
                    EXPECT_FALSE(played("title"));
                    toMatch(game);
                    frame(game);
                    EXPECT_TRUE(played("match_red"));
                }},
        // The game folder's font gone: the build's copy of the same font draws, and the message
        // says which file it is.
        Damaged{"FontMissingFromTheFolder", [](GameFolderCopy& f) { fs::remove(f.path() / "font"); },
                "font/unifont_jp.otf", "ファイルがないか読めません。代わりに",
                [](Game& game) {
                    const gfx::FontInUse font = gfx::fontInUse();
                    ASSERT_FALSE(font.path.empty());
                    EXPECT_EQ(font.ownFile, "font/unifont_jp.otf");
                    frame(game);
                    EXPECT_TRUE(headless::shown("ゲームスタート"));
                }}),
    [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.label); });

// No font anywhere: the game's own dialogs could not show the message, so the system's box does
// before the first frame, and every letter is drawn as a box of its width.
TEST(StartUpWithoutAFont, TheSystemBoxNamesItAndLettersAreBoxes) {
    GameFolderCopy folder(true);
    fs::remove(folder.path() / "font");
    headless::use();
    headless::fontOnlyInTheGameFolder(true);
    // Boxes that went to the window's dialogs would wait for a key there.
    headless::answerDialogsInWindow(true);
    headless::setAutoAdvance(16);
    auto game = std::make_unique<Game>();
    ASSERT_EQ(startUp(*game), 0);
    EXPECT_EQ(headless::framesPresented(), 0);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_NE(headless::messages()[0].text.find("font/unifont_jp.otf: ファイルがないか読めません。ほかに使えるフォントもなく"),
              std::string::npos)
        << headless::messages()[0].text;
    EXPECT_TRUE(gfx::fontInUse().path.empty());

    ASSERT_TRUE(runFrame(*game));
    // "セーブデータのロード" at (20, 40): its first letter is a white box from (21, 42) to (34, 53).
    for (int x = 21; x <= 34; ++x) {
        EXPECT_EQ(headless::pixel(x, 42), 0xFFFFFFu) << x;
        EXPECT_EQ(headless::pixel(x, 53), 0xFFFFFFu) << x;
    }
    for (int y = 42; y <= 53; ++y) EXPECT_EQ(headless::pixel(34, y), 0xFFFFFFu) << y;
    shutDown(*game);
}

}  // namespace
