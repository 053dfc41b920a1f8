// A* route search for one unit over the square grid, four directions. Units take the route
// this produces, so its choice between equally good routes is part of the game: among nodes of
// equal estimate the one that entered the open list first is expanded first, neighbours are
// tried left, up, down, right, and a node improved in place keeps its place.
//
// Goal kinds of search():
//   0 cost to reach; 99 when the target holds any unit       (other sides' units block)
//   1 1 when reachable within the movement points, else 0   (other sides' units block)
//   2 route to a free cell, 0 / -1                          (other sides' units block)
//   3 cost to reach                                          (other sides' units block)
//   4 route to a cell that may be occupied, 0 / -1           (other sides' units block)
//   5 cost to reach ignoring units
//   6 route ignoring units, 0 / -1
// Cost kinds answer 99 on failure. Impassable cells (step cost 99) on the way are not refused,
// only expensive; an impassable target fails at once.
#pragma once

#include <cstdint>
#include <vector>

#include "data/records.h"

struct PathNode {
    int parentX, parentY, x, y, cost;
};

struct PathSearch {
    PathSearch(int startX, int startY, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
               const GameMap& map, const UnitLists& units, int unitType, int side);

    // Kinds 2, 4 and 6 append the route (target first, start last) on success; nothing is
    // appended on failure. A target or start off the map fails; so does an unknown kind (-1).
    int search(int goalKind, Route& route, int targetX, int targetY);
    // mode -1: kind 2, 0: kind 4, 1: kind 6; a failed search gives the start cell alone and any
    // other mode an empty route.
    Route pathTo(int mode, int targetX, int targetY);

    int startX, startY;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
    const GameMap& map;
    const UnitLists& units;
    int unitType;
    int side;

    // Search state, kept between searches so that repeated searches reuse the memory. A cell's
    // entry is valid only when its stamp equals the current search's stamp, which spares clearing
    // the whole map before every search.
    enum : uint8_t { kOpen = 1, kClosed = 2 };
    struct CellState {
        uint32_t stamp = 0;
        uint32_t seq = 0;  // place in the open list: order of entry, kept by in-place updates
        int cost = 0;
        int parent = -1;   // cell index, -1 for the start
        int step = 0;      // cost of entering the cell, read from the map once per search
        uint8_t list = 0;
    };
    // A heap entry; it is stale once its cell has left the open list, re-entered it, or been
    // improved since it was pushed.
    struct OpenEntry {
        uint64_t order;  // estimate in the high half, open-list place in the low half
        int cell;
        int cost;
    };
    // Entries of one estimate mostly arrive in order (new nodes take the next place), so a slot
    // keeps them in a sorted run read from the front, and only the rest, nodes improved in place,
    // in a small heap.
    struct OpenSlot {
        std::vector<OpenEntry> sorted;
        size_t head = 0;
        std::vector<OpenEntry> heap;

        bool empty() const;
        uint64_t lowestOrder() const;  // UINT64_MAX when empty
        void push(const OpenEntry& entry);
        OpenEntry pop();
    };
    // The open list as a priority queue on (estimate, place): a ring of slots by estimate. The
    // estimates of live entries mostly lie within one step cost of each other, so the ring is
    // walked a few slots at a time.
    struct OpenQueue {
        static constexpr int kSlots = 256;
        std::vector<OpenSlot> slots;
        int low = 0;  // no live entry has a lower estimate
        size_t count = 0;

        void reset(int lowest);
        void push(const OpenEntry& entry);
        OpenEntry pop();  // the entry of lowest order; the queue must not be empty
    };
    std::vector<CellState> cells;
    std::vector<uint32_t> blockedStamp;
    OpenQueue open;
    Route scratchRoute;
    uint32_t stamp = 0;
    uint32_t nextSeq = 0;
    int width = 0;
    int height = 0;
};

// The route of unit index of side's list to (targetX, targetY), as PathSearch::pathTo(mode) gives
// it; empty when side and index name no unit.
Route routeForUnit(const UnitLists& units, int side, int index, int mode, int targetX, int targetY,
                   const GameMap& map, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes);
