#include "config/key_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

const std::string kReadFailure = "コンフィグファイルの読み込みに失敗しました。デフォルト設定を使用します";
const std::string kWriteFailure = "コンフィグファイルの書き込みに失敗しました";
const std::string kDefaultFile =
    "208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n15 59 50 128 0 0 128 0 0\r\n";

// The table every complete fixture holds: the fixtures are files of three lines, so the later
// actions keep their defaults.
BindingTable fixtureTable() {
    BindingTable t{};
    t[0].entries = {200, 203, 205, 208, 44, 45, 57, 15, 59, 50};
    t[1].entries = {16, 32, 1, 2, 4, 8, 64, 128, 0, 0};
    t[2].entries = {256, 512, 1024, 2048, 48, -1, 128, 128, 0, 0};
    return t;
}

BindingTable defaultTable() {
    BindingTable t{};
    t[0].entries = kKeyboardDefaults;
    t[1].entries = kPadDefaults;
    t[2].entries = kPadDefaults;
    return t;
}

void expectTable(const BindingTable& actual, const BindingTable& expected) {
    for (size_t row = 0; row < expected.size(); ++row)
        for (size_t i = 0; i < expected[row].entries.size(); ++i)
            EXPECT_EQ(actual[row].entries[i], expected[row].entries[i]) << "row " << row << " entry " << i;
}

std::string fixture(const std::string& name) { return readWholeFile(std::string(VORTMARK_FIXTURES) + "/config/" + name); }

class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        ASSERT_FALSE(folder.path.empty());
        setDefaultBindings(inputs, table);
        headless::clearMessages();
    }
    void TearDown() override { sys::end(); }

    void expectOneMessage(const std::string& text) {
        ASSERT_EQ(headless::messages().size(), 1u);
        EXPECT_EQ(headless::messages()[0].text, text);
        EXPECT_EQ(headless::messages()[0].caption, "エラー");
        EXPECT_EQ(headless::messages()[0].style, sys::kBoxOk);
    }

    TempFolder folder;
    std::string path = folder.file("config.txt");
    std::array<PlayerInput, 2> inputs;
    BindingTable table{};
};

TEST_F(KeyBindingsTest, DefaultsFillEveryRowAndLinkBothRecords) {
    table[2].entries.fill(0);
    setDefaultBindings(inputs, table);
    expectTable(table, defaultTable());
    EXPECT_EQ(inputs[0].bindings, &table);
    EXPECT_EQ(inputs[1].bindings, &table);
}

struct ReadCase {
    const char* fixture;
    bool loads;  // false: message, defaults, file rewritten
};

const ReadCase kReadCases[] = {
    {"one_line.txt", true},
    {"one_per_line.txt", true},
    {"twenty_two.txt", true},  // the 22nd number is ignored
    {"twenty.txt", false},
    {"empty.txt", false},
    {"word_token.txt", false},
    {"trailing_letters.txt", false},
    {"number_too_large.txt", false},
    {"key_code_256.txt", false},
    {"key_code_negative.txt", false},
};

TEST_F(KeyBindingsTest, ReadsCompleteFilesAndFallsBackWhole) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.fixture);
        const std::string original = fixture(c.fixture);
        writeWholeFile(path, original);
        setDefaultBindings(inputs, table);
        headless::clearMessages();

        readConfigFile(table, path);

        if (c.loads) {
            expectTable(table, fixtureTable());
            EXPECT_TRUE(headless::messages().empty());
            EXPECT_EQ(readWholeFile(path), original);
        } else {
            // Never half-loaded: even the numbers read before the fault are back to the defaults.
            expectTable(table, defaultTable());
            expectOneMessage(kReadFailure);
            EXPECT_EQ(readWholeFile(path), kDefaultFile);
        }
    }
}

