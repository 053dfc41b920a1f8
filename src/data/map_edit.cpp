/*
 * Edits a grid of terrain row numbers in place and returns each action as an EditStep: the cells
 * it really changed, with their values before and after. paintCell and fillArea write through
 * setCell. With a symmetry, they also write each mirror cell, using mirroredRow to swap a
 * building's side. recordStep keeps the steps on a bounded done stack. undoStep and redoStep move
 * a step between done and undone while writing its before or after values back.
 */
#include "data/map_edit.h"

#include <utility>

namespace {

bool inside(const Grid& grid, Cell c) {
    return c[1] >= 0 && c[1] < static_cast<int>(grid.size()) && c[0] >= 0 &&
           c[0] < static_cast<int>(grid[static_cast<size_t>(c[1])].size());
}

int& at(Grid& grid, Cell c) { return grid[static_cast<size_t>(c[1])][static_cast<size_t>(c[0])]; }

// Equal values are skipped, so painting a cell that already holds row gives an empty step, which
// recordStep ignores.
void setCell(Grid& grid, Cell c, int row, EditStep& step) {
    int& here = at(grid, c);
    if (here == row) return;
    step.push_back(CellChange{c, here, row});
    here = row;
}

bool validRow(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size());
}

int gridWidth(const Grid& grid) { return grid.empty() ? 0 : static_cast<int>(grid[0].size()); }

}  // namespace

Grid plainMap(int width, int height) {
    return Grid(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), 0));
}

Cell mirrorCell(Cell c, Symmetry symmetry, int width, int height) {
    switch (symmetry) {
        // Example with width 5 and height 4: Point sends (1, 0) to (3, 3), LeftRight sends it to
        // (3, 0), and TopBottom to (1, 3).
        case Symmetry::Point: return {width - 1 - c[0], height - 1 - c[1]};
        case Symmetry::LeftRight: return {width - 1 - c[0], c[1]};
        case Symmetry::TopBottom: return {c[0], height - 1 - c[1]};
        case Symmetry::Off: break;
    }
    return c;
}

int mirroredRow(const TerrainTable& terrainTypes, int row) {
    if (!validRow(terrainTypes, row)) return row;
    const int owner = terrainTypes[static_cast<size_t>(row)].owner;
    if (owner != 1 && owner != 2) return row;
    // Side 0's row r pairs with row r + 1 only when the table gives that row to side 1; for
    // example, row 7 of owner 1 becomes row 8 when row 8's owner is 2.
    const int other = owner == 1 ? row + 1 : row - 1;
    if (!validRow(terrainTypes, other) || terrainTypes[static_cast<size_t>(other)].owner != 3 - owner) return row;
    return other;
}

Building buildingOf(const TerrainTable& terrainTypes, int row) {
    if (!validRow(terrainTypes, row)) return Building::None;
    const TerrainType& t = terrainTypes[static_cast<size_t>(row)];
    if (t.owner < 0) return Building::None;
    // Headquarters rows sit at kHeadquartersGroupRow plus their owner: row 7 with owner 1 gives 7
    // - 1 = 6. Testing this before the flag settles a row that would match both.
    if (row - t.owner == kHeadquartersGroupRow) return Building::Headquarters;
    if (t.flags & kFactoryFlag) return Building::Factory;
    if (t.income == 1) return Building::City;
    return Building::None;
}

EditStep paintCell(Grid& grid, const TerrainTable& terrainTypes, Cell cell, int row, Symmetry symmetry) {
    EditStep step;
    if (!inside(grid, cell)) return step;
    setCell(grid, cell, row, step);
    const Cell mirror = mirrorCell(cell, symmetry, gridWidth(grid), static_cast<int>(grid.size()));
    // A cell on the mirror's axis is its own mirror and is painted once, with row, not the
    // mirrored row.
    if (mirror != cell && inside(grid, mirror)) setCell(grid, mirror, mirroredRow(terrainTypes, row), step);
    return step;
}

