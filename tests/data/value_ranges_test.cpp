// The readers hold every number of the tables and saves to its range: at the limit a file loads,
// one beyond it is refused (the tables naming file and line). Inside the ranges, the rules at their
// extremes stay exact.
#include "data/value_ranges.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ai/unit_tactics.h"
#include "config/save_file.h"
#include "config/temp_folder.h"
#include "data/match_setup.h"
#include "rules/income_service.h"
#include "data/rule_tables.h"
#include "rules/buildings.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "rules/combat.h"

namespace fs = std::filesystem;

namespace {

enum File { UnitFile, TerrainFile, SaveFile };

struct RangeCase {
    const char* what;
    File file;
    int line;      // 1-based line of the shipped table, or of the save below
    int field;     // 0-based number on that line
    long long value;
    bool loads;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.what; }

// A save of the shipped tables: headquarters of both sides side by side, one infantry of side 0.
const char* kSaveLines[] = {"0", "2 1", " 7  8", "50", "50", "10000 0", "10000 1", "1", "0 0 0 0 10 99 99", "0"};

std::string replaceNumber(const std::string& line, int field, long long value) {
    std::istringstream in(line);
    std::vector<std::string> numbers;
    for (std::string n; in >> n;) numbers.push_back(n);
    numbers.at(static_cast<size_t>(field)) = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < numbers.size(); ++i) out += (i ? " " : "") + numbers[i];
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class ValueRanges : public ::testing::TestWithParam<RangeCase> {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        fs::copy(fs::path(VORTMARK_SOURCE_DIR) / "game" / "gamedata", folder.path, fs::copy_options::recursive);
        fs::remove(folder.path / "savedata.vmk");
    }
    void TearDown() override { sys::end(); }

    TempFolder folder;
};

TEST_P(ValueRanges, LoadAtTheLimitAndAreRefusedBeyondIt) {
    const RangeCase& c = GetParam();
    const std::string name = c.file == UnitFile ? "unitdata.vmk" : c.file == TerrainFile ? "landdata.vmk" : "";
    std::vector<std::string> lines;
    if (c.file == SaveFile)
        lines.assign(std::begin(kSaveLines), std::end(kSaveLines));
    else
        lines = linesOf(readWholeFile(folder.file(name)));
    std::string& line = lines.at(static_cast<size_t>(c.line - 1));
    line = replaceNumber(line, c.field, c.value);

    if (c.file != SaveFile) {
        writeWholeFile(folder.file(name), joined(lines));
        UnitTypeTable unitTypes;
        TerrainTable terrainTypes;
        std::vector<TableProblem> problems;
        const TableStatus status = readTables(folder.path.string(), unitTypes, terrainTypes, problems);
        if (c.loads) {
            EXPECT_EQ(status, TableStatus::Ok) << (problems.empty() ? "" : problems[0].problem);
            return;
        }
        ASSERT_EQ(status, TableStatus::Damaged);
        ASSERT_EQ(problems.size(), 1u) << problems[0].problem;
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].file.find(name), std::string::npos) << problems[0].file;
        EXPECT_NE(problems[0].problem.find("(" + std::to_string(c.value) + ")"), std::string::npos)
            << problems[0].problem;
        return;
    }

    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
    ASSERT_EQ(readTables(folder.path.string(), unitTypes, terrainTypes, problems), TableStatus::Ok);
    writeWholeFile(folder.file("savedata.vmk"), joined(lines));
    Players players;
    GameMap map;
    UnitLists units;
    const int side = readSaveFile(players, map, terrainTypes, units, unitTypes, folder.file("savedata.vmk"));
    EXPECT_EQ(side, c.loads ? 0 : -1);
    EXPECT_EQ(headless::messages().size(), c.loads ? 0u : 1u);
}

