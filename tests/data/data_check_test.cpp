// vortmark-check as a user runs it: a folder on the command line, faults on standard output as
// file:line: problem, and the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "config/temp_folder.h"
#include "data/tiled_png.h"
#include "vortmark-sound/sound_files.h"

namespace fs = std::filesystem;

namespace {

// VORTMARK_FIXTURES names the test data; its check folder holds the clean and broken game folders
// that each test copies.
const fs::path kFixtures = fs::path(VORTMARK_FIXTURES) / "check";
// Sounds and fonts are taken from the shipped game folder rather than the fixtures.
const fs::path kShippedGame = fs::path(VORTMARK_SOURCE_DIR) / "game";

// The checker is built beside the test programs' folder.
fs::path checkerPath() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "vortmark-check"; }

// exitCode stays -1 when popen fails or the checker did not exit normally.
struct CheckerRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
};

// Runs the checker through the shell with standard error discarded, so lines holds only standard
// output. The text is split on '\n'; a final newline yields no empty last line: "a\nb\n" gives
// {"a", "b"}.
CheckerRun runChecker(const std::string& arguments) {
    CheckerRun run;
    // arguments go to the shell unquoted; an empty string runs the checker with no argument.
    std::string command = checkerPath().string() + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    // pclose gives the wait status; WEXITSTATUS is read only after WIFEXITED confirms a normal
    // exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        run.lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return run;
}

// A picture of across by down tiles, each tileW by tileH pixels. For command.png, 1 by 4 tiles of
// 64x32 make 64x128, against the 64x160 needed for five.
struct Picture {
    const char* file;
    int across, down, tileW, tileH;
};

// Pictures in the sizes the game folder needs (17 terrain rows, 6 unit types, backdrops 0 to 6).
const std::vector<Picture> kGoodPictures{
    {"mapchip.png", 17, 1, 32, 32},   {"minimapchip.png", 17, 1, 4, 4}, {"unitchip.png", 4, 3, 32, 32},
    {"battle.png", 7, 1, 200, 200},   {"cursor.png", 1, 1, 32, 32},     {"command.png", 1, 5, 64, 32},
    {"menu.png", 1, 4, 64, 32},       {"infochip.png", 6, 1, 16, 16},   {"explosion.png", 16, 1, 32, 32},
    {"number.png", 11, 1, 30, 30},    {"title.png", 1, 1, 640, 480},    {"screen.png", 1, 1, 640, 480},
    {"command_en.png", 1, 5, 64, 32}, {"menu_en.png", 1, 4, 64, 32},   {"title_en.png", 1, 1, 640, 480},
};

// Fails early with a hint when the checker binary has not been built.
class DataCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(checkerPath())) << "build the vortmark-check target first";
        headless::use();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }

    // Copies the named fixture into the temporary folder and adds an img folder for draw. fs::copy
    // without the recursive option copies the files directly inside sound and font.
    void copyFixture(const std::string& name) {
        fs::copy(kFixtures / name, folder.path, fs::copy_options::recursive);
        fs::create_directories(folder.path / "img");
        fs::copy(kShippedGame / "sound", folder.path / "sound");
        fs::copy(kShippedGame / "font", folder.path / "font");
    }
    // An ASSERT here returns only from draw, so a failed picture is recorded but the calling test
    // goes on running.
    void draw(const std::vector<Picture>& pictures) {
        for (const Picture& p : pictures)
            ASSERT_TRUE(writeTiledPng(folder.file(std::string("img/") + p.file), p.across, p.down, p.tileW, p.tileH));
    }

    TempFolder folder;
};

