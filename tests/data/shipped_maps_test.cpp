// The maps that ship with the game: readable, playable by both sides, fair, and laid out so
// that every base can be reached (the computer player walks capture units to the nearest
// buildings and sends combat units at the enemy).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "data/map_file.h"
#include "data/rule_tables.h"

namespace fs = std::filesystem;

namespace {

// Movement types index moveCost (foot 0, vehicle 1); kSea is the sea row of the shipped table.
const std::string kGame = std::string(VORTMARK_SOURCE_DIR) + "/game";
constexpr int kFoot = 0;
constexpr int kVehicle = 1;
constexpr int kSea = 3;

// Stems of the .vmk files in game/mapdata, sorted so the first name is the same on every run. With
// the error_code overload a missing folder gives an empty list, which the coverage test's size
// check then fails.
std::vector<std::string> shippedMapNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kGame + "/mapdata", ec))
        if (entry.path().extension() == ".vmk") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Read once per process, with its problems ignored; the map fixture checks the row count before
// using it.
const TerrainTable& gameTerrain() {
    static TerrainTable terrain = [] {
        UnitTypeTable units;
        TerrainTable t;
        std::vector<TableProblem> problems;
        readTables(kGame + "/gamedata", units, t, problems);
        return t;
    }();
    return terrain;
}

// Even a failed parse returns its grid, empty, after recording the fault's line and text, so
// callers check it themselves.
Grid readShipped(const std::string& name) {
    MapFault fault;
    Grid grid = parseMapFile(kGame + "/mapdata/" + name + ".vmk", gameTerrain(), fault);
    EXPECT_FALSE(grid.empty()) << name << ":" << fault.line << ": " << fault.problem;
    return grid;
}

// Width comes from the first row, so rows are taken to be of equal length.
int gridWidth(const Grid& g) { return g.empty() ? 0 : static_cast<int>(g[0].size()); }
int gridHeight(const Grid& g) { return static_cast<int>(g.size()); }

struct Cell2 {
    int x, y;
};

// Scans row by row, so cells come top to bottom and left to right; the .at(0) calls below pick the
// first such cell.
std::vector<Cell2> cellsOf(const Grid& g, int row) {
    std::vector<Cell2> cells;
    for (int y = 0; y < static_cast<int>(g.size()); ++y)
        for (int x = 0; x < static_cast<int>(g[y].size()); ++x)
            if (g[y][x] == row) cells.push_back({x, y});
    return cells;
}

// Cells a unit of the movement type can reach from start, whatever the number of turns.
std::vector<std::vector<bool>> reachable(const Grid& g, Cell2 start, int moveType) {
    const TerrainTable& t = gameTerrain();
    const int h = static_cast<int>(g.size());
    const int w = static_cast<int>(g[0].size());
    std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false));
    // A breadth-first flood over the four neighbours. A cell joins when its cost for the movement
    // type is below kImpassable. Costs are not summed, so distance and turns play no part, and the
    // start cell counts whatever its own cost.
    std::deque<Cell2> queue{start};
    seen[start.y][start.x] = true;
    while (!queue.empty()) {
        Cell2 c = queue.front();
        queue.pop_front();
        const Cell2 steps[4] = {{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}};
        for (Cell2 n : steps) {
            if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || seen[n.y][n.x]) continue;
            if (t[g[n.y][n.x]].moveCost[moveType] >= kImpassable) continue;
            seen[n.y][n.x] = true;
            queue.push_back(n);
        }
    }
    return seen;
}

// The row the other side would have in the same place: owned rows trade owners.
int otherSidesRow(int row) {
    // Owned rows come in groups ordered owner 0, 1, 2, as the headquarters rows 6-8 are, so the
    // owner-1 row moves up one and the owner-2 row down one. For example, row 7 gives 8 and row 14
    // gives 13. Unowned and neutral rows stay as they are.
    int owner = gameTerrain()[row].owner;
    return owner == 1 ? row + 1 : owner == 2 ? row - 1 : row;
}

// partner maps a cell to its twin given the width and height. Every cell must hold the other
// side's version of its twin's row; on a 20 x 15 map turned about its centre, (0, 0) pairs with
// (19, 14).
bool fairUnder(const Grid& g, Cell2 (*partner)(Cell2, int, int)) {
    const int h = static_cast<int>(g.size());
    const int w = static_cast<int>(g[0].size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Cell2 p = partner({x, y}, w, h);
            if (g[p.y][p.x] != otherSidesRow(g[y][x])) return false;
        }
    return true;
}