// Unit table line 2: price, move, movement type, attack, defence, role, fuel, ammunition, hit
// points. Terrain line 2 (plain ground): cover, durability, wreck, build, owner, income, flags,
// backdrop; line 3 its costs; line 47 the ruins, indestructible. Save line 6: side 0's funds;
// line 9 the unit: x, y, acted, type, hit points, fuel, ammunition.
INSTANTIATE_TEST_SUITE_P(
    Limits, ValueRanges,
    ::testing::Values(RangeCase{"price at the top", UnitFile, 2, 0, 1000000, true},
                      RangeCase{"price above", UnitFile, 2, 0, 1000001, false},
                      RangeCase{"price below zero", UnitFile, 2, 0, -1, false},
                      RangeCase{"move at the top", UnitFile, 2, 1, 98, true},
                      RangeCase{"move of an impassable cost", UnitFile, 2, 1, 99, false},
                      RangeCase{"move below zero", UnitFile, 2, 1, -1, false},
                      RangeCase{"movement type 2", UnitFile, 2, 2, 2, true},
                      RangeCase{"movement type 3", UnitFile, 2, 2, 3, false},
                      RangeCase{"attack at the top", UnitFile, 2, 3, 10000, true},
                      RangeCase{"attack above", UnitFile, 2, 3, 10001, false},
                      RangeCase{"attack below zero", UnitFile, 2, 3, -1, false},
                      RangeCase{"defence at the top", UnitFile, 2, 4, 10000, true},
                      RangeCase{"defence above", UnitFile, 2, 4, 10001, false},
                      RangeCase{"fuel at the top", UnitFile, 2, 6, 10000, true},
                      RangeCase{"fuel above", UnitFile, 2, 6, 10001, false},
                      RangeCase{"ammunition at the top", UnitFile, 2, 7, 10000, true},
                      RangeCase{"ammunition below zero", UnitFile, 2, 7, -1, false},
                      RangeCase{"hit points at the top", UnitFile, 2, 8, 1000, true},
                      RangeCase{"hit points above", UnitFile, 2, 8, 1001, false},
                      RangeCase{"hit points 1", UnitFile, 2, 8, 1, true},
                      RangeCase{"no hit points", UnitFile, 2, 8, 0, false},
                      RangeCase{"cover at the top", TerrainFile, 2, 0, 1000000, true},
                      RangeCase{"cover above", TerrainFile, 2, 0, 1000001, false},
                      RangeCase{"cover at the bottom", TerrainFile, 2, 0, -1000000, true},
                      RangeCase{"cover of the lowest int", TerrainFile, 2, 0, -2147483648LL, false},
                      RangeCase{"durability at the top", TerrainFile, 47, 1, 100000, true},
                      RangeCase{"durability above", TerrainFile, 47, 1, 100001, false},
                      RangeCase{"durability 0", TerrainFile, 47, 1, 0, false},
                      RangeCase{"durability -2", TerrainFile, 47, 1, -2, false},
                      RangeCase{"owner -2", TerrainFile, 2, 4, -2, false},
                      RangeCase{"owner 3", TerrainFile, 2, 4, 3, false},
                      RangeCase{"backdrop at the top", TerrainFile, 2, 7, 9999, true},
                      RangeCase{"backdrop above", TerrainFile, 2, 7, 10000, false},
                      RangeCase{"movement cost 99", TerrainFile, 3, 0, 99, true},
                      RangeCase{"movement cost 100", TerrainFile, 3, 0, 100, false},
                      RangeCase{"movement cost of the highest int", TerrainFile, 3, 2, 2147483647, false},
                      RangeCase{"funds at the limit", SaveFile, 6, 0, kMaxFunds, true},
                      // Saves of earlier versions could hold more; they load as the limit.
                      RangeCase{"funds above the limit", SaveFile, 6, 0, kMaxFunds + 1LL, true},
                      RangeCase{"funds of the highest int", SaveFile, 6, 0, 2147483647, true},
                      RangeCase{"funds beyond any int", SaveFile, 6, 0, 2147483648LL, false},
                      RangeCase{"fuel at the bottom", SaveFile, 9, 5, kLowestFuel, true},
                      RangeCase{"fuel below the bottom", SaveFile, 9, 5, kLowestFuel - 1LL, false}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Rules with every number at the end of its range that pushes them furthest.
class RulesAtTheLimits : public ::testing::Test {
protected:
    RulesAtTheLimits() {
        terrain.resize(3);
        terrain[0].defence = kCoverRange.low;  // the attacker's ground: cover that lowers defence
        terrain[1].defence = kCoverRange.low;
        terrain[1].durability = kDurabilityRange.high;
        terrain[1].owner = 1;
        terrain[1].income = 1;
        terrain[2] = terrain[1];
        terrain[1].wreckTo = 2;
        UnitType giant;
        giant.price = kPriceRange.high;
        giant.attack = kStrengthRange.high;
        giant.defence = kStrengthRange.low;
        giant.maxHp = kHitPointsRange.high;
        giant.maxFuel = kSupplyRange.high;
        giant.maxAmmo = kSupplyRange.high;
        unitTypes = {giant};
        map = {{MapCell{0, 0, 0, -1, -1}, MapCell{1, 0, 1, kDurabilityRange.high, -1}}};
        const int hp = kHitPointsRange.high;
        units[0] = {Unit{0, 0, false, 0, hp, 0, kSupplyRange.high, -1}};
        units[1] = {Unit{1, 0, false, 0, hp, 0, kSupplyRange.high, -1}};
    }

    TerrainTable terrain;
    UnitTypeTable unitTypes;
    GameMap map;
    UnitLists units;
};

TEST_F(RulesAtTheLimits, StrikeScoreAndCombatKeepTheirExactNumbers) {
    // Attack power 1000 x 1000, defence 0 on ground that takes a million off.
    EXPECT_EQ(strikeScore(units[0][0], units[1][0], unitTypes, terrain, map), 2000000);
    resolveCombat(units, map, unitTypes, terrain, 0, 0, 1, 0);
    // Both blows of 2,000,000 take 200,000 hit points: both units are gone.
    EXPECT_TRUE(units[0].empty());
    EXPECT_TRUE(units[1].empty());
    // The building under the defender loses (1,000,000 + 1,000,000) / 10 and is wrecked.
    EXPECT_EQ(map[0][1].terrain, 2);
    EXPECT_EQ(map[0][1].durability, kDurabilityRange.high);
}

TEST_F(RulesAtTheLimits, RepairBuildingAndServiceCostsFitTheFunds) {
    Players players;
    players[0].funds = kMaxFunds;
    // Half the hit points missing at 100,000 each: 50,000,000, plus the resupply of 10,000.
    units[0][0].x = 1;
    units[0][0].hp = kHitPointsRange.high / 2;
    units[0][0].fuel = 0;
    serviceUnits(0, players, map, terrain, units, unitTypes);
    EXPECT_EQ(units[0][0].hp, kHitPointsRange.high);
    EXPECT_EQ(players[0].funds, kMaxFunds - 50000000 - 10000);

    // Mending a building from 1 to 100,000 at 20 a point.
    map[0][1].durability = 1;
    int funds = kMaxFunds;
    repairCell(map[0][1], terrain, funds);
    EXPECT_EQ(map[0][1].durability, kDurabilityRange.high);
    EXPECT_EQ(funds, kMaxFunds - 20 * (kDurabilityRange.high - 1));
}

}  // namespace
