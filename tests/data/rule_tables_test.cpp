#include "data/rule_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// Nine rows: the least a terrain table can be, with the headquarters group at rows 6-8.
const char* kTerrainRows[] = {
    "平地", "0 -1 0 -1 -1 0 0 0", "1 1 1",
    "森", "20 -1 1 -1 -1 0 0 1", "2 3 1",
    "山", "30 -1 2 -1 -1 0 0 2", "3 99 1",
    "海", "0 -1 3 -1 -1 0 0 3", "99 99 1",
    "道路", "0 -1 4 -1 -1 0 0 0", "1 2 99",
    "廃墟", "10 -1 5 6 -1 0 0 0", "1 1 1",
    "司令部", "30 50 5 -1 0 1 0 4", "1 1 1",
    "司令部", "30 50 5 -1 1 1 0 4", "1 1 1",
    "司令部", "30 50 5 -1 2 1 0 4", "1 1 1",
};

const char* kUnitRows[] = {
    "歩兵", "1000 3 0 40 30 1 99 9 10",
    "重 戦車", "12000 5 1 100 80 0 50 6 10 77",
    "攻撃ヘリ", "9000 7 2 70 40 0 60 6 10",
};

class RuleTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test programs out of each other's folder; TearDown removes
        // the whole folder.
        dir = fs::temp_directory_path() / ("vortmark_tables_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        terrain.assign(std::begin(kTerrainRows), std::end(kTerrainRows));
        unitLines.assign(std::begin(kUnitRows), std::end(kUnitRows));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Lines are joined by "\n" with nothing after the last, and then ending is appended: "" leaves
    // no final newline, and "\n\n" adds an empty trailing row.
    static void writeCp932(const fs::path& path, const std::vector<std::string>& lines, const std::string& ending) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string cp932;
            ASSERT_TRUE(sys::utf8ToCp932(lines[i], cp932));
            text += cp932;
            if (i + 1 < lines.size()) text += "\n";
        }
        text += ending;
        // Binary mode writes the bytes as built, so a "\r" placed in a line stays and forms CRLF
        // with the "\n" after it.
        std::ofstream(path, std::ios::binary) << text;
    }

    // By default the unit file lacks a final newline and the terrain file has one, so every read
    // covers both forms. The outputs are cleared so a second read in one test starts empty.
    TableStatus read(const std::string& unitEnding = "", const std::string& terrainEnding = "\n") {
        writeCp932(dir / "unitdata.vmk", unitLines, unitEnding);
        writeCp932(dir / "landdata.vmk", terrain, terrainEnding);
        units.clear();
        terrainTypes.clear();
        problems.clear();
        return readTables(dir.string(), units, terrainTypes, problems);
    }

    fs::path dir;
    std::vector<std::string> terrain;
    std::vector<std::string> unitLines;
    UnitTypeTable units;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
};

TEST_F(RuleTables, RowsInFileOrderWithNamesInUtf8) {
    ASSERT_EQ(read(), TableStatus::Ok) << (problems.empty() ? "" : problems[0].problem);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].name, "歩兵");
    EXPECT_EQ(units[1].name, "重 戦車");  // spaces in a name stay
    EXPECT_EQ(units[1].price, 12000);
    EXPECT_EQ(units[1].maxHp, 10);        // a tenth number is ignored
    EXPECT_EQ(units[2].moveType, 2);
    EXPECT_EQ(units[0].role, 1);
    ASSERT_EQ(terrainTypes.size(), 9u);
    EXPECT_EQ(terrainTypes[1].defence, 20);
    EXPECT_EQ(terrainTypes[4].moveCost, (std::array<int, 3>{1, 2, 99}));
    EXPECT_EQ(terrainTypes[5].buildTo, 6);
    EXPECT_EQ(terrainTypes[7].owner, 1);
    EXPECT_EQ(terrainTypes[8].battleImage, 4);  // still the backdrop number until pictures load
}

TEST_F(RuleTables, LineEndingsAndATrailingEmptyRowDoNotMatter) {
    ASSERT_EQ(read("\n", "\n\n"), TableStatus::Ok);
    EXPECT_EQ(units.size(), 3u);
    EXPECT_EQ(terrainTypes.size(), 9u);
    // Each line now ends in "\r" before its "\n", giving CRLF endings, and the last line ends in
    // "\r" too.
    for (std::string& line : terrain) line += "\r";
    for (std::string& line : unitLines) line += "\r";
    ASSERT_EQ(read("\n", "\n"), TableStatus::Ok);
    EXPECT_EQ(units[2].name, "攻撃ヘリ");
    EXPECT_EQ(terrainTypes[0].name, "平地");
}

// One way to damage a table, together with where the reader should report it.
struct DamageCase {
    const char* what;
    bool unitFile;
    int line;            // 1-based line to replace
    const char* text;    // its new text
    int expectedLine;    // line named in the problem; 0 = the file as a whole
};

