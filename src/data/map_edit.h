// What the map editor does to a grid of terrain rows, with nothing drawn and no file touched:
// painting (with a mirror for fair maps), filling an area, undo and redo, and the facts shown
// beside the map.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "data/records.h"

// A new map is this many cells each way at least and at most (the map list and the match take
// up to kMaxMapSide; a map edited cell by cell stays smaller).
constexpr int kNewMapSmallest = 5;
constexpr int kNewMapLargest = 128;

// A map of plains (row 0), width x height.
Grid plainMap(int width, int height);

// Where a second cell is painted with every cell: nowhere, turned half way round, mirrored
// across the middle column, or across the middle row.
enum class Symmetry { Off, Point, LeftRight, TopBottom };
constexpr int kSymmetryCount = 4;

// The cell that mirrors c; c itself with Off, and for a cell on the mirror's axis.
Cell mirrorCell(Cell c, Symmetry symmetry, int width, int height);
// The row a mirrored cell gets: a building of side 0 becomes the same building of side 1 and
// the other way round (the groups of three rows: neutral, side 0, side 1); any other row stays.
int mirroredRow(const TerrainTable& terrainTypes, int row);

// What kind of building a row is, from the table: headquarters are the group of rows starting
// at kHeadquartersGroupRow (side s owns row kHeadquartersGroupRow + 1 + s, the rows the victory
// test looks for); factories carry the factory flag; cities are the other income buildings.
enum class Building { None, Headquarters, City, Factory };
constexpr int kHeadquartersGroupRow = 6;
Building buildingOf(const TerrainTable& terrainTypes, int row);

struct CellChange {
    Cell cell;
    int before = 0;
    int after = 0;
};
// The cells one action changed, in the order it changed them.
using EditStep = std::vector<CellChange>;

// Paints the cell with row and, with a symmetry, its mirror cell with the mirrored row. Returns
// what changed: nothing for a cell outside the grid or cells that already hold their rows.
EditStep paintCell(Grid& grid, const TerrainTable& terrainTypes, Cell cell, int row, Symmetry symmetry);
// Fills the area of the cell (it and every cell of the same terrain joined to it side by side)
// with row; with a symmetry, the mirror of every filled cell gets the mirrored row too.
EditStep fillArea(Grid& grid, const TerrainTable& terrainTypes, Cell cell, int row, Symmetry symmetry);

// The steps that can be undone (last one last) and those undone that can be done again.
struct EditHistory {
    std::vector<EditStep> done;
    std::vector<EditStep> undone;
};
// The oldest steps are forgotten past this many, so a long session keeps its memory bounded.
constexpr size_t kMostUndoSteps = 200;

// Keeps a step that has been applied: a step of its own, or with continuing part of the last
// one (a stroke painted with Decide held is undone as one). A new step forgets what was undone.
void recordStep(EditHistory& history, EditStep step, bool continuing);
// Takes back the last step / does the last undone step again. False when there is none.
bool undoStep(EditHistory& history, Grid& grid);
bool redoStep(EditHistory& history, Grid& grid);

// By owner: [0] neutral, [1] side 0, [2] side 1.
struct MapFacts {
    int width = 0;
    int height = 0;
    std::array<int, 3> headquarters{};
    std::array<int, 3> cities{};
    std::array<int, 3> factories{};
};
MapFacts mapFacts(const Grid& grid, const TerrainTable& terrainTypes);
