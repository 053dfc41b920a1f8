#include "config/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "config/atomic_file.h"
#include "config/temp_folder.h"
#include "data/match_setup.h"
#include "rules/income_service.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

const std::string kSaveFailed = "セーブに失敗しました";
const std::string kMissing = "セーブファイルが存在しないか読み込みに失敗しました";
const std::string kDamaged = "セーブファイルの読み込みに失敗しました";

constexpr int kTerrainRows = 120;

// Rows 7 and 8 (the headquarters) are damageable, as are a low and a three-digit row; every
// other row is indestructible and has no durability line.
TerrainTable makeTerrain() {
    TerrainTable t(kTerrainRows);
    for (int row = 0; row < kTerrainRows; ++row) t[static_cast<size_t>(row)].image = 500 + row;
    t[7].durability = 20;
    t[8].durability = 20;
    t[12].durability = 15;
    t[110].durability = 30;
    return t;
}

UnitTypeTable makeUnitTypes() {
    UnitTypeTable types;
    const int limits[][3] = {{10, 70, 6}, {10, 50, 0}, {10, 99, 9}, {100, 40, 3}};  // hp, fuel, ammo
    for (int t = 0; t < 4; ++t) {
        UnitType type;
        type.maxHp = limits[t][0];
        type.maxFuel = limits[t][1];
        type.maxAmmo = limits[t][2];
        type.images = {600 + 2 * t, 601 + 2 * t};
        types.push_back(type);
    }
    return types;
}

std::string fixture(const std::string& name) { return readWholeFile(std::string(VORTMARK_FIXTURES) + "/save/" + name); }

// A whole match as the save file sees it.
struct Match {
    GameMap map;
    UnitLists units;
    Players players;
    int sideToMove = 0;
};

void setCell(const TerrainTable& terrain, GameMap& map, int x, int y, int row, int durability) {
    map[static_cast<size_t>(y)].push_back(MapCell{x, y, row, durability, terrain[static_cast<size_t>(row)].image});
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        ASSERT_FALSE(folder.path.empty());
        resetLoaded();
    }
    void TearDown() override { sys::end(); }

    // What the loader receives: the state the new-match set-up leaves behind.
    void resetLoaded() {
        loaded = Match{};
        for (int side = 0; side < 2; ++side) {
            loaded.players[static_cast<size_t>(side)].name = side == 0 ? "Red" : "Blue";
            loaded.players[static_cast<size_t>(side)].funds = 10000;
            loaded.players[static_cast<size_t>(side)].type = side;
        }
        headless::clearMessages();
    }

    int load(const std::string& file) {
        return readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, file);
    }

    // The match of the example file.
    Match exampleMatch() {
        Match m;
        m.map.assign(2, {});
        setCell(terrain, m.map, 0, 0, 0, -1);
        setCell(terrain, m.map, 1, 0, 1, -1);
        setCell(terrain, m.map, 2, 0, 7, 20);
        setCell(terrain, m.map, 0, 1, 8, 20);
        setCell(terrain, m.map, 1, 1, 0, -1);
        setCell(terrain, m.map, 2, 1, 0, -1);
        m.players[0].funds = 10000;
        m.players[0].type = Human;
        m.players[1].funds = 9500;
        m.players[1].type = Computer;
        m.units[0].push_back(Unit{1, 0, true, 2, 10, 99, 9, unitTypes[2].images[0]});
        m.sideToMove = 0;
        return m;
    }

    void expectOneMessage(const std::string& text) {
        ASSERT_EQ(headless::messages().size(), 1u);
        EXPECT_EQ(headless::messages()[0].text, text);
        EXPECT_EQ(headless::messages()[0].caption, "エラー");
        EXPECT_EQ(headless::messages()[0].style, sys::kBoxOk);
    }

    // A refused file leaves the loader's containers exactly as they were handed over.
    void expectUntouched() {
        EXPECT_TRUE(loaded.map.empty());
        EXPECT_TRUE(loaded.units[0].empty());
        EXPECT_TRUE(loaded.units[1].empty());
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(loaded.players[static_cast<size_t>(side)].funds, 10000);
            EXPECT_EQ(loaded.players[static_cast<size_t>(side)].type, side);
        }
    }

    TempFolder folder;
    std::string path = folder.file("savedata.vmk");
    TerrainTable terrain = makeTerrain();
    UnitTypeTable unitTypes = makeUnitTypes();
    Match loaded;
};