TEST(ShippedMaps, CoverSmallScreenSizedLargeAndSeaGames) {
    std::vector<std::string> names = shippedMapNames();
    ASSERT_GE(names.size(), 6u);
    // Each call parses every shipped map again, and one match is enough.
    auto has = [&](auto test) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return test(readShipped(n)); });
    };
    auto sized = [](int w, int h) { return [=](const Grid& g) { return gridWidth(g) == w && gridHeight(g) == h; }; };
    EXPECT_TRUE(has(sized(20, 15))) << "a map that fills the screen without scrolling";
    EXPECT_TRUE(has(sized(25, 15)));
    EXPECT_TRUE(has(sized(40, 30)));
    EXPECT_TRUE(has([](const Grid& g) { return gridWidth(g) >= 64 && gridHeight(g) >= 64; }));
    EXPECT_TRUE(has([](const Grid& g) { return gridWidth(g) * gridHeight(g) <= 200; })) << "a small map";
    EXPECT_TRUE(has([](const Grid& g) {
        int sea = 0;
        for (const auto& row : g) sea += static_cast<int>(std::count(row.begin(), row.end(), kSea));
        // The 30% in whole numbers: a 20 x 15 map has 300 cells, so it needs at least 90 sea
        // cells.
        return sea * 10 >= gridWidth(g) * gridHeight(g) * 3;
    })) << "a map of islands, at least 30% sea";
    // The first name in the list is what a new player sees highlighted.
    Grid first = readShipped(names.front());
    EXPECT_TRUE(gridWidth(first) * gridHeight(first) <= 20 * 15) << names.front();
}

class ShippedMapTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The tests below use rows up to 14, the second factory row.
        ASSERT_GT(gameTerrain().size(), 14u);
        grid = readShipped(GetParam());
        ASSERT_FALSE(grid.empty());
    }
    Grid grid;
};

TEST_P(ShippedMapTest, EachSideHasOneHeadquartersAndAFactory) {
    // Rows 7 and 8 are the two headquarters, 13 and 14 the two factories, 9 and 12 the neutral
    // city and factory.
    EXPECT_EQ(cellsOf(grid, 7).size(), 1u);
    EXPECT_EQ(cellsOf(grid, 8).size(), 1u);
    EXPECT_FALSE(cellsOf(grid, 13).empty());
    EXPECT_FALSE(cellsOf(grid, 14).empty());
    EXPECT_FALSE(cellsOf(grid, 9).empty()) << "neutral cities to capture";
    EXPECT_FALSE(cellsOf(grid, 12).empty()) << "neutral factories to capture";
}

TEST_P(ShippedMapTest, IsTheSameForBothSides) {
    // A map passes when any one of the three symmetries holds.
    auto turned = [](Cell2 c, int w, int h) { return Cell2{w - 1 - c.x, h - 1 - c.y}; };
    auto mirroredX = [](Cell2 c, int w, int) { return Cell2{w - 1 - c.x, c.y}; };
    auto mirroredY = [](Cell2 c, int, int h) { return Cell2{c.x, h - 1 - c.y}; };
    EXPECT_TRUE(fairUnder(grid, turned) || fairUnder(grid, mirroredX) || fairUnder(grid, mirroredY));
}

TEST_P(ShippedMapTest, EveryBuildingCanBeWalkedToFromBothHeadquarters) {
    const TerrainTable& t = gameTerrain();
    for (int row : {7, 8}) {
        auto foot = reachable(grid, cellsOf(grid, row).at(0), kFoot);
        for (int y = 0; y < gridHeight(grid); ++y) {
            for (int x = 0; x < gridWidth(grid); ++x) {
                // A negative owner marks a row that cannot be owned; every other row counts as a
                // building.
                if (t[grid[y][x]].owner < 0) continue;
                EXPECT_TRUE(foot[y][x]) << "building at (" << x << ", " << y << ") from headquarters row " << row;
            }
        }
    }
}

TEST_P(ShippedMapTest, VehiclesFromEveryFactoryCanReachTheEnemyHeadquarters) {
    for (int side = 0; side < 2; ++side) {
        // Side 0 builds from row 13 and attacks headquarters row 8; side 1 builds from row 14 and
        // attacks row 7.
        Cell2 enemy = cellsOf(grid, 8 - side).at(0);
        for (Cell2 factory : cellsOf(grid, 13 + side))
            EXPECT_TRUE(reachable(grid, factory, kVehicle)[enemy.y][enemy.x])
                << "factory at (" << factory.x << ", " << factory.y << ")";
    }
}

// Each map's file stem becomes its test name.
INSTANTIATE_TEST_SUITE_P(Game, ShippedMapTest, ::testing::ValuesIn(shippedMapNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