class DamagedTables : public RuleTables, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTables, AreRefusedNamingFileAndLine) {
    const DamageCase& c = GetParam();
    std::vector<std::string>& lines = c.unitFile ? unitLines : terrain;
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    ASSERT_EQ(read(), TableStatus::Damaged) << c.what;
    ASSERT_FALSE(problems.empty());
    bool named = false;
    // The named line may be on any problem, not just the first.
    for (const TableProblem& p : problems)
        if (p.line == c.expectedLine && p.file.find(c.unitFile ? "unitdata.vmk" : "landdata.vmk") != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << c.what << ": first problem " << problems[0].file << ":" << problems[0].line << " "
                       << problems[0].problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTables,
    ::testing::Values(DamageCase{"unit numbers short", true, 2, "1000 3 0 40 30 1 99 9", 2},
                      DamageCase{"unit number not a number", true, 4, "12000 5 x 100 80 0 50 6 10", 4},
                      DamageCase{"unit number glued to text", true, 6, "9000 7x 2 70 40 0 60 6 10", 6},
                      DamageCase{"movement type out of range", true, 6, "9000 7 3 70 40 0 60 6 10", 6},
                      DamageCase{"number too large for the game", true, 2, "99999999999 3 0 40 30 1 99 9 10", 2},
                      DamageCase{"terrain numbers short", false, 5, "20 -1 1 -1 -1 0 0", 5},
                      DamageCase{"cost line with two numbers", false, 6, "2 3", 6},
                      DamageCase{"cost line with four numbers", false, 6, "2 3 1 1", 6},
                      DamageCase{"zero movement cost", false, 3, "0 1 1", 3},
                      DamageCase{"wreck row outside the table", false, 2, "0 -1 9 -1 -1 0 0 0", 2},
                      DamageCase{"build row not the first of a group", false, 17, "10 -1 5 7 -1 0 0 0", 17},
                      DamageCase{"owner group broken", false, 23, "30 50 5 -1 2 1 0 4", 23},
                      DamageCase{"income row that cannot be owned", false, 2, "0 -1 0 -1 -1 1 0 0", 2},
                      DamageCase{"negative backdrop", false, 2, "0 -1 0 -1 -1 0 0 -1", 2}));

TEST_F(RuleTables, HeadquartersRowsAreRequired) {
    // Keeps eight rows of three lines, dropping row 8 (owner 2). The last problem is expected to
    // concern the whole file, so its line is 0.
    terrain.resize(8 * 3);  // the side 1 headquarters row is gone
    ASSERT_EQ(read(), TableStatus::Damaged);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back().line, 0);
}

TEST_F(RuleTables, ARowCutShortIsDamaged) {
    unitLines.pop_back();  // a name without its numbers line
    EXPECT_EQ(read(), TableStatus::Damaged);
    EXPECT_EQ(problems[0].line, 5);
}

TEST_F(RuleTables, MissingFilesAreMissingNotDamaged) {
    // read() first writes both files; then removing one, and then both, must report Missing,
    // whatever problems are left over.
    read();
    fs::remove(dir / "landdata.vmk");
    EXPECT_EQ(readTables(dir.string(), units, terrainTypes, problems), TableStatus::Missing);
    fs::remove(dir / "unitdata.vmk");
    EXPECT_EQ(readTables(dir.string(), units, terrainTypes, problems), TableStatus::Missing);
}

TEST_F(RuleTables, StartUpShowsTheFileAndLineOfADamagedTable) {
    unitLines[3] = "12000 5 1 100";
    writeCp932(dir / "unitdata.vmk", unitLines, "");
    writeCp932(dir / "landdata.vmk", terrain, "\n");
    // loadTables takes no folder, so the files are moved under game/gamedata and the working
    // directory is changed to game. The message is expected to show the path relative to it, and
    // the old directory is restored at the end.
    fs::create_directories(dir / "game" / "gamedata");
    fs::rename(dir / "unitdata.vmk", dir / "game" / "gamedata" / "unitdata.vmk");
    fs::rename(dir / "landdata.vmk", dir / "game" / "gamedata" / "landdata.vmk");
    fs::path before = fs::current_path();
    fs::current_path(dir / "game");
    // The headless kit must be chosen before sys::init so the error box is recorded as a message
    // rather than shown.
    headless::use();
    ASSERT_EQ(sys::init(), 0);
    EXPECT_EQ(loadTables(units, terrainTypes), -1);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].caption, "エラー");
    EXPECT_NE(headless::messages()[0].text.find("gamedata/unitdata.vmk 4行目"), std::string::npos)
        << headless::messages()[0].text;
    sys::end();
    fs::current_path(before);
}

TEST(ShippedTables, LoadCleanly) {
    UnitTypeTable units;
    TerrainTable terrain;
    std::vector<TableProblem> problems;
    // Reads the tables in the source tree and asks only for the smallest sizes a table can have.
    ASSERT_EQ(readTables(VORTMARK_SOURCE_DIR "/game/gamedata", units, terrain, problems), TableStatus::Ok);
    EXPECT_GE(units.size(), 3u);
    EXPECT_GE(terrain.size(), 9u);
}

}  // namespace