// An intact folder gives exit code 0 and a single summary line. The line must carry the all-clear
// text and the fixture's counts of maps and sounds.
TEST_F(DataCheckTest, CleanFolderGivesOneSummaryLine) {
    copyFixture("clean");
    draw(kGoodPictures);
    CheckerRun run = runChecker(folder.path.string());
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("問題はありません"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("マップ1枚"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("音24個"), std::string::npos) << run.lines[0];
}

// line is 0 for faults that belong to a whole file rather than to one of its lines.
struct Expected {
    const char* file;  // below the checked folder
    int line;
    const char* fragment;
};

// Finds each expected fault among the lines and returns the lines that no expectation claimed.
std::vector<std::string> matchFaults(const std::string& folder, const std::vector<std::string>& lines,
                                     const std::vector<Expected>& expected) {
    // Works on a copy and erases each matched line, so two expectations with the same file and
    // line, such as no_factories.vmk, need two separate lines.
    std::vector<std::string> rest = lines;
    for (const Expected& e : expected) {
        const std::string head = folder + "/" + e.file + ":" + std::to_string(e.line) + ": ";
        auto found = std::find_if(rest.begin(), rest.end(), [&](const std::string& line) {
            return line.rfind(head, 0) == 0 && line.find(e.fragment) != std::string::npos;
        });
        // A missing fault is reported and the search goes on, so one run lists every absent
        // expectation.
        EXPECT_NE(found, rest.end()) << "no fault " << head << "..." << e.fragment;
        if (found != rest.end()) rest.erase(found);
    }
    return rest;
}

TEST_F(DataCheckTest, BrokenFolderReportsEveryFaultWithItsPlace) {
    copyFixture("broken");
    draw({
        {"mapchip.png", 10, 1, 32, 32},  // 10 tiles for 17 terrain rows
        {"battle.png", 7, 1, 200, 200},  // backdrops 0 to 6, but row 16 asks for 9
        {"command.png", 1, 4, 64, 32},   // one menu line short
        {"menu.png", 1, 4, 64, 32},
        {"infochip.png", 6, 1, 16, 16},
        {"explosion.png", 15, 1, 32, 32},
        {"number.png", 11, 1, 30, 30},
        {"title.png", 1, 1, 320, 240},   // half the size of the screen
        {"screen.png", 1, 1, 640, 480},
        {"command_en.png", 1, 5, 64, 32},
        {"menu_en.png", 1, 4, 64, 32},
        {"title_en.png", 1, 1, 640, 480},
    });
    // Not a whole number of 4 x 4 tiles, though it holds enough of them.
    ASSERT_TRUE(writeTiledPng(folder.file("img/minimapchip.png"), 17, 1, 4, 4, 2, 0));
    // unitchip.png and cursor.png are missing.

    CheckerRun run = runChecker(folder.path.string());
    // Exit code 1 means faults were found; 2 is used for a bad command line.
    EXPECT_EQ(run.exitCode, 1);
    // mapchip.png has 10 tiles for 17 terrain rows. command.png is 64x128 against 64x160, and
    // explosion.png 480x32 against 512x32.
    const std::vector<Expected> expected{
        {"gamedata/unitdata.vmk", 6, "移動タイプ"},
        {"gamedata/unitdata.vmk", 12, "攻撃力は0から10000です(100000)"},
        {"gamedata/landdata.vmk", 2, "防御効果は-1000000から1000000です(-2147483648)"},
        {"mapdata/ends_early.vmk", 3, "途中で終わって"},
        {"mapdata/row_past_table.vmk", 3, "地形番号17"},
        {"mapdata/too_big.vmk", 1, "幅300"},
        {"mapdata/no_blue_headquarters.vmk", 0, "青(陣営1)の司令部"},
        {"mapdata/no_factories.vmk", 0, "赤(陣営0)の工場"},
        {"mapdata/no_factories.vmk", 0, "青(陣営1)の工場"},
        {"img/mapchip.png", 0, "32x32のタイルが10枚しかありません"},
        {"img/minimapchip.png", 0, "割り切れません"},
        {"img/unitchip.png", 0, "画像: ファイルがないか読めません"},
        {"img/battle.png", 0, "地形16が戦闘背景9を使います、10枚必要です"},
        {"img/cursor.png", 0, "画像: ファイルがないか読めません"},
        {"img/command.png", 0, "大きさが64x128です: 64x160"},
        {"img/explosion.png", 0, "大きさが480x32です: 512x32"},
        {"img/title.png", 0, "大きさが320x240です: 640x480"},
    };
    std::vector<std::string> unexpected = matchFaults(folder.path.string(), run.lines, expected);
    // The text after << is built only when the check fails, so front() is reached only when
    // unexpected holds a line.
    EXPECT_TRUE(unexpected.empty()) << "unexpected: " << unexpected.front();
}

TEST_F(DataCheckTest, MissingOrDamagedSoundsAreRefused) {
    copyFixture("clean");
    draw(kGoodPictures);
    const fs::path sound = folder.path / "sound";
    auto bytesOf = [&](const char* name) { return readWholeFile((sound / name).string()); };
    auto put = [&](const char* name, const std::string& bytes) { writeWholeFile((sound / name).string(), bytes); };
    // Damages one sound per kind of fault, each matched by one expected line below.
    fs::remove(sound / "cursor.wav");
    put("hit.wav", bytesOf("hit.wav").substr(0, 3000));
    std::string stereo = bytesOf("menu.wav");
    // Byte 22 of a canonical WAV header is the low byte of the channel count; 2 makes the file
    // claim stereo, and the expected message concerns mono.
    stereo[22] = 2;
    put("menu.wav", stereo);
    put("decide.wav", "no wave at all");
    std::string scribbled = bytesOf("title.ogg");
    // XOR with 0x5a changes each of the 40 bytes, which breaks that Ogg page's checksum.
    for (size_t i = 30000; i < 30040; ++i) scribbled[i] = static_cast<char>(scribbled[i] ^ 0x5a);
    put("title.ogg", scribbled);
    put("match_red.ogg", bytesOf("match_red.ogg").substr(0, 60000));
    // A loop where a stinger belongs, and the other way round.
    put("victory.ogg", bytesOf("match_blue.ogg"));
    put("match_blue.ogg", bytesOf("defeat.ogg"));

    CheckerRun run = runChecker(folder.path.string());
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<Expected> expected{
        {"sound/cursor.wav", 0, "ないか読めません"},
        {"sound/hit.wav", 0, "ファイルの大きさと違います"},
        {"sound/menu.wav", 0, "モノラル"},
        {"sound/decide.wav", 0, "WAVファイルではありません"},
        {"sound/title.ogg", 0, "ページ目が読めません"},
        {"sound/match_red.ogg", 0, "途中で終わっています"},
        {"sound/victory.ogg", 0, "一度だけ鳴らす曲"},
        {"sound/match_blue.ogg", 0, "ループ位置(LOOPSTART、LOOPLENGTH)がありません"},
    };
    std::vector<std::string> unexpected = matchFaults(folder.path.string(), run.lines, expected);
    EXPECT_TRUE(unexpected.empty()) << "unexpected: " << unexpected.front();
}

TEST_F(DataCheckTest, SoundsOffCentreAreRefused) {
    copyFixture("clean");
    draw(kGoodPictures);
    const fs::path sound = folder.path / "sound";
    // A shipped effect moved off zero: every 16-bit sample after the 44 bytes of the header.
    auto shiftEffect = [&](const char* name, double offset) {
        // Assumes 16-bit little-endian samples starting at byte 44. An offset of 0.008 adds
        // lround(262.144) = 262 to each sample, clamped to the int16 range.
        std::string bytes = readWholeFile((sound / name).string());
        for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
            const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
            // lround returns long, so both bounds are long literals and std::clamp works on a
            // single type.
            const int16_t moved = static_cast<int16_t>(std::clamp(std::lround(v + offset * 32768.0), -32768L, 32767L));
            bytes[i] = static_cast<char>(moved & 0xFF);
            bytes[i + 1] = static_cast<char>((moved >> 8) & 0xFF);
        }
        writeWholeFile((sound / name).string(), bytes);
    };
    // A stinger of two seconds of a tone, off zero by offset.
    auto writeStinger = [&](const char* name, double offset) {
        // 44100 samples of a 440 Hz tone at amplitude 0.5, with the phase stepped as if 22050
        // samples were one second.
        std::vector<float> tone(44100);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 22050.0) + offset);
        ASSERT_TRUE(writeOgg((sound / name).string(), tone, 0));
    };
    struct Case {
        const char* file;
        double offset;
        bool refused;
    };
    // The cases bracket the tolerance: for effects 0.003 passes and 0.008 fails; for stingers
    // 0.002 passes and -0.02 fails.
    const Case cases[] = {
        {"menu.wav", -0.05, true},   {"hit.wav", 0.008, true},        {"cursor.wav", 0.003, false},
        {"defeat.ogg", -0.02, true}, {"victory.ogg", 0.002, false},
    };
    std::vector<std::string> refused;
    for (const Case& c : cases) {
        if (std::string(c.file).ends_with(".ogg"))
            writeStinger(c.file, c.offset);
        else
            shiftEffect(c.file, c.offset);
        // Accepted files are still checked, because matchFaults returns any line about them as
        // unexpected.
        if (c.refused) refused.push_back(std::string("sound/") + c.file);
    }
    std::vector<Expected> expected;
    // refused is not changed after this point, so the c_str pointers kept in expected stay valid.
    for (const std::string& file : refused) expected.push_back({file.c_str(), 0, "音の中心が0からずれています"});

    CheckerRun run = runChecker(folder.path.string());
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> unexpected = matchFaults(folder.path.string(), run.lines, expected);
    EXPECT_TRUE(unexpected.empty()) << "unexpected: " << unexpected.front();
}

