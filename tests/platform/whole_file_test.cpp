// The kit refuses a picture, sound or font that is not whole, even where its decoder would make do,
// and says why. Each case damages a shipped file the way a disk or a hand edit would.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

const std::string kGame = std::string(VORTMARK_SOURCE_DIR) + "/game/";

using Damage = std::function<std::string(const std::string&)>;

Damage keepFirst(size_t bytes) {
    return [bytes](const std::string& s) { return s.substr(0, bytes); };
}
Damage dropLast(size_t bytes) {
    return [bytes](const std::string& s) { return s.substr(0, s.size() - bytes); };
}
Damage halve() {
    return [](const std::string& s) { return s.substr(0, s.size() / 2); };
}
// count bytes from the middle of the file on, every bit turned over.
Damage flipInTheMiddle(size_t count) {
    return [count](std::string s) {
        for (size_t i = s.size() / 2; i < s.size() / 2 + count; ++i) s[i] = static_cast<char>(~s[i]);
        return s;
    };
}
Damage append(const std::string& tail) {
    return [tail](const std::string& s) { return s + tail; };
}
Damage replaceWith(const std::string& bytes) {
    return [bytes](const std::string&) { return bytes; };
}

enum class Kind { Picture, Effect, Music, Font };

struct DamagedFile {
    const char* label;
    Kind kind;
    const char* shipped;  // below game/
    Damage damage;        // nullptr: no file at all
    const char* said;     // part of the problem the kit names
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.label; }

// The problem the kit's own loader names for the file at path.
std::string kitProblem(Kind kind, const std::string& path) {
    std::string problem;
    switch (kind) {
        case Kind::Picture: {
            const int handle = gfx::loadImage(path, &problem);
            if (handle >= 0 && problem.empty()) return "";
            EXPECT_EQ(handle, -1) << "a handle and a problem";
            return problem;
        }
        case Kind::Effect:
            return snd::loadEffect(0, path, problem) ? "" : problem;
        case Kind::Music:
            return snd::loadMusic(0, path, problem) ? "" : problem;
        case Kind::Font:
            return gfx::fontFileProblem(path, "ゲームスタート 0123");
    }
    return "?";
}

class WholeFileTest : public ::testing::TestWithParam<DamagedFile> {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        ASSERT_TRUE(snd::open());
    }
    void TearDown() override { sys::end(); }
    TempFolder folder;
};

TEST_P(WholeFileTest, IsRefusedWithItsProblemNamed) {
    const DamagedFile& c = GetParam();
    const std::string shipped = kGame + c.shipped;
    const std::string path = folder.file("damaged");
    if (c.damage) writeWholeFile(path, c.damage(readWholeFile(shipped)));
    // The file as shipped is whole: the problem is the damage's.
    ASSERT_EQ(kitProblem(c.kind, shipped), "");
    const std::string problem = kitProblem(c.kind, path);
    EXPECT_NE(problem.find(c.said), std::string::npos) << "said: " << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeFileTest,
    ::testing::Values(
        DamagedFile{"PictureCutInHalf", Kind::Picture, "img/title.png", halve(), "途中で終わっています"},
        // libpng alone hands back the whole picture without its last chunk.
        DamagedFile{"PictureWithoutItsLastChunk", Kind::Picture, "img/title.png", dropLast(12),
                    "IENDチャンクがありません"},
        DamagedFile{"PictureScribbledOver", Kind::Picture, "img/mapchip.png", flipInTheMiddle(40),
                    "チェックサムが合いません"},
        DamagedFile{"PictureWithBytesAfterItsEnd", Kind::Picture, "img/cursor.png", append("more"),
                    "余分なデータ"},
        DamagedFile{"PictureThatIsNone", Kind::Picture, "img/cursor.png", replaceWith("GIF89a"),
                    "PNGファイルではありません"},
        DamagedFile{"PictureMissing", Kind::Picture, "img/cursor.png", nullptr, "ないか読めません"},
        // SDL plays a WAV cut short as far as it goes.
        DamagedFile{"EffectCutShort", Kind::Effect, "sound/hit.wav", dropLast(100), "RIFFの長さ"},
        DamagedFile{"EffectWithoutItsSamples", Kind::Effect, "sound/hit.wav", keepFirst(40), "RIFFの長さ"},
        DamagedFile{"MusicCutShort", Kind::Music, "sound/title.ogg", halve(), "途中で終わっています"},
        DamagedFile{"MusicScribbledOver", Kind::Music, "sound/title.ogg", flipInTheMiddle(40), "ページ目が読めません"},
        DamagedFile{"MusicThatIsNone", Kind::Music, "sound/title.ogg", replaceWith("RIFF"),
                    "Ogg Vorbisファイルではありません"},
        // FreeType opens a font cut by a hundredth and draws with metrics it no longer has.
        DamagedFile{"FontCutShort", Kind::Font, "font/unifont_jp.otf", dropLast(50000), "途中で終わっています"},
        DamagedFile{"FontScribbledOver", Kind::Font, "font/unifont_jp.otf", flipInTheMiddle(40),
                    "チェックサムが合いません"},
        DamagedFile{"FontThatIsNone", Kind::Font, "font/unifont_jp.otf", keepFirst(4), "フォントファイルではありません"}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.label); });

// The size a PNG claims is read from its first bytes alone: the shipped pictures' own, and the
// claim of a header with nothing after it, which no decoder could read.
TEST(PngHeader, GivesTheSizeItClaimsOrNothingWhenItIsNoPngHeader) {
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    const std::string huge = signature + std::string("\0\0\0\x0dIHDR\0\0\x2e\xe0\x7f\xff\xff\xff", 16);
    const struct {
        const char* what;
        std::string bytes;
        int width, height;  // -1: no size
    } cases[] = {
        {"the title", readWholeFile(kGame + "img/title.png"), 640, 480},
        {"the unit tiles", readWholeFile(kGame + "img/unitchip.png"), 384, 32},
        {"a header alone, as large as PNG allows", huge, 12000, 2147483647},
        {"cut inside the height", huge.substr(0, 23), -1, -1},
        {"no signature", "GIF89a" + huge.substr(6), -1, -1},
        {"another chunk first", signature + std::string("\0\0\0\x0dIDAT", 8) + huge.substr(16), -1, -1},
        {"a header of another length", signature + std::string("\0\0\0\x0cIHDR", 8) + huge.substr(16), -1, -1},
        {"a width past PNG's limit", huge.substr(0, 16) + std::string("\x80\0\0\0\0\0\0\x01", 8), -1, -1},
    };
    for (const auto& c : cases) {
        int width = -1;
        int height = -1;
        EXPECT_EQ(pngHeaderSize(c.bytes, width, height), c.width >= 0) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

TEST(FontFile, NamesTheCharactersItHasNoGlyphFor) {
    headless::use();
    ASSERT_EQ(sys::init(), 0);
    const std::string font = kGame + "font/unifont_jp.otf";
    EXPECT_EQ(gfx::fontFileProblem(font, "ゲームスタート 設定 ABC …"), "");
    // Unifont's Japanese cut holds the first plane only.
    EXPECT_EQ(gfx::fontFileProblem(font, "A\U0001F600B\U0001F3AE"), "この文字がありません: \U0001F600(U+1F600) \U0001F3AE(U+1F3AE)");
    EXPECT_EQ(gfx::fontFileProblem(kGame + "font/no_such.otf", "A"), "ファイルがないか読めません");
    sys::end();
}

}  // namespace