void expectSameMatch(const Match& actual, const Match& expected) {
    ASSERT_EQ(actual.map.size(), expected.map.size());
    for (size_t y = 0; y < expected.map.size(); ++y) {
        ASSERT_EQ(actual.map[y].size(), expected.map[y].size()) << "row " << y;
        for (size_t x = 0; x < expected.map[y].size(); ++x) {
            const MapCell& a = actual.map[y][x];
            const MapCell& e = expected.map[y][x];
            ASSERT_TRUE(a.x == e.x && a.y == e.y && a.terrain == e.terrain && a.durability == e.durability &&
                        a.image == e.image)
                << "cell " << x << "," << y << ": terrain " << a.terrain << " durability " << a.durability;
        }
    }
    for (size_t side = 0; side < 2; ++side) {
        EXPECT_EQ(actual.players[side].funds, expected.players[side].funds);
        EXPECT_EQ(actual.players[side].type, expected.players[side].type);
        ASSERT_EQ(actual.units[side].size(), expected.units[side].size()) << "side " << side;
        for (size_t i = 0; i < expected.units[side].size(); ++i) {
            const Unit& a = actual.units[side][i];
            const Unit& e = expected.units[side][i];
            ASSERT_TRUE(a.x == e.x && a.y == e.y && a.acted == e.acted && a.type == e.type && a.hp == e.hp &&
                        a.fuel == e.fuel && a.ammo == e.ammo && a.image == e.image)
                << "side " << side << " unit " << i;
        }
    }
}

TEST_F(SaveFileTest, ExampleMatchIsWrittenByteForByte) {
    const Match m = exampleMatch();
    ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, path), 0);
    EXPECT_EQ(readWholeFile(path), fixture("example.vmk"));
    EXPECT_TRUE(headless::messages().empty());
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
}

TEST_F(SaveFileTest, ExampleFileLoadsIntoTheMatch) {
    ASSERT_EQ(load(std::string(VORTMARK_FIXTURES) + "/save/example.vmk"), 0);
    EXPECT_TRUE(headless::messages().empty());
    expectSameMatch(loaded, exampleMatch());
    // Nothing but funds and types comes from the file.
    EXPECT_EQ(loaded.players[0].name, "Red");
    EXPECT_EQ(loaded.players[1].name, "Blue");
}

TEST_F(SaveFileTest, WideRowsAndAnyWhiteSpaceReadTheSame) {
    // Three-digit rows are written wider than two characters; the reader only counts numbers.
    Match m;
    m.map.assign(1, {});
    setCell(terrain, m.map, 0, 0, 110, 17);
    setCell(terrain, m.map, 1, 0, 5, -1);
    setCell(terrain, m.map, 2, 0, 12, 15);
    m.players[0].funds = 0;
    m.players[1].funds = kMaxFunds;
    m.players[1].type = Computer;
    m.units[1].push_back(Unit{2, 0, false, 3, 100, 0, 0, unitTypes[3].images[1]});
    m.sideToMove = 1;
    ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, path), 0);
    EXPECT_EQ(readWholeFile(path),
              "1\r\n3 1\r\n110  5 12\r\n17\r\n15\r\n0 0\r\n1073741822 1\r\n0\r\n1\r\n2 0 0 3 100 0 0\r\n");

    writeWholeFile(path, "1 3\t1 110 5\n12 17 15 0 0 1073741822 1 0 1 2 0 0 3 100 0 0");
    ASSERT_EQ(load(path), 1);
    expectSameMatch(loaded, m);
}

TEST_F(SaveFileTest, OnlyAnActedFlagOfOneLoadsAsActed) {
    std::string text = fixture("example.vmk");
    text.replace(text.find("1 0 1 2 10 99 9"), 15, "1 0 2 2 10 99 9");
    writeWholeFile(path, text);
    ASSERT_EQ(load(path), 0);
    ASSERT_EQ(loaded.units[0].size(), 1u);
    EXPECT_FALSE(loaded.units[0][0].acted);
}

