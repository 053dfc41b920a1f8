/*
 * Checks enemyHeadquartersGone on small hand-built maps, asking each case once for side 0 and once
 * for side 1.
 */
#include "rules/victory.h"

#include <gtest/gtest.h>

namespace {

// Builds rows of cells in which each cell's x is its column, its y its row, and its terrain the
// given number, with the last two fields set to -1.
GameMap mapOf(const std::vector<std::vector<int>>& rows) {
    GameMap map;
    for (size_t y = 0; y < rows.size(); ++y) {
        map.emplace_back();
        for (size_t x = 0; x < rows[y].size(); ++x)
            map.back().push_back(MapCell{static_cast<int>(x), static_cast<int>(y), rows[y][x], -1, -1});
    }
    return map;
}

struct VictoryCase {
    const char* name;
    std::vector<std::vector<int>> rows;
    bool side0Wins;
    bool side1Wins;
};

TEST(VictoryTest, OnlyTheOtherSidesHeadquartersRowCounts) {
    const VictoryCase cases[] = {
        {"both headquarters stand", {{0, 7, 0}, {0, 0, 8}}, false, false},
        {"side 1's headquarters gone", {{0, 7, 0}, {0, 0, 2}}, true, false},
        {"side 0's headquarters gone", {{0, 6, 0}, {0, 0, 8}}, false, true},
        // A map without row 8 hands side 0 the win at once; units are never looked at.
        {"no headquarters at all", {{0, 1, 2}, {6, 9, 10}}, true, true},
        {"second headquarters of side 1 remains", {{8, 0, 0}, {0, 7, 0}}, false, false},
    };
    for (const VictoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameMap map = mapOf(c.rows);
        // As the cases show, side 0 wins once no terrain 8 remains, and side 1 once no terrain 7
        // remains.
        EXPECT_EQ(enemyHeadquartersGone(map, 0), c.side0Wins);
        EXPECT_EQ(enemyHeadquartersGone(map, 1), c.side1Wins);
    }
}

}  // namespace
