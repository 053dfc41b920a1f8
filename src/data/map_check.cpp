/*
 * Finds what keeps a grid from being played. checkMap first sorts every headquarters and factory
 * cell by owner, using buildingOf from the editor code. It then reports missing or extra
 * headquarters for each side and sides without a factory. With one headquarters a side, it also
 * reports when no ground movement type joins the two, and it reports factories with no enterable
 * neighbour. Reachability is a flood over side-by-side cells that passable allows for one movement
 * type, tried for each ground type in turn. unplayableMessage joins the list into one text, a line
 * per problem, with no cap.
 */
#include "data/map_check.h"
#include "platform/catalog.h"

#include "data/map_edit.h"

namespace {

// Indexed by side, 0 or 1; a terrain owner is side + 1, with 0 neutral, which is why
// headquarters[owner - 1] and factories[side + 1] below line up with these names.
const char* const kSideName[2] = {trLater("赤軍"), trLater("青軍")};
// The movement types that go over the ground (the third one flies): a building only they can
// use must be reachable by one of them.
constexpr int kGroundMoveTypes[] = {0, 1};

// Column first, then row, for the problem texts.
std::string at(Cell c) {
    std::string text = "(";
    text += std::to_string(c[0]);
    text += ", ";
    text += std::to_string(c[1]);
    return text + ")";
}

// A row outside the table counts as impassable, so a bad grid value blocks the way instead of
// being read out of range; otherwise the terrain's cost for this movement type must be below
// kImpassable.
bool passable(const TerrainTable& terrainTypes, int row, int moveType) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size()) &&
           terrainTypes[static_cast<size_t>(row)].moveCost[static_cast<size_t>(moveType)] < kImpassable;
}

// Whether a unit of the movement type can walk from one cell to the other, over any number of
// turns: cells joined side by side that it can enter.
bool joined(const Grid& grid, const TerrainTable& terrainTypes, Cell from, Cell to, int moveType) {
    // Width comes from the first row, so the grid is taken as rectangular; seen is indexed y *
    // width + x.
    const int height = static_cast<int>(grid.size());
    const int width = static_cast<int>(grid[0].size());
    std::vector<char> seen(static_cast<size_t>(width * height), 0);
    std::vector<Cell> open{from};
    // Cells are marked when pushed, not when popped, so each enters open at most once; the start
    // cell itself is never tested for passability.
    seen[static_cast<size_t>(from[1] * width + from[0])] = 1;
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        if (c == to) return true;
        const Cell around[4] = {{c[0], c[1] - 1}, {c[0] - 1, c[1]}, {c[0] + 1, c[1]}, {c[0], c[1] + 1}};
        for (const Cell& n : around) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
            char& mark = seen[static_cast<size_t>(n[1] * width + n[0])];
            if (mark || !passable(terrainTypes, grid[static_cast<size_t>(n[1])][static_cast<size_t>(n[0])], moveType))
                continue;
            mark = 1;
            open.push_back(n);
        }
    }
    return false;
}

bool groundJoined(const Grid& grid, const TerrainTable& terrainTypes, Cell from, Cell to) {
    for (int moveType : kGroundMoveTypes)
        if (joined(grid, terrainTypes, from, to, moveType)) return true;
    return false;
}

// A unit bought here could step off onto a neighbour: some ground movement type enters one.
bool canLeave(const Grid& grid, const TerrainTable& terrainTypes, Cell c) {
    const int height = static_cast<int>(grid.size());
    const int width = static_cast<int>(grid[0].size());
    const Cell around[4] = {{c[0], c[1] - 1}, {c[0] - 1, c[1]}, {c[0] + 1, c[1]}, {c[0], c[1] + 1}};
    for (const Cell& n : around) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
        for (int moveType : kGroundMoveTypes)
            if (passable(terrainTypes, grid[static_cast<size_t>(n[1])][static_cast<size_t>(n[0])], moveType))
                return true;
    }
    return false;
}

}  // namespace

std::vector<MapProblem> checkMap(const Grid& grid, const TerrainTable& terrainTypes) {
    std::vector<MapProblem> problems;
    // An empty grid gets one whole-map problem and nothing more, since everything after this
    // indexes grid[0].
    if (grid.empty() || grid[0].empty()) {
        problems.push_back({{-1, -1}, tr("マップが空です")});
        return problems;
    }
    std::vector<Cell> headquarters[2];
    std::vector<Cell> factories[3];
    for (int y = 0; y < static_cast<int>(grid.size()); ++y)
        for (int x = 0; x < static_cast<int>(grid[static_cast<size_t>(y)].size()); ++x) {
            const int row = grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const Building kind = buildingOf(terrainTypes, row);
            // Owner is read only for buildings. Neutral headquarters (owner 0) are left out, while
            // factories of every owner are kept, so neutral ones are checked for a way out too.
            const int owner = kind == Building::None ? -1 : terrainTypes[static_cast<size_t>(row)].owner;
            if (kind == Building::Headquarters && owner >= 1) headquarters[owner - 1].push_back({x, y});
            if (kind == Building::Factory && owner >= 0) factories[owner].push_back({x, y});
        }

    for (int side = 0; side < 2; ++side) {
        const std::vector<Cell>& own = headquarters[side];
        if (own.empty()) problems.push_back({{-1, -1}, trFormat("%sの司令部がありません", tr(kSideName[side]).c_str())});
        // The second and later ones, each where it stands, so each can be found and taken away.
        for (size_t i = 1; i < own.size(); ++i)
            problems.push_back({own[i], trFormat("%sの司令部が2つ以上あります: %s", tr(kSideName[side]).c_str(), at(own[i]).c_str())});
    }
    for (int side = 0; side < 2; ++side)
        if (factories[side + 1].empty())
            problems.push_back({{-1, -1}, trFormat("%sの工場がありません: 部隊を生産できません", tr(kSideName[side]).c_str())});
    // The path test needs exactly one headquarters a side, or there is no single pair to join; the
    // problem is pinned on side 0's headquarters.
    if (headquarters[0].size() == 1 && headquarters[1].size() == 1 &&
        !groundJoined(grid, terrainTypes, headquarters[1][0], headquarters[0][0]))
        problems.push_back({headquarters[0][0], tr("地上部隊が両軍の司令部の間を行き来できません")});
    const char* const ownerName[3] = {trLater("中立"), kSideName[0], kSideName[1]};
    for (int owner = 0; owner < 3; ++owner)
        for (const Cell& c : factories[owner])
            if (!canLeave(grid, terrainTypes, c))
                problems.push_back({c, trFormat("%sの工場%sが囲まれて部隊が出られません", tr(ownerName[owner]).c_str(), at(c).c_str())});
    return problems;
}

std::string unplayableMessage(const std::vector<MapProblem>& problems) {
    std::string text = tr("このマップでは遊べません:");
    for (const MapProblem& p : problems) text += tr("\n・") + p.text;
    return text;
}
