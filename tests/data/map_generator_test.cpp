// The random map generator (vortmark-mapgen and the map list use it) against the shipped tables: its maps are the same turned
// half way round (owners swapped), the same for the same seed, and fair to play.
#include "data/map_generator.h"

#include <gtest/gtest.h>

#include <queue>

#include "data/rule_tables.h"

namespace {

// Width and height in cells of one generated map.
struct Size {
    int width;
    int height;
};
// Both parities each way, the smallest and the largest sizes a run makes.
const Size kSizes[] = {{20, 15}, {21, 16}, {33, 33}, {64, 64}, {47, 20}};

// Each test loads the shipped rule tables from the source tree. An assertion failure in SetUp
// stops the test before its body runs.
class MapGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<TableProblem> problems;
        ASSERT_EQ(readTables(std::string(VORTMARK_SOURCE_DIR) + "/game/gamedata", unitTypes, terrainTypes, problems),
                  TableStatus::Ok);
    }
    // The cost for a movement type of the cheapest way between two cells, 99 and up: none.
    int travelCost(const MapGrid& grid, GridCell from, GridCell to, int moveType) const {
        // Both lines read grid[0], so the grid must have at least one row.
        const int height = static_cast<int>(grid.size());
        const int width = static_cast<int>(grid[0].size());
        // The unreached value 1 << 30 is what the helper returns when the target cannot be
        // reached.
        std::vector<int> cost(static_cast<size_t>(width * height), 1 << 30);
        using Item = std::pair<int, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        // Cells are numbered y * width + x, so one int key is enough for the queue and the cost
        // array.
        cost[static_cast<size_t>(from.y * width + from.x)] = 0;
        open.push({0, from.y * width + from.x});
        while (!open.empty()) {
            const auto [d, i] = open.top();
            open.pop();
            // This is Dijkstra with lazy deletion: a queue entry whose distance is no longer the
            // best recorded one is stale and is skipped.
            if (d != cost[static_cast<size_t>(i)]) continue;
            const int x = i % width, y = i / width;
            const GridCell around[4] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
            for (const GridCell& n : around) {
                if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height) continue;
                // The cost is that of entering the neighbour's terrain for this movement type. The
                // starting cell's own terrain is never charged.
                const int step = terrainTypes[static_cast<size_t>(grid[n.y][n.x])].moveCost[moveType];
                // Terrain at or above kImpassable is a wall for this movement type and is never
                // relaxed.
                if (step >= kImpassable) continue;
                const int next = n.y * width + n.x;
                if (d + step < cost[static_cast<size_t>(next)]) {
                    cost[static_cast<size_t>(next)] = d + step;
                    open.push({d + step, next});
                }
            }
        }
        return cost[static_cast<size_t>(to.y * width + to.x)];
    }

    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
};

// For 20 seeds at each of the five sizes, every cell is compared with its mirror cell. Movement
// costs, flags and durability must match. Red must face Blue, and any other owner must face
// itself. The counts of owned cells on the two sides must be equal.
TEST_F(MapGeneratorTest, MapsAreTheSameTurnedRoundWithTheOwnersSwapped) {
    for (const Size size : kSizes) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " seed " << seed);
            const MapGrid grid = generateMap(seed, size.width, size.height);
            ASSERT_EQ(static_cast<int>(grid.size()), size.height);
            int owned[2] = {0, 0};
            for (int y = 0; y < size.height; ++y) {
                ASSERT_EQ(static_cast<int>(grid[y].size()), size.width);
                for (int x = 0; x < size.width; ++x) {
                    const int row = grid[y][x];
                    ASSERT_TRUE(row >= 0 && row < static_cast<int>(terrainTypes.size())) << row;
                    const GridCell m = mirrorOf({x, y}, size.width, size.height);
                    const TerrainType& here = terrainTypes[static_cast<size_t>(row)];
                    const TerrainType& there = terrainTypes[static_cast<size_t>(grid[m.y][m.x])];
                    ASSERT_EQ(here.moveCost, there.moveCost) << x << "," << y;
                    ASSERT_EQ(here.flags, there.flags) << x << "," << y;
                    ASSERT_EQ(here.durability, there.durability) << x << "," << y;
                    // Owner 1 (Red) faces owner 2 (Blue); neutral and unownable face themselves.
                    const int expected = here.owner == 1 ? 2 : here.owner == 2 ? 1 : here.owner;
                    ASSERT_EQ(there.owner, expected) << x << "," << y;
                    // Owners 1 and 2 count into owned[0] and owned[1]. Owner 0 and any other owner
                    // are not counted.
                    if (here.owner == 1 || here.owner == 2) ++owned[here.owner - 1];
                }
            }
            EXPECT_EQ(owned[0], owned[1]);
        }
    }
}

// Generation depends only on the seed and the size: two calls with 42 agree, and 42 against 43
// must differ at every size.
TEST_F(MapGeneratorTest, SameSeedSameMapOtherSeedOtherMap) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        EXPECT_EQ(generateMap(42, size.width, size.height), generateMap(42, size.width, size.height));
        EXPECT_NE(generateMap(42, size.width, size.height), generateMap(43, size.width, size.height));
    }
}

// Each side has its headquarters, a factory and a city, and wheeled units can drive from one
// headquarters to the other.
TEST_F(MapGeneratorTest, BothSidesCanBuyAndWheelsJoinTheHeadquarters) {
    // A different seed range from the symmetry test widens the set of maps checked.
    for (const Size size : kSizes) {
        for (uint64_t seed = 100; seed < 120; ++seed) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " seed " << seed);
            const MapGrid grid = generateMap(seed, size.width, size.height);
            std::vector<GridCell> headquarters[2];
            int factories[2] = {0, 0};
            int cities[2] = {0, 0};
            int neutral = 0;
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const int row = grid[y][x];
                    const TerrainType& t = terrainTypes[static_cast<size_t>(row)];
                    if (row == RedHeadquartersRow) headquarters[0].push_back({x, y});
                    if (row == BlueHeadquartersRow) headquarters[1].push_back({x, y});
                    if (t.owner == 0) ++neutral;
                    // Unowned and neutral cells, cells without income and both headquarters rows
                    // are skipped. The remaining owned income cells are split by the factory flag
                    // into factories or cities, per side (owner - 1).
                    if (t.owner < 1 || t.income != 1 || row == RedHeadquartersRow || row == BlueHeadquartersRow) continue;
                    ((t.flags & kFactoryFlag) ? factories : cities)[t.owner - 1] += 1;
                }
            // Exactly one headquarters per side. It also gives travelCost its two end cells.
            ASSERT_EQ(headquarters[0].size(), 1u);
            ASSERT_EQ(headquarters[1].size(), 1u);
            for (int side = 0; side < 2; ++side) {
                EXPECT_GE(factories[side], 1);
                EXPECT_GE(cities[side], 1);
            }
            EXPECT_GE(neutral, 2);
            // Movement type 1 is the wheeled type per the test's own description. Its cheapest
            // route must cost less than kImpassable * 100, and an unreachable pair returns 1 <<
            // 30, which fails this bound.
            EXPECT_LT(travelCost(grid, headquarters[0][0], headquarters[1][0], 1), kImpassable * 100);
        }
    }
}

}  // namespace