// A computer unit sent the whole way to a far goal can spend more fuel than it had; such a match
// must still save and load.
TEST_F(SaveFileTest, FuelBelowZeroSurvivesSaveAndLoad) {
    Match m = exampleMatch();
    m.units[0][0].fuel = -17;
    ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, path), 0);
    ASSERT_EQ(load(path), 0);
    ASSERT_EQ(loaded.units[0].size(), 1u);
    EXPECT_EQ(loaded.units[0][0].fuel, -17);
    EXPECT_TRUE(headless::messages().empty());
}

TEST_F(SaveFileTest, GeneratedMatchesSurviveSaveAndLoad) {
    std::mt19937 random(20240601u);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int damageable[] = {7, 8, 12, 110};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Match m;
        // The largest map the loader takes, now and then.
        const int width = round == 0 ? kMaxSavedMapSize : between(1, 40);
        const int height = round == 0 ? kMaxSavedMapSize : between(1, 40);
        m.map.assign(static_cast<size_t>(height), {});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int row = between(0, 3) == 0 ? damageable[between(0, 3)] : between(0, kTerrainRows - 1);
                const int full = terrain[static_cast<size_t>(row)].durability;
                setCell(terrain, m.map, x, y, row, full == -1 ? -1 : between(1, full));
            }
        }
        for (int side = 0; side < 2; ++side) {
            m.players[static_cast<size_t>(side)].funds = between(0, kMaxFunds);
            m.players[static_cast<size_t>(side)].type = between(Human, StrongComputer);
            const int count = round == 1 ? kUnitLimit : between(0, 20);
            for (int i = 0; i < count; ++i) {
                const int type = between(0, 3);
                const UnitType& t = unitTypes[static_cast<size_t>(type)];
                m.units[static_cast<size_t>(side)].push_back(Unit{between(0, width - 1), between(0, height - 1),
                                                                  between(0, 1) == 1, type, between(1, t.maxHp),
                                                                  between(0, t.maxFuel), between(0, t.maxAmmo),
                                                                  t.images[static_cast<size_t>(side)]});
            }
        }
        m.sideToMove = between(0, 1);

        ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, path), 0);
        const std::string written = readWholeFile(path);
        resetLoaded();
        ASSERT_EQ(load(path), m.sideToMove);
        EXPECT_TRUE(headless::messages().empty());
        expectSameMatch(loaded, m);
        // And the loaded match saves to the very same file.
        ASSERT_EQ(writeSaveFile(loaded.players, loaded.map, terrain, loaded.units, m.sideToMove, path), 0);
        EXPECT_EQ(readWholeFile(path), written);
    }
}