// One damaged file a copy: the checker reads each to its last byte and names it.
struct DamagedCopy {
    // A test name, the damaged file below the folder, how it is damaged and a fragment of the
    // expected message.
    const char* label;
    const char* file;  // below the folder
    std::function<void(const fs::path&)> damage;
    const char* fragment;
};

void PrintTo(const DamagedCopy& c, std::ostream* os) { *os << c.label; }

// Keeps only the first size bytes of the file.
void cutTo(const fs::path& path, size_t size) { writeWholeFile(path.string(), readWholeFile(path.string()).substr(0, size)); }

// Adds a parameter to the checker fixture, so each damage runs in its own fresh folder.
class DamagedCopyTest : public DataCheckTest, public ::testing::WithParamInterface<DamagedCopy> {};

// The shipped images replace drawn ones, so every other file is complete and only the damaged one
// may be reported.
TEST_P(DamagedCopyTest, NamesTheFile) {
    copyFixture("clean");
    fs::remove_all(folder.path / "img");
    fs::copy(kShippedGame / "img", folder.path / "img");
    const DamagedCopy& c = GetParam();
    c.damage(folder.path / c.file);
    CheckerRun run = runChecker(folder.path.string());
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> unexpected = matchFaults(folder.path.string(), run.lines, {{c.file, 0, c.fragment}});
    EXPECT_TRUE(unexpected.empty()) << "unexpected: " << unexpected.front();
}

