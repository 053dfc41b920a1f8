/*
 * Tests reading, writing and checking the settings file. parseSettings fills a Settings from text
 * and returns true only when every line was understood; an entry that is absent or faulty takes
 * its default. formatSettings writes every numeric entry in table order, one per CRLF line, then
 * the server strings when they are set. readSettingsFile and writeSettingsFile add the file
 * itself: a fault is shown once as a message, the file is mended, and a write goes through the
 * path from temporaryPathFor. The SettingsFile fixture switches to the headless platform, so
 * messages are recorded in a list the tests read instead of being shown.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/atomic_file.h"
#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// Compared exactly with the recorded message text, so it holds while the Japanese catalog is in
// force, which every test but the last leaves unchanged.
const std::string kReadFailure = "設定ファイルに読めない項目がありました。その項目はデフォルト設定を使用します";
const std::string kWriteFailure = "設定ファイルの書き込みに失敗しました";
// The exact bytes formatSettings gives for a default Settings. It is also what a missing file is
// written out as, so entry order and CRLF endings are fixed by it.
const std::string kDefaultFile =
    "display 0\r\nwindow_scale 0\r\ncomputer_pace 1\r\nmusic_volume 7\r\neffects_volume 8\r\n"
    "battle_scenes 0\r\nconfirm_end_turn 1\r\nkey_repeat_delay 150\r\nkey_repeat_rate 150\r\nminimap 1\r\nlanguage 0\r\n";
// What the entries after the first two hold in every file below that does not set them.
const std::string kDefaultRest =
    "computer_pace 1\r\nmusic_volume 7\r\neffects_volume 8\r\nbattle_scenes 0\r\nconfirm_end_turn 1\r\n"
    "key_repeat_delay 150\r\nkey_repeat_rate 150\r\nminimap 1\r\nlanguage 0\r\n";

// One input text, the display and windowScale it must leave, and whether parseSettings must report
// it clean.
struct ParseCase {
    const char* what;
    std::string text;
    int display;
    int windowScale;
    bool clean;
};

// gtest prints a failing parameter with this, so the case is named by its label instead of a dump
// of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }

class SettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, KeepsWhatIsRightAndDefaultsTheRest) {
    const ParseCase& c = GetParam();
    // Start from values no case expects, so a fault must come back to the default.
    Settings settings{1, 3};
    // An absent entry is reset, not kept: in "an entry missing" display starts at 1 and must end
    // at 0 while the result stays true.
    EXPECT_EQ(parseSettings(c.text, settings), c.clean);
    EXPECT_EQ(settings.display, c.display);
    EXPECT_EQ(settings.windowScale, c.windowScale);
}

// "out of range" shows display tops at 1 and window_scale at 4, since 4 is kept elsewhere.
// "repeated" keeps the first value, 1, yet reports a fault. "binary" passes an explicit length so
// the embedded NUL bytes stay in the string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsParse,
    ::testing::Values(
        ParseCase{"as written", "display 1\r\nwindow_scale 2\r\n", 1, 2, true},
        ParseCase{"bare line ends, no last one, any order", "window_scale 4\ndisplay 1", 1, 4, true},
        ParseCase{"blank lines and extra blanks", "\r\n  display \t 1  \r\n\r\nwindow_scale\t2\r\n\r\n", 1, 2, true},
        // Written before any entry, or some entry, existed: the defaults stand in, nothing to tell.
        ParseCase{"empty", "", 0, 0, true},
        ParseCase{"an entry missing", "window_scale 2\r\n", 0, 2, true},
        ParseCase{"an unknown entry", "display 1\r\nwindow_scale 2\r\nmusic 5\r\n", 1, 2, false},
        ParseCase{"out of range", "display 2\r\nwindow_scale 5\r\n", 0, 0, false},
        ParseCase{"below range", "display -1\r\nwindow_scale 4\r\n", 0, 4, false},
        ParseCase{"not numbers", "display one\r\nwindow_scale 2x\r\n", 0, 0, false},
        ParseCase{"too many words", "display 1 1\r\nwindow_scale 2\r\n", 0, 2, false},
        ParseCase{"a name alone", "display\r\nwindow_scale 2\r\n", 0, 2, false},
        ParseCase{"a huge number", "display 99999999999999999999\r\nwindow_scale 2\r\n", 0, 2, false},
        ParseCase{"repeated: the first counts", "display 1\r\ndisplay 0\r\nwindow_scale 3\r\n", 1, 3, false},
        ParseCase{"binary", std::string("\xff\xfe\0\x01 display\0 1\n", 17), 0, 0, false}));

// Runs each numeric entry through every value from minValue to maxValue. Only one field differs
// from its default each time, so a failure points at that entry.
TEST(SettingsText, EveryValueOfEveryEntryRoundTrips) {
    for (const SettingEntry& entry : settingEntries()) {
        for (int value = entry.minValue; value <= entry.maxValue; ++value) {
            Settings written;
            // entry.field is a pointer to an int member of Settings, so one loop reaches each
            // entry without naming it.
            written.*entry.field = value;
            Settings read{};
            EXPECT_TRUE(parseSettings(formatSettings(written), read)) << entry.name << " " << value;
            EXPECT_EQ(read.*entry.field, value) << entry.name;
        }
    }
    EXPECT_EQ(formatSettings(Settings{}), kDefaultFile);
}

// The two strings are written after the numeric entries and only when set. A file without them, as
// in the first row, parses clean and leaves server empty.
TEST(SettingsText, TheServerAndTheNameAreKeptAfterTheNumbers) {
    Settings written;
    written.server = "games.example.org:47200";
    written.serverName = "アリス";
    EXPECT_EQ(formatSettings(written), kDefaultFile + "server games.example.org:47200\r\nserver_name アリス\r\n");
    Settings read;
    EXPECT_TRUE(parseSettings(formatSettings(written), read));
    EXPECT_EQ(read.server, written.server);
    EXPECT_EQ(read.serverName, written.serverName);
    struct Row {
        const char* what;
        std::string text;
        std::string server;
        bool clean;
    };
    // server takes exactly one word with no control characters, and a value of 256 characters is
    // refused. A refused value leaves it empty, and a repeated one keeps the first.
    const Row rows[] = {
        {"none: a file of before", kDefaultFile, "", true},
        {"two words", "server a:1 b:2\r\n", "", false},
        {"no word", "server\r\n", "", false},
        {"a control character", "server a\x01:1\r\n", "", false},
        {"repeated: the first counts", "server a:1\r\nserver b:2\r\n", "a:1", false},
        {"too long", "server " + std::string(256, 'a') + "\r\n", "", false},
    };
    for (const Row& row : rows) {
        Settings s;
        EXPECT_EQ(parseSettings(row.text, s), row.clean) << row.what;
        EXPECT_EQ(s.server, row.server) << row.what;
    }
}

// Names may hold only lower-case ASCII letters and '_'. Each default must lie in its range, and
// settingValueText must give non-empty text for every allowed value.
TEST(SettingsText, EveryEntryHasAnAsciiNameItsDefaultInRangeAndATextForEachValue) {
    for (const SettingEntry& entry : settingEntries()) {
        for (const char* c = entry.name; *c; ++c) EXPECT_TRUE((*c >= 'a' && *c <= 'z') || *c == '_') << entry.name;
        const int byDefault = Settings{}.*entry.field;
        EXPECT_GE(byDefault, entry.minValue) << entry.name;
        EXPECT_LE(byDefault, entry.maxValue) << entry.name;
        for (int value = entry.minValue; value <= entry.maxValue; ++value)
            EXPECT_FALSE(settingValueText(entry, value).empty()) << entry.name << " " << value;
    }
}

// Each test gets its own temporary folder and a started platform that is ended afterwards.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        // mkdtemp can fail and leave path empty; file() would then name a file relative to the
        // working directory.
        ASSERT_FALSE(folder.path.empty());
    }
    void TearDown() override { sys::end(); }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const headless::MessageShown& m : headless::messages()) texts.push_back(m.text);
        return texts;
    }

    TempFolder folder;
    // Initialised from folder, which is declared first and so is constructed first; swapping the
    // two members would read an empty path.
    std::string path = folder.file("settings.txt");
};

TEST_F(SettingsFile, AMissingFileIsAFirstStartDefaultsSilentlyWrittenOut) {
    Settings settings{1, 2};
    // An absent file is a first start: settings fall back to defaults with no message, and the
    // default text is written out.
    readSettingsFile(settings, path);
    EXPECT_EQ(settings.display, 0);
    EXPECT_EQ(settings.windowScale, 0);
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_EQ(readWholeFile(path), kDefaultFile);
    // No temporary file is left behind: it was moved over the target or removed.
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
}

TEST_F(SettingsFile, AFaultIsToldOnceTheRightEntriesKeptAndTheFileMendedSoItIsNotToldAgain) {
    // window_scale 3 is valid and kept, display 7 is out of range, and sound is unknown, so one
    // read-failure message is expected.
    writeWholeFile(path, "window_scale 3\r\ndisplay 7\r\nsound 2\r\n");
    Settings settings;
    readSettingsFile(settings, path);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kReadFailure});
    EXPECT_EQ(headless::messages()[0].caption, "エラー");
    EXPECT_EQ(settings.display, 0);
    EXPECT_EQ(settings.windowScale, 3);
    // The mended file holds every entry in table order, with display at its default and the
    // unknown entry dropped, so the next read is clean.
    EXPECT_EQ(readWholeFile(path), "display 0\r\nwindow_scale 3\r\n" + kDefaultRest);

    // Clearing the recorded messages lets the second read prove that the mended file raises none.
    headless::clearMessages();
    Settings again;
    readSettingsFile(again, path);
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_EQ(again.windowScale, 3);
}

TEST_F(SettingsFile, AnEnormousFileIsReadNoFurtherThanItsStart) {
    // A megabyte of 'x' follows two valid lines. Both values are kept, one message is shown, and
    // the rewrite drops the tail.
    writeWholeFile(path, "display 1\r\nwindow_scale 2\r\n" + std::string(1 << 20, 'x'));
    Settings settings;
    readSettingsFile(settings, path);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kReadFailure});
    EXPECT_EQ(settings.display, 1);
    EXPECT_EQ(settings.windowScale, 2);
    EXPECT_EQ(readWholeFile(path), "display 1\r\nwindow_scale 2\r\n" + kDefaultRest);
}

// The language is read before anything else at start-up, without a word: a file written before
// the entry existed, a damaged one or none at all leave the game Japanese.
TEST_F(SettingsFile, TheLanguageIsReadQuietlyAndAnOlderFileWithoutItStaysJapanese) {
    // languageInSettingsFile reads only the language entry. It still finds it beside a damaged
    // display line, and it falls back to 0 when the entry is missing or out of range, as 2 is.
    const struct {
        const char* what;
        std::string text;
        int language;
    } cases[] = {
        {"written before the entry existed", "display 0\r\nwindow_scale 0\r\ncomputer_pace 1\r\nmusic_volume 7\r\n"
                                             "effects_volume 8\r\nbattle_scenes 0\r\nconfirm_end_turn 1\r\n", 0},
        {"English", "display 1\r\nlanguage 1\r\n", 1},
        {"English beside a damaged line", "display 9\r\nlanguage 1\r\n", 1},
        {"a language there is none of", "language 2\r\n", 0},
    };
    for (const auto& c : cases) {
        writeWholeFile(path, c.text);
        EXPECT_EQ(languageInSettingsFile(path), c.language) << c.what;
        Settings settings;
        readSettingsFile(settings, path);
        EXPECT_EQ(settings.language, c.language) << c.what;
    }
    // A missing file gives 0 and adds no message.
    EXPECT_EQ(languageInSettingsFile(folder.file("none.txt")), 0);
    // Only the damaged files were told, when read whole.
    EXPECT_EQ(messageTexts(), std::vector<std::string>(2, kReadFailure));
}

// A folder in the file's place opens as a file does and reads nothing: no first start, but a file
// that holds no settings. It is told as a damaged file is, and since it cannot be replaced by a
// file, that is told too.
TEST_F(SettingsFile, AFolderInThePlaceOfTheFileIsToldAsADamagedFile) {
    // A directory holding a file named display stands at the settings path; its contents are never
    // read as settings.
    std::filesystem::create_directory(path);
    writeWholeFile(folder.file("settings.txt/display"), "1\r\n");
    Settings settings{1, 2};
    readSettingsFile(settings, path);
    // One message for the unreadable contents and one for the write that cannot replace a
    // directory, in that order.
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{kReadFailure, kWriteFailure}));
    EXPECT_EQ(formatSettings(settings), kDefaultFile);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
    EXPECT_EQ(languageInSettingsFile(path), kLanguageJapanese);
}

TEST_F(SettingsFile, AFailedWriteIsToldAndLeavesTheOldFile) {
    writeWholeFile(path, "display 1\r\nwindow_scale 2\r\n");
    // A folder where the temporary file should go: it cannot be created, so nothing is replaced.
    std::filesystem::create_directory(temporaryPathFor(path));
    // Default settings cannot be written here, so exactly one write-failure message is expected
    // and the old text stays.
    writeSettingsFile(Settings{}, path);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kWriteFailure});
    EXPECT_EQ(readWholeFile(path), "display 1\r\nwindow_scale 2\r\n");
}

// The file's messages are the player's language too: the English catalog has them.
TEST_F(SettingsFile, ItsMessagesAreInTheLanguageInForce) {
    // setLanguage returns an empty string on success.
    ASSERT_EQ(sys::setLanguage(kLanguageEnglish), "");
    writeWholeFile(path, "display 7\r\n");
    Settings settings;
    readSettingsFile(settings, path);
    // Blocking the temporary path makes the following write fail, so the English write message is
    // recorded as well.
    std::filesystem::create_directory(temporaryPathFor(path));
    writeSettingsFile(settings, path);
    // Japanese is set back before the checks; messages already recorded keep the English text they
    // were shown with.
    sys::setLanguage(kLanguageJapanese);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"The settings file had entries that could not be read. They use their defaults",
                                        "Could not write the settings file"}));
    EXPECT_EQ(headless::messages()[0].caption, "Error");
}

}  // namespace