// The example file with one line replaced (0-based line index), or cut short.
std::string exampleWith(size_t line, const std::string& replacement) {
    std::vector<std::string> lines;
    const std::string text = fixture("example.vmk");
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.at(line) = replacement;
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

struct DamagedCase {
    const char* name;
    std::string text;
};

TEST_F(SaveFileTest, DamagedFilesAreRefusedWithoutTouchingTheMatch) {
    const std::string example = fixture("example.vmk");
    const DamagedCase cases[] = {
        {"empty file", ""},
        {"cut after the map", example.substr(0, example.find("20\r\n"))},
        {"cut inside the map", example.substr(0, example.find(" 8"))},
        {"last count missing", example.substr(0, example.rfind("0\r\n"))},
        {"side to move 2", exampleWith(0, "2")},
        {"side to move -1", exampleWith(0, "-1")},
        {"width 0", exampleWith(1, "0 2")},
        {"height 0", exampleWith(1, "3 0")},
        {"width over 256", exampleWith(1, "257 2")},
        {"height negative", exampleWith(1, "3 -2")},
        {"terrain row past the table", exampleWith(2, " 0  1 120")},
        {"terrain row negative", exampleWith(2, " 0 -1  7")},
        {"letters for a number", exampleWith(2, " 0  x  7")},
        {"number with letters after it", exampleWith(2, " 0  1  7b")},
        {"number beyond int", exampleWith(6, "99999999999 0")},
        {"durability 0", exampleWith(4, "0")},
        {"durability -2", exampleWith(4, "-2")},
        {"durability above every row", exampleWith(4, "31")},
        {"negative funds", exampleWith(6, "-1 0")},
        {"player type 3", exampleWith(7, "9500 3")},
        {"player type -1", exampleWith(7, "9500 -1")},
        {"negative unit count", exampleWith(8, "-1")},
        {"unit count above the limit", exampleWith(8, "65")},
        {"fewer units than counted", exampleWith(8, "2")},
        {"unit right of the map", exampleWith(9, "3 0 1 2 10 99 9")},
        {"unit below the map", exampleWith(9, "1 2 1 2 10 99 9")},
        {"unit left of the map", exampleWith(9, "-1 0 1 2 10 99 9")},
        {"unknown unit type", exampleWith(9, "1 0 1 4 10 99 9")},
        {"negative unit type", exampleWith(9, "1 0 1 -1 10 99 9")},
        {"no hit points", exampleWith(9, "1 0 1 2 0 99 9")},
        {"hit points above the type's", exampleWith(9, "1 0 1 2 11 99 9")},
        {"fuel above the type's", exampleWith(9, "1 0 1 2 10 100 9")},
        {"ammunition above the type's", exampleWith(9, "1 0 1 2 10 99 10")},
        {"negative ammunition", exampleWith(9, "1 0 1 2 10 99 -1")},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetLoaded();
        writeWholeFile(path, c.text);
        EXPECT_EQ(load(path), -1);
        expectOneMessage(kDamaged);
        expectUntouched();
    }
}

// A save written before income stopped at the limit may hold up to the largest int: it was valid
// then, so it loads with the most the arithmetic can carry, and the match plays on from there.
TEST_F(SaveFileTest, FundsAboveTheLimitLoadAsTheLimitAndIncomeKeepsThem) {
    for (const char* funds : {"1073741823", "2147483647"}) {
        SCOPED_TRACE(funds);
        resetLoaded();
        writeWholeFile(path, exampleWith(6, std::string(funds) + " 0"));
        ASSERT_EQ(load(path), 0);
        EXPECT_TRUE(headless::messages().empty());
        EXPECT_EQ(loaded.players[0].funds, kMaxFunds);
        EXPECT_EQ(loaded.players[1].funds, exampleMatch().players[1].funds);
        // Side 0's headquarters pays at the end of the round; the funds stay at the limit.
        TerrainTable paying = terrain;
        paying[7].owner = 1;
        paying[7].income = 1;
        payRoundIncome(loaded.players, loaded.map, paying);
        EXPECT_EQ(loaded.players[0].funds, kMaxFunds);
    }
}

TEST_F(SaveFileTest, MissingFileHasItsOwnMessage) {
    EXPECT_EQ(load(path), -1);
    expectOneMessage(kMissing);
    expectUntouched();
}

TEST_F(SaveFileTest, SaveIntoAMissingFolderIsReported) {
    const Match m = exampleMatch();
    EXPECT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, 0, folder.file("gamedata/savedata.vmk")), -1);
    expectOneMessage(kSaveFailed);
}

TEST_F(SaveFileTest, DiskFullDuringASaveKeepsThePreviousSave) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    const std::string previous = fixture("example.vmk");
    writeWholeFile(path, previous);
    // Writes to /dev/full are taken into the buffer and fail when flushed: a disk that fills up
    // half-way through the save.
    std::filesystem::create_symlink("/dev/full", temporaryPathFor(path));
    Match m = exampleMatch();
    m.players[0].funds = 1;

    EXPECT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, 1, path), -1);

    expectOneMessage(kSaveFailed);
    EXPECT_EQ(readWholeFile(path), previous);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporaryPathFor(path))));
}

TEST_F(SaveFileTest, SaveInterruptedBeforeItsRenameLeavesTheOldSave) {
    const Match old = exampleMatch();
    ASSERT_EQ(writeSaveFile(old.players, old.map, terrain, old.units, 0, path), 0);

    // The new save got as far as its temporary file, half written, then the game died.
    Match next = exampleMatch();
    next.players[1].funds = 42;
    const std::string text = formatSaveFile(next.players, next.map, terrain, next.units, 1);
    ASSERT_TRUE(writeTemporaryFile(path, text.substr(0, text.size() / 2)));

    ASSERT_EQ(load(path), 0);
    expectSameMatch(loaded, old);

    // The next save goes through over the leftover.
    ASSERT_EQ(writeSaveFile(next.players, next.map, terrain, next.units, 1, path), 0);
    EXPECT_EQ(readWholeFile(path), text);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
}

}  // namespace

