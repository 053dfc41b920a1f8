// The two rule tables: the bytes before the first zero byte are unitdata.vmk, the bytes after it
// landdata.vmk. Tables that load are put to work: a small map holding every terrain row, a unit
// of every type on each side face to face, funds at the limit, three rounds of the computer
// against the strong computer. So a table the reader accepts cannot carry the rules out of int.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ai/unit_tactics.h"
#include "data/map_file.h"
#include "data/rule_tables.h"
#include "fuzz_support.h"
#include "rules/combat.h"

namespace {

constexpr int kWidth = 8;
constexpr int kRowsShown = 64;
constexpr int kTypesPlaced = 8;

// First row of the table with the factory flag owned by side, or -1.
int factoryOf(const TerrainTable& terrainTypes, int side) {
    for (size_t row = 0; row < terrainTypes.size(); ++row)
        if ((terrainTypes[row].flags & kFactoryFlag) && terrainTypes[row].owner == side + 1)
            return static_cast<int>(row);
    return -1;
}

// Headquarters and factories on the top and bottom lines, the terrain rows in between.
Grid workoutMap(const TerrainTable& terrainTypes) {
    const int rows = std::min(static_cast<int>(terrainTypes.size()), kRowsShown);
    const int height = 2 + (rows + kWidth - 1) / kWidth;
    Grid grid(static_cast<size_t>(height), std::vector<int>(kWidth, 0));
    for (int i = 0; i < rows; ++i) grid[static_cast<size_t>(1 + i / kWidth)][static_cast<size_t>(i % kWidth)] = i;
    grid[0][0] = 7;
    grid[static_cast<size_t>(height - 1)][kWidth - 1] = 8;
    const int factories[2] = {factoryOf(terrainTypes, 0), factoryOf(terrainTypes, 1)};
    if (factories[0] >= 0) grid[0][1] = factories[0];
    if (factories[1] >= 0) grid[static_cast<size_t>(height - 1)][kWidth - 2] = factories[1];
    return grid;
}

// Every pair of types fighting at full strength on every terrain row: the computer's strike score
// and the combat forecast, whichever rows the match below happens to fight on.
void fightEverywhere(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    const int rows = std::min(static_cast<int>(terrainTypes.size()), kRowsShown);
    const int types = std::min(static_cast<int>(unitTypes.size()), kTypesPlaced);
    GameMap map{{MapCell{0, 0, 0, -1, -1}, MapCell{1, 0, 0, -1, -1}}};
    UnitLists units;
    units[0].resize(1);
    units[1].resize(1);
    for (int row = 0; row < rows; ++row) {
        for (MapCell& cell : map[0]) {
            cell.terrain = row;
            cell.durability = terrainTypes[static_cast<size_t>(row)].durability;
        }
        for (int a = 0; a < types; ++a) {
            for (int d = 0; d < types; ++d) {
                const UnitType& at = unitTypes[static_cast<size_t>(a)];
                const UnitType& dt = unitTypes[static_cast<size_t>(d)];
                units[0][0] = Unit{0, 0, false, a, at.maxHp, at.maxFuel, at.maxAmmo, -1};
                units[1][0] = Unit{1, 0, false, d, dt.maxHp, dt.maxFuel, dt.maxAmmo, -1};
                strikeScore(units[0][0], units[1][0], unitTypes, terrainTypes, map);
                forecastCombat(units, map, unitTypes, terrainTypes, 0, 0, 1, 0);
            }
        }
    }
}

void putToWork(const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    fightEverywhere(unitTypes, terrainTypes);
    auto game = std::make_unique<Game>();
    fuzz::beginMatch(*game, unitTypes, terrainTypes);
    buildMapFromGrid(terrainTypes, workoutMap(terrainTypes), game->map);
    // Side 0 on the first line of terrain rows, side 1 on the second: neighbours from the start,
    // every other one half strength so the service repairs it.
    const int types = std::min(static_cast<int>(unitTypes.size()), kTypesPlaced);
    for (int side = 0; side < 2; ++side) {
        for (int type = 0; type < types; ++type) {
            const UnitType& t = unitTypes[static_cast<size_t>(type)];
            const int hp = type % 2 == 0 ? t.maxHp : std::max(1, t.maxHp / 2);
            game->units[static_cast<size_t>(side)].push_back(
                Unit{type, 1 + side, false, type, hp, t.maxFuel, t.maxAmmo, t.images[static_cast<size_t>(side)]});
        }
        game->players[static_cast<size_t>(side)].funds = kMaxFunds - 1;
    }
    game->players[1].type = StrongComputer;
    game->currentSide = 0;
    fuzz::playRounds(*game, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        const std::string path = fuzz::scratchPath("gamedata");
        std::filesystem::create_directories(path);
        return path;
    }();
    const uint8_t* split = size > 0 ? static_cast<const uint8_t*>(std::memchr(data, 0, size)) : nullptr;
    const size_t unitBytes = split ? static_cast<size_t>(split - data) : size;
    fuzz::writeFile(folder + "/unitdata.vmk", data, unitBytes);
    const size_t terrainStart = split ? unitBytes + 1 : size;
    fuzz::writeFile(folder + "/landdata.vmk", data + terrainStart, size - terrainStart);

    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    std::vector<TableProblem> problems;
    const TableStatus status = readTables(folder, unitTypes, terrainTypes, problems);
    if (status == TableStatus::Damaged && problems.empty()) fuzz::fail("tables refused without a reason");
    if (status == TableStatus::Ok) putToWork(unitTypes, terrainTypes);
    fuzz::forgetMessages();
    return 0;
}