TEST_F(KeyBindingsTest, MissingFileIsReportedAndCreatedFromTheTable) {
    readConfigFile(table, path);
    expectOneMessage(kReadFailure);
    expectTable(table, defaultTable());
    EXPECT_EQ(readWholeFile(path), kDefaultFile);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Created once, it reads back without a word.
    headless::clearMessages();
    readConfigFile(table, path);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(KeyBindingsTest, WrittenTableReadsBackTheSame) {
    table = fixtureTable();
    writeConfigFile(table, path);
    table[0].entries[NextUnit] = 49;
    table[2].entries[Rules] = 512 * 4;
    writeConfigFile(table, path);
    EXPECT_EQ(readWholeFile(path), "200 203 205 208 44 45 57\r\n16 32 1 2 4 8 64\r\n256 512 1024 2048 48 -1 128\r\n"
                                   "49 59 50 128 0 0 128 2048 0\r\n");
    BindingTable loaded = defaultTable();
    readConfigFile(loaded, path);
    expectTable(loaded, table);
    EXPECT_TRUE(headless::messages().empty());
}

// The reader of config.txt as the game always had it: the first 21 numbers, whatever follows.
BindingTable readAsThreeLines(const std::string& path) {
    std::istringstream in(readWholeFile(path));
    BindingTable t = defaultTable();
    for (KeyBinding& row : t)
        for (size_t i = 0; i < kFirstActionCount; ++i) in >> row.entries[i];
    return t;
}

// The later actions' line does not disturb a reader of three lines, and a file of three lines (from
// before the later actions) loads as it always did, is left as it is, and keeps their defaults.
TEST_F(KeyBindingsTest, TheLaterActionsLineIsIgnoredByOldReadersAndOldFilesLoadUnchanged) {
    table = fixtureTable();
    table[0].entries[Rules] = 35;
    writeConfigFile(table, path);
    const BindingTable old = readAsThreeLines(path);
    for (const KeyBinding* row : {&old[0], &old[1], &old[2]}) {
        const size_t r = static_cast<size_t>(row - &old[0]);
        for (size_t i = 0; i < kFirstActionCount; ++i) EXPECT_EQ(row->entries[i], table[r].entries[i]) << r << " " << i;
    }

    const std::string oldFile = "200 203 205 208 44 45 57\r\n16 32 1 2 4 8 64\r\n256 512 1024 2048 48 -1 128\r\n";
    writeWholeFile(path, oldFile);
    BindingTable loaded = defaultTable();
    readConfigFile(loaded, path);
    expectTable(loaded, fixtureTable());
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_EQ(readWholeFile(path), oldFile);
}

// A fourth line that is cut short or holds a key code no key has is not taken in part: the later
// actions keep what they held, and the first seven load all the same.
TEST_F(KeyBindingsTest, ADamagedLaterActionsLineIsTakenNotAtAll) {
    const std::string first = "200 203 205 208 44 45 57\r\n16 32 1 2 4 8 64\r\n256 512 1024 2048 48 -1 128\r\n";
    for (const char* later : {"49 35\r\n", "49 35 17 128 0 0 128 0\r\n", "300 35 17 128 0 0 128 0 0\r\n", "49 x 17 128 0 0 128 0 0\r\n"}) {
        SCOPED_TRACE(later);
        writeWholeFile(path, first + later);
        BindingTable loaded = defaultTable();
        readConfigFile(loaded, path);
        expectTable(loaded, fixtureTable());
        EXPECT_TRUE(headless::messages().empty());
    }
}

TEST_F(KeyBindingsTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    writeWholeFile(path, fixture("one_line.txt"));
    // Writing to /dev/full accepts the bytes into the buffer and fails when they are flushed,
    // like a disk that fills up half-way.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    std::filesystem::create_symlink("/dev/full", path + ".tmp");

    writeConfigFile(defaultTable(), path);

    expectOneMessage(kWriteFailure);
    EXPECT_EQ(readWholeFile(path), fixture("one_line.txt"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
}

TEST_F(KeyBindingsTest, UnwritableFolderIsReported) {
    writeConfigFile(defaultTable(), folder.file("no-such-folder/config.txt"));
    expectOneMessage(kWriteFailure);
}

}  // namespace
