// The editor's operations on a grid: painting with each symmetry, filling, undo and redo, facts.
#include "data/map_edit.h"

#include <gtest/gtest.h>

#include "data/shipped_table.h"

namespace {

// A 5 x 4 map of plains: odd across, even down, so one axis has a middle column and one has none.
Grid plains() { return plainMap(5, 4); }

// One paint stroke on the 5 x 4 plains map. The cell is given as {x, y}: the case {1, 0} expects
// its paint in grid[0][1]. The name labels the generated test, and expected is the whole grid
// after the stroke.
struct PaintCase {
    const char* name;
    Symmetry symmetry;
    Cell cell;
    int row;
    Grid expected;
};

// GoogleTest finds this overload by argument lookup and uses it when it prints a parameter, so a
// failing case is reported by its name.
void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class PaintTest : public ::testing::TestWithParam<PaintCase> {};

// The map starts all plain, so every non-plain cell afterwards was painted by this stroke.
// Matching the step size to that count means each changed cell, mirror included, is recorded
// exactly once, and an unchanged one is not recorded. For "point", {1, 0} on 5 x 4 lands opposite
// at (3, 3), and red city 10 turns into blue 11 there.
TEST_P(PaintTest, PaintsTheCellAndItsMirrorWithTheOwnersSwapped) {
    const PaintCase& c = GetParam();
    Grid grid = plains();
    const EditStep step = paintCell(grid, shippedTerrain(), c.cell, c.row, c.symmetry);
    EXPECT_EQ(grid, c.expected);
    int changed = 0;
    for (size_t y = 0; y < grid.size(); ++y)
        for (size_t x = 0; x < grid[y].size(); ++x) changed += grid[y][x] != kPlain;
    EXPECT_EQ(static_cast<int>(step.size()), changed);
}

// The last argument names each generated test after its case, so the names must stay unique
// identifiers without spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, PaintTest,
    ::testing::Values(
        PaintCase{"off", Symmetry::Off, {1, 0}, kRedCity, {{0, 10, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        PaintCase{"point", Symmetry::Point, {1, 0}, kRedCity, {{0, 10, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 11, 0}}},
        PaintCase{"leftRight", Symmetry::LeftRight, {0, 2}, kBlueFactory, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {14, 0, 0, 0, 13}, {0, 0, 0, 0, 0}}},
        PaintCase{"topBottom", Symmetry::TopBottom, {4, 0}, kRedHq, {{0, 0, 0, 0, 7}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 8}}},
        // Terrain and nobody's buildings are the same on both sides.
        PaintCase{"pointForest", Symmetry::Point, {0, 1}, kForest, {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}},
        PaintCase{"leftRightNeutral", Symmetry::LeftRight, {1, 3}, kNeutralFactory, {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 12, 0, 12, 0}}},
        // The middle column is its own mirror: one cell, with the row chosen.
        PaintCase{"onTheAxis", Symmetry::LeftRight, {2, 1}, kRedCity, {{0, 0, 0, 0, 0}, {0, 0, 10, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// Each owned pair is checked in both directions, so the mirror is its own inverse. Every other row
// listed, neutral buildings included, maps to itself.
TEST(MirroredRow, SwapsTheSidesOfEveryBuildingAndKeepsEverythingElse) {
    const TerrainTable& t = shippedTerrain();
    const int pairs[][2] = {{kRedHq, kBlueHq}, {kRedCity, kBlueCity}, {kRedFactory, kBlueFactory}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(mirroredRow(t, pair[0]), pair[1]);
        EXPECT_EQ(mirroredRow(t, pair[1]), pair[0]);
    }
    for (int row : {kPlain, kSea, kRiver, kNeutralHq, kNeutralCity, kNeutralFactory, kRuin, kVacant})
        EXPECT_EQ(mirroredRow(t, row), row) << row;
}

// x = 5 is one past the last column of a width-5 map, and y = -1 is above the first row. Painting
// plain onto plain with point symmetry touches both (2, 2) and its mirror (2, 1), and both are
// already plain. Every call returns an empty step, and the grid still equals a fresh map.
TEST(PaintCell, OutsideTheMapOrOnTheSameRowChangesNothing) {
    Grid grid = plains();
    EXPECT_TRUE(paintCell(grid, shippedTerrain(), {5, 0}, kSea, Symmetry::Off).empty());
    EXPECT_TRUE(paintCell(grid, shippedTerrain(), {0, -1}, kSea, Symmetry::Point).empty());
    EXPECT_TRUE(paintCell(grid, shippedTerrain(), {2, 2}, kPlain, Symmetry::Point).empty());
    EXPECT_EQ(grid, plains());
}

// Forest joined side by side is one area; the forest touching it only at a corner is not.
const Grid kWoods = {
    {1, 1, 0, 0, 0, 0},
    {0, 1, 1, 0, 0, 0},
    {0, 0, 0, 1, 0, 1},
    {0, 0, 0, 0, 0, 1},
};

// From (1, 1), the forest at (0,0), (1,0), (1,1) and (2,1) becomes sea (3), which gives four
// entries. The forest at (3, 2) meets (2, 1) only diagonally, so it stays 1.
TEST(FillArea, FillsTheCellsOfOneTerrainJoinedSideBySide) {
    Grid grid = kWoods;
    const EditStep step = fillArea(grid, shippedTerrain(), {1, 1}, kSea, Symmetry::Off);
    const Grid expected = {
        {3, 3, 0, 0, 0, 0},
        {0, 3, 3, 0, 0, 0},
        {0, 0, 0, 1, 0, 1},
        {0, 0, 0, 0, 0, 1},
    };
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(step.size(), 4u);

    // The plains all round are one area too.
    fillArea(grid, shippedTerrain(), {5, 0}, kRoad, Symmetry::Off);
    const Grid roads = {
        {3, 3, 4, 4, 4, 4},
        {4, 3, 3, 4, 4, 4},
        {4, 4, 4, 1, 4, 1},
        {4, 4, 4, 4, 4, 1},
    };
    EXPECT_EQ(grid, roads);
}

// With point symmetry on 6 x 4, (x, y) faces (5 - x, 3 - y), so the four cells of the area land on
// (5,3), (4,3), (4,2) and (3,2). Those cells take blue city 11 whatever they held before: (3, 2)
// and (5, 3) were forest, and the other two were plain.
TEST(FillArea, WithASymmetryFillsTheMirrorImageOfTheArea) {
    Grid grid = kWoods;
    fillArea(grid, shippedTerrain(), {0, 0}, kRedCity, Symmetry::Point);
    const Grid expected = {
        {10, 10, 0, 0, 0, 0},
        {0, 10, 10, 0, 0, 0},
        {0, 0, 0, 11, 11, 1},
        {0, 0, 0, 0, 11, 11},
    };
    EXPECT_EQ(grid, expected);
}

// states[i] is the grid after i recorded steps. Each undo must land on the previous snapshot and
// each redo on the next one. A fourth undo, or a fourth redo, fails and leaves the grid where it
// is.
TEST(History, UndoAndRedoGoBackAndForthAcrossAFill) {
    Grid grid = kWoods;
    EditHistory history;
    std::vector<Grid> states{grid};
    recordStep(history, paintCell(grid, shippedTerrain(), {4, 3}, kMountain, Symmetry::LeftRight), false);
    states.push_back(grid);
    recordStep(history, fillArea(grid, shippedTerrain(), {2, 3}, kRiver, Symmetry::Point), false);
    states.push_back(grid);
    recordStep(history, paintCell(grid, shippedTerrain(), {0, 0}, kRedHq, Symmetry::Off), false);
    states.push_back(grid);
    // This guarantees that the fill changed the grid, so undoing it is visible rather than
    // vacuous.
    ASSERT_NE(states[1], states[2]);

    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(undoStep(history, grid));
        EXPECT_EQ(grid, states[static_cast<size_t>(i)]) << "undo to " << i;
    }
    EXPECT_FALSE(undoStep(history, grid));
    EXPECT_EQ(grid, kWoods);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(redoStep(history, grid));
        EXPECT_EQ(grid, states[static_cast<size_t>(i)]) << "redo to " << i;
    }
    EXPECT_FALSE(redoStep(history, grid));

    // A new step after an undo: what was undone is gone for good.
    ASSERT_TRUE(undoStep(history, grid));
    recordStep(history, paintCell(grid, shippedTerrain(), {5, 0}, kSea, Symmetry::Off), false);
    EXPECT_FALSE(redoStep(history, grid));
    ASSERT_TRUE(undoStep(history, grid));
    EXPECT_EQ(grid, states[2]);
}

// A last argument of true joins the paint to the previous entry. Five top-bottom road paints along
// row 1, mirrored on row 2, therefore make one entry, and a single undo clears both rows.
TEST(History, AStrokeIsUndoneAsOneStepAndTheOldestStepsAreForgotten) {
    Grid grid = plains();
    EditHistory history;
    for (int x = 0; x < 5; ++x)
        recordStep(history, paintCell(grid, shippedTerrain(), {x, 1}, kRoad, Symmetry::TopBottom), x > 0);
    ASSERT_EQ(history.done.size(), 1u);
    ASSERT_TRUE(undoStep(history, grid));
    EXPECT_EQ(grid, plains());

    // Paint i goes to (i % 30, i / 30), so big[1][19] is paint 49 and big[1][20] is paint 50.
    // Those two checks hold only if exactly the 200 newest steps were kept.
    Grid big = plainMap(30, 30);
    EditHistory longOne;
    for (int i = 0; i < 250; ++i)
        recordStep(longOne, paintCell(big, shippedTerrain(), {i % 30, i / 30}, kForest, Symmetry::Off), false);
    int undone = 0;
    while (undoStep(longOne, big)) ++undone;
    EXPECT_EQ(undone, static_cast<int>(kMostUndoSteps));
    // The first 50 cells stay painted: their steps were forgotten.
    EXPECT_EQ(big[0][0], kForest);
    EXPECT_EQ(big[1][19], kForest);
    EXPECT_EQ(big[1][20], kPlain);
}

// The arrays are indexed neutral, red, blue. The cities are 9 three times (neutral), 10 once and
// 11 once, which gives {3, 1, 1}. The factories are 12 once, 13 twice and 14 once, which gives {1,
// 2, 1}. Rows 0, 15 and 16 count nowhere.
TEST(MapFacts, CountsHeadquartersCitiesAndFactoriesByOwner) {
    const Grid grid = {
        {7, 10, 13, 13, 9},
        {9, 9, 12, 6, 11},
        {0, 15, 16, 14, 8},
    };
    const MapFacts facts = mapFacts(grid, shippedTerrain());
    // The width comes from the length of a row and the height from the number of rows.
    EXPECT_EQ(facts.width, 5);
    EXPECT_EQ(facts.height, 3);
    EXPECT_EQ(facts.headquarters, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(facts.cities, (std::array<int, 3>{3, 1, 1}));
    EXPECT_EQ(facts.factories, (std::array<int, 3>{1, 2, 1}));
}

}  // namespace