namespace {

// The match's tally rides after the units, then the names and the funds earned; a file without
// them is one written before they existed.
TEST_F(SaveFileTest, TallyNamesAndIncomeFollowTheUnitsAndComeBack) {
    Match m = exampleMatch();
    m.players[0].name = "赤軍";
    m.players[1].name = "Blue Team";
    const MatchTally tally{.day = 12, .bought = {7, 9}, .lost = {3, 5}, .earned = {4200, 3900}};
    ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, tally, path), 0);
    std::string red;
    ASSERT_TRUE(sys::utf8ToCp932("赤軍", red));
    EXPECT_EQ(readWholeFile(path), fixture("example.vmk") + "12 7 9 3 5\r\n4 " + red + " 9 Blue Team\r\n4200 3900\r\n");

    MatchTally back;
    EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
    expectSameMatch(loaded, m);
    EXPECT_EQ(back.day, 12);
    EXPECT_EQ(back.bought, tally.bought);
    EXPECT_EQ(back.lost, tally.lost);
    EXPECT_EQ(back.earned, tally.earned);
    EXPECT_EQ(loaded.players[0].name, "赤軍");
    EXPECT_EQ(loaded.players[1].name, "Blue Team");

    // A loader that knows nothing of the lines (the specified one) reads the same match, and the
    // names it was given stay.
    resetLoaded();
    EXPECT_EQ(load(path), 0);
    expectSameMatch(loaded, m);
    EXPECT_EQ(loaded.players[0].name, "Red");
}

// The map the match began on follows the income, as a name field; a save without it (any written
// before it was kept) loads with no name, and a line the writer could not have made is passed over.
TEST_F(SaveFileTest, TheMapsNameFollowsTheIncomeAndComesBack) {
    Match m = exampleMatch();
    m.players[0].name = "Red";
    m.players[1].name = "Blue";
    const MatchTally tally{.day = 3, .bought = {1, 2}, .lost = {0, 1}, .earned = {100, 200}, .mapName = "02_outpost"};
    ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, tally, path), 0);
    EXPECT_EQ(readWholeFile(path),
              fixture("example.vmk") + "3 1 2 0 1\r\n3 Red 4 Blue\r\n100 200\r\n10 02_outpost\r\n");
    struct Case {
        const char* what;
        std::string text;
        const char* name;
    };
    const std::string head = fixture("example.vmk") + "3 1 2 0 1\r\n3 Red 4 Blue\r\n100 200\r\n";
    const Case cases[] = {
        {"as written", readWholeFile(path), "02_outpost"},
        {"without the line", head, ""},
        {"a name longer than its length says", head + "3 02_outpost\r\n", ""},
        {"a length beyond the line", head + "40 02_outpost\r\n", ""},
    };
    for (const Case& c : cases) {
        writeWholeFile(path, c.text);
        MatchTally back;
        resetLoaded();
        EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0) << c.what;
        EXPECT_EQ(back.mapName, c.name) << c.what;
        EXPECT_EQ(back.earned, (std::array<int, 2>{100, 200})) << c.what;
    }
}

