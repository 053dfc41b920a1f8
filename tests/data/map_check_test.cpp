// The playability check on small maps each broken one way, and on maps known to be fair.
#include "data/map_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/map_file.h"
#include "data/map_generator.h"
#include "data/shipped_table.h"

namespace {

struct Expected {
    const char* text;  // a part of the problem's text
    Cell cell;
};

struct CheckCase {
    const char* name;
    Grid grid;
    std::vector<Expected> problems;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, FindsEachProblemAtItsCell) {
    const CheckCase& c = GetParam();
    const std::vector<MapProblem> found = checkMap(c.grid, shippedTerrain());
    ASSERT_EQ(found.size(), c.problems.size()) << (found.empty() ? "" : found[0].text);
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_NE(found[i].text.find(c.problems[i].text), std::string::npos) << found[i].text;
        EXPECT_EQ(found[i].cell, c.problems[i].cell) << found[i].text;
    }
}

constexpr Cell kNoCell{-1, -1};

INSTANTIATE_TEST_SUITE_P(
    Maps, CheckTest,
    ::testing::Values(
        CheckCase{"fair", {{7, 13, 0, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 14, 8}}, {}},
        // Mountains and rivers stop wheels but not feet: still a way between the headquarters.
        CheckCase{"mountainWall", {{7, 13, 2, 0, 0}, {0, 0, 5, 0, 0}, {0, 0, 2, 14, 8}}, {}},
        CheckCase{"noRedHeadquarters", {{0, 13, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 14, 8}}, {{"赤軍の司令部がありません", kNoCell}}},
        CheckCase{"noHeadquartersAtAll", {{0, 13, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 14, 0}},
                  {{"赤軍の司令部がありません", kNoCell}, {"青軍の司令部がありません", kNoCell}}},
        // The second and third are named where they stand; the way is not judged then.
        CheckCase{"threeBlueHeadquarters", {{7, 13, 0, 0, 8}, {0, 0, 8, 0, 0}, {0, 0, 0, 14, 8}},
                  {{"青軍の司令部が2つ以上あります: (2, 1)", {2, 1}}, {"青軍の司令部が2つ以上あります: (4, 2)", {4, 2}}}},
        CheckCase{"noBlueFactory", {{7, 13, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 11, 8}}, {{"青軍の工場がありません", kNoCell}}},
        // A neutral factory is no side's factory.
        CheckCase{"onlyNeutralFactories", {{7, 12, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 12, 8}},
                  {{"赤軍の工場がありません", kNoCell}, {"青軍の工場がありません", kNoCell}}},
        CheckCase{"seaBetween", {{7, 13, 3, 0, 0}, {0, 0, 3, 0, 0}, {0, 0, 3, 14, 8}},
                  {{"地上部隊が両軍の司令部の間を行き来できません", {0, 0}}}},
        CheckCase{"redFactoryInTheSea",
                  {{7, 0, 0, 0, 0, 0}, {0, 0, 3, 0, 0, 0}, {0, 3, 13, 3, 14, 0}, {0, 0, 3, 0, 0, 8}},
                  {{"赤軍の工場(2, 2)が囲まれて部隊が出られません", {2, 2}}}},
        // In a corner two cells of sea are enough; the side's other factory does not help it.
        CheckCase{"neutralFactoryInACorner",
                  {{12, 3, 0, 0, 7}, {3, 0, 0, 13, 0}, {0, 0, 0, 14, 8}},
                  {{"中立の工場(0, 0)が囲まれて部隊が出られません", {0, 0}}}},
        CheckCase{"empty", {}, {{"マップが空です", kNoCell}}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CheckMap, EveryShippedMapPasses) {
    const std::filesystem::path folder = std::filesystem::path(VORTMARK_SOURCE_DIR) / "game/mapdata";
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        MapFault fault;
        const Grid grid = parseMapFile(entry.path().string(), shippedTerrain(), fault);
        ASSERT_FALSE(grid.empty()) << entry.path() << ": " << fault.problem;
        const std::vector<MapProblem> problems = checkMap(grid, shippedTerrain());
        EXPECT_TRUE(problems.empty()) << entry.path() << ": " << problems[0].text;
        ++maps;
    }
    EXPECT_GE(maps, 6);
}

// The random maps of the map list are fair by construction; the check must agree.
TEST(CheckMap, GeneratedMapsPass) {
    const int sizes[][2] = {{20, 15}, {32, 24}, {48, 36}, {21, 16}};
    for (const auto& size : sizes)
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            const Grid grid = generateSeededMap(seed, size[0], size[1]);
            const std::vector<MapProblem> problems = checkMap(grid, shippedTerrain());
            EXPECT_TRUE(problems.empty()) << size[0] << "x" << size[1] << " seed " << seed << ": " << problems[0].text;
        }
}

TEST(UnplayableMessage, PutsEachProblemOnALineOfItsOwn) {
    const std::vector<MapProblem> problems = {{{-1, -1}, "一つ目"}, {{2, 3}, "二つ目"}};
    EXPECT_EQ(unplayableMessage(problems), "このマップでは遊べません:\n・一つ目\n・二つ目");
}

}  // namespace