// A PNG's IEND chunk is exactly 12 bytes, so cutting 12 removes it. Bytes 200 to 239 fall inside a
// chunk, so its CRC no longer matches. The last argument names each test by its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCopyTest,
    ::testing::Values(
        DamagedCopy{"TitleCutInHalf", "img/title.png", [](const fs::path& p) { cutTo(p, fs::file_size(p) / 2); },
                    "画像: 壊れています"},
        DamagedCopy{"MapTilesWithoutTheirLastChunk", "img/mapchip.png",
                    [](const fs::path& p) { cutTo(p, fs::file_size(p) - 12); }, "IENDチャンクがありません"},
        DamagedCopy{"UnitTilesScribbledOver", "img/unitchip.png",
                    [](const fs::path& p) {
                        std::string bytes = readWholeFile(p.string());
                        for (size_t i = 200; i < 240; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
                        writeWholeFile(p.string(), bytes);
                    },
                    "チェックサムが合いません"},
        // A header alone, claiming a picture that would take gigabytes to decode: refused by the
        // size it claims, before any decoding (which would have named it damaged).
        DamagedCopy{"TitleClaimingAHugeSize", "img/title.png",
                    [](const fs::path& p) { writeWholeFile(p.string(), pngHeaderOnly(12000, 12000)); },
                    "大きさが12000x12000です: 640x480が必要です"},
        DamagedCopy{"NoFont", "font/unifont_jp.otf", [](const fs::path& p) { fs::remove(p); },
                    "フォント: ファイルがないか読めません"},
        DamagedCopy{"FontCutShort", "font/unifont_jp.otf",
                    [](const fs::path& p) { cutTo(p, fs::file_size(p) * 99 / 100); }, "テーブルの途中で終わっています"},
        // Unifont's cut for the planes beyond the first: whole, but without a single kana.
        DamagedCopy{"FontWithoutJapanese", "font/unifont_jp.otf",
                    [](const fs::path& p) {
                        // VORTMARK_SYSTEM_FONTS names where the system's Unifont files are found.
                        fs::copy_file(fs::path(VORTMARK_SYSTEM_FONTS) / "unifont_upper.otf", p,
                                      fs::copy_options::overwrite_existing);
                    },
                    "この文字がありません"},
        DamagedCopy{"EffectCutShort", "sound/explosion.wav",
                    [](const fs::path& p) { cutTo(p, fs::file_size(p) - 1); }, "RIFFの長さ"}),
    [](const ::testing::TestParamInfo<DamagedCopy>& info) { return std::string(info.param.label); });

TEST_F(DataCheckTest, MissingTableIsNamed) {
    copyFixture("clean");
    draw(kGoodPictures);
    // Without landdata.vmk the checker must name that file and report that it cannot be opened.
    fs::remove(folder.path / "gamedata" / "landdata.vmk");
    CheckerRun run = runChecker(folder.path.string());
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> unexpected =
        matchFaults(folder.path.string(), run.lines, {{"gamedata/landdata.vmk", 0, "開けません"}});
    EXPECT_TRUE(unexpected.empty()) << "unexpected: " << unexpected.front();
}

TEST_F(DataCheckTest, FolderWithoutMapsCannotStartAGame) {
    copyFixture("clean");
    draw(kGoodPictures);
    // The clean fixture holds one map, so removing outpost.vmk leaves none.
    fs::remove(folder.path / "mapdata" / "outpost.vmk");
    // The trailing slash must not double up: the fault is still expected under folder/mapdata.
    CheckerRun run = runChecker(folder.path.string() + "/");
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> unexpected =
        matchFaults(folder.path.string(), run.lines, {{"mapdata", 0, "マップファイル(.vmk)がありません"}});
    EXPECT_TRUE(unexpected.empty()) << "unexpected: " << unexpected.front();
}

TEST_F(DataCheckTest, WithoutAFolderItExplainsItsUse) {
    // Exit code 2 both with no argument and with a folder that does not exist.
    EXPECT_EQ(runChecker("").exitCode, 2);
    EXPECT_EQ(runChecker(folder.file("no-such-folder")).exitCode, 2);
}

}  // namespace