// A save of the version before the names: the tally line alone. The sides keep the names the
// new-match set-up gave them.
TEST_F(SaveFileTest, ASaveWithoutNamesLoadsWithTheDefaultNames) {
    writeWholeFile(path, fixture("example.vmk") + "12 7 9 3 5\r\n");
    MatchTally back;
    EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
    expectSameMatch(loaded, exampleMatch());
    EXPECT_EQ(back.day, 12);
    EXPECT_EQ(back.earned, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(loaded.players[0].name, "Red");
    EXPECT_EQ(loaded.players[1].name, "Blue");
    EXPECT_TRUE(headless::messages().empty());
}

// Each later line is read on its own: a names line the writer could not have made leaves the
// names as they were, and neither it nor a bad tally line costs the other lines or the match.
TEST_F(SaveFileTest, ANamesLineThatDoesNotReadIsPassedOver) {
    const DamagedCase cases[] = {
        {"a name shorter than its length", "3 Re 4 Blue"},
        {"a name longer than its length", "3 Reds 4 Blue"},
        {"no space between the names", "3 Red4 Blue"},
        {"one name only", "3 Red"},
        {"more after the names", "3 Red 4 Blue 1"},
        {"a length that is no number", "x Red 4 Blue"},
        {"a length past the name entry's 32 bytes", "33 RedRedRedRedRedRedRedRedRedRedRe 4 Blue"},
        {"a control character", "3 R\x01d 4 Blue"},
        {"bytes that are not CP932", "2 \x81\x20 4 Blue"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetLoaded();
        writeWholeFile(path, fixture("example.vmk") + "12 7 9 3 5\r\n" + c.text + "\r\n300 200\r\n");
        MatchTally back;
        EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
        expectSameMatch(loaded, exampleMatch());
        EXPECT_EQ(back.day, 12);
        EXPECT_EQ(back.earned, (std::array<int, 2>{300, 200}));
        EXPECT_EQ(loaded.players[0].name, "Red");
        EXPECT_EQ(loaded.players[1].name, "Blue");
        EXPECT_TRUE(headless::messages().empty());
    }
    // A tally line short of a number does not take one from the names below it.
    resetLoaded();
    writeWholeFile(path, fixture("example.vmk") + "12 7 9 3\r\n3 Ann 3 Bob\r\n");
    MatchTally back;
    EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.lost, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(loaded.players[0].name, "Ann");
    EXPECT_EQ(loaded.players[1].name, "Bob");
}

TEST_F(SaveFileTest, FileWithoutTallyLoadsAsTheFirstDay) {
    writeWholeFile(path, fixture("example.vmk"));
    MatchTally back{.day = 40, .bought = {1, 1}, .lost = {1, 1}};
    EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
    expectSameMatch(loaded, exampleMatch());
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.bought, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(back.lost, (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(headless::messages().empty());
}

// Earlier versions read nothing after the units, and counters that no match can reach must not
// overflow once loaded: a tally line that is not five numbers within their ranges is passed over,
// and the match loads as from a file without it.
TEST_F(SaveFileTest, TallyLineOutOfRangeOrShortLoadsTheMatchAsTheFirstDay) {
    const DamagedCase cases[] = {
        {"day only", "4"},
        {"one count short", "4 1 1 1"},
        {"day 0", "0 1 1 1 1"},
        {"negative day", "-3 1 1 1 1"},
        {"negative count", "4 1 -1 1 1"},
        {"letters", "4 1 1 x 1"},
        {"the largest int as the day", "2147483647 1 1 1 1"},
        {"a day past the range", "1000001 1 1 1 1"},
        {"the largest int bought", "4 2147483647 1 1 1"},
        {"a count past the range", "4 1 1 1 1000000001"},
        {"beyond any int", "4 1 1 1 99999999999"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetLoaded();
        writeWholeFile(path, fixture("example.vmk") + c.text + "\r\n");
        MatchTally back{.day = 40, .bought = {1, 1}, .lost = {1, 1}};
        EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
        expectSameMatch(loaded, exampleMatch());
        EXPECT_EQ(back.day, 1);
        EXPECT_EQ(back.bought, (std::array<int, 2>{0, 0}));
        EXPECT_EQ(back.lost, (std::array<int, 2>{0, 0}));
        EXPECT_TRUE(headless::messages().empty());
    }
}

TEST_F(SaveFileTest, TallyAtTheTopOfItsRangesComesBack) {
    const Match m = exampleMatch();
    const MatchTally tally{.day = kDayRange.high,
                           .bought = {kTallyCountRange.high, 0},
                           .lost = {0, kTallyCountRange.high},
                           .earned = {kEarnedRange.high, 0}};
    ASSERT_EQ(writeSaveFile(m.players, m.map, terrain, m.units, m.sideToMove, tally, path), 0);
    MatchTally back;
    EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
    EXPECT_EQ(back.day, tally.day);
    EXPECT_EQ(back.bought, tally.bought);
    EXPECT_EQ(back.lost, tally.lost);
    EXPECT_EQ(back.earned, tally.earned);
    // One past the top is passed over like any line the writer could not have made.
    resetLoaded();
    writeWholeFile(path, fixture("example.vmk") + "12 7 9 3 5\r\n3 Red 4 Blue\r\n2000000001 5\r\n");
    EXPECT_EQ(readSaveFile(loaded.players, loaded.map, terrain, loaded.units, unitTypes, back, path), 0);
    EXPECT_EQ(back.day, 12);
    EXPECT_EQ(back.earned, (std::array<int, 2>{0, 0}));
}

}  // namespace