EditStep fillArea(Grid& grid, const TerrainTable& terrainTypes, Cell cell, int row, Symmetry symmetry) {
    EditStep step;
    if (!inside(grid, cell)) return step;
    const int width = gridWidth(grid);
    const int height = static_cast<int>(grid.size());
    // The whole area is gathered from the unchanged grid: every side-by-side cell holding old,
    // found breadth first with area itself as the queue.
    const int old = at(grid, cell);
    // The area as it was, before anything in it changes.
    std::vector<Cell> area{cell};
    std::vector<char> seen(static_cast<size_t>(width * height), 0);
    seen[static_cast<size_t>(cell[1] * width + cell[0])] = 1;
    for (size_t next = 0; next < area.size(); ++next) {
        const Cell c = area[next];
        const Cell around[4] = {{c[0], c[1] - 1}, {c[0] - 1, c[1]}, {c[0] + 1, c[1]}, {c[0], c[1] + 1}};
        for (const Cell& n : around) {
            if (!inside(grid, n) || at(grid, n) != old) continue;
            char& mark = seen[static_cast<size_t>(n[1] * width + n[0])];
            if (mark) continue;
            mark = 1;
            area.push_back(n);
        }
    }
    // Mirror cells are written after the whole area, so where the area reaches its own mirror
    // image, the mirrored row is what stays.
    for (const Cell& c : area) setCell(grid, c, row, step);
    if (symmetry != Symmetry::Off) {
        const int mirrored = mirroredRow(terrainTypes, row);
        for (const Cell& c : area) {
            const Cell m = mirrorCell(c, symmetry, width, height);
            if (m != c && inside(grid, m)) setCell(grid, m, mirrored, step);
        }
    }
    return step;
}

void recordStep(EditHistory& history, EditStep step, bool continuing) {
    // An empty step leaves both stacks alone, so a click that changed nothing keeps redo
    // available.
    if (step.empty()) return;
    history.undone.clear();
    if (continuing && !history.done.empty()) {
        EditStep& last = history.done.back();
        // A continued step is merged into the last one and adds no entry, so it never pushes an
        // old step past kMostUndoSteps.
        last.insert(last.end(), step.begin(), step.end());
        return;
    }
    history.done.push_back(std::move(step));
    if (history.done.size() > kMostUndoSteps) history.done.erase(history.done.begin());
}

bool undoStep(EditHistory& history, Grid& grid) {
    if (history.done.empty()) return false;
    EditStep step = std::move(history.done.back());
    history.done.pop_back();
    // Backwards, so a cell written twice in one step ends at the value it held before the first
    // write.
    for (auto change = step.rbegin(); change != step.rend(); ++change)
        if (inside(grid, change->cell)) at(grid, change->cell) = change->before;
    history.undone.push_back(std::move(step));
    return true;
}

bool redoStep(EditHistory& history, Grid& grid) {
    if (history.undone.empty()) return false;
    EditStep step = std::move(history.undone.back());
    history.undone.pop_back();
    for (const CellChange& change : step)
        if (inside(grid, change.cell)) at(grid, change.cell) = change.after;
    history.done.push_back(std::move(step));
    return true;
}

MapFacts mapFacts(const Grid& grid, const TerrainTable& terrainTypes) {
    MapFacts facts;
    facts.width = gridWidth(grid);
    facts.height = static_cast<int>(grid.size());
    for (const std::vector<int>& row : grid)
        for (int terrain : row) {
            const Building kind = buildingOf(terrainTypes, terrain);
            if (kind == Building::None) continue;
            const size_t owner = static_cast<size_t>(terrainTypes[static_cast<size_t>(terrain)].owner);
            if (owner > 2) continue;
            if (kind == Building::Headquarters) ++facts.headquarters[owner];
            if (kind == Building::City) ++facts.cities[owner];
            if (kind == Building::Factory) ++facts.factories[owner];
        }
    return facts;
}
