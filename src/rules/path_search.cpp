#include "rules/path_search.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Failure answer of each goal kind: the cost kinds say 99, the reachability kind 0, the route
// kinds -1.
int failureOf(int goalKind) {
    switch (goalKind) {
    case 0: case 3: case 5: return kImpassable;
    case 1: return 0;
    default: return -1;
    }
}

// Queue order: lower estimate first, then the node that entered the open list earlier. That is
// exactly the node a front-to-back scan of the open list keeping only strict improvements picks.
// Both go into one unsigned key (the sign bit flipped so that signed estimates keep their order).
uint64_t orderKey(int estimate, uint32_t seq) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(estimate) ^ 0x80000000u) << 32) | seq;
}
int estimateOfKey(uint64_t key) { return static_cast<int>(static_cast<uint32_t>(key >> 32) ^ 0x80000000u); }

struct LaterInSlot {
    bool operator()(const PathSearch::OpenEntry& a, const PathSearch::OpenEntry& b) const { return a.order > b.order; }
};

}  // namespace

bool PathSearch::OpenSlot::empty() const { return head == sorted.size() && heap.empty(); }

uint64_t PathSearch::OpenSlot::lowestOrder() const {
    uint64_t best = UINT64_MAX;
    if (head < sorted.size()) best = sorted[head].order;
    if (!heap.empty()) best = std::min(best, heap.front().order);
    return best;
}

void PathSearch::OpenSlot::push(const OpenEntry& entry) {
    if (head == sorted.size()) {
        sorted.clear();
        head = 0;
    }
    if (sorted.empty() || sorted.back().order <= entry.order) {
        sorted.push_back(entry);
    } else {
        heap.push_back(entry);
        std::push_heap(heap.begin(), heap.end(), LaterInSlot{});
    }
}

PathSearch::OpenEntry PathSearch::OpenSlot::pop() {
    if (head < sorted.size() && (heap.empty() || sorted[head].order < heap.front().order)) return sorted[head++];
    std::pop_heap(heap.begin(), heap.end(), LaterInSlot{});
    const OpenEntry entry = heap.back();
    heap.pop_back();
    return entry;
}

void PathSearch::OpenQueue::reset(int lowest) {
    if (slots.empty()) slots.resize(kSlots);
    for (auto& slot : slots) {
        slot.sorted.clear();
        slot.head = 0;
        slot.heap.clear();
    }
    low = lowest;
    count = 0;
}

void PathSearch::OpenQueue::push(const OpenEntry& entry) {
    const int estimate = estimateOfKey(entry.order);
    slots[static_cast<uint32_t>(estimate) & (kSlots - 1)].push(entry);
    if (estimate < low) low = estimate;
    ++count;
}

PathSearch::OpenEntry PathSearch::OpenQueue::pop() {
    // Walk up from the lowest possible estimate to the first slot whose smallest entry has exactly
    // that estimate; a slot can also hold estimates a whole ring further on, which wait their turn.
    // When a full turn of the ring finds nothing, the live estimates are spread wider than the
    // ring, and the smallest slot head is looked up directly.
    int estimate = low;
    for (int misses = 0;; ++estimate) {
        const OpenSlot& slot = slots[static_cast<uint32_t>(estimate) & (kSlots - 1)];
        if (!slot.empty() && estimateOfKey(slot.lowestOrder()) == estimate) break;
        if (++misses == kSlots) {
            uint64_t best = UINT64_MAX;
            for (const OpenSlot& s : slots) best = std::min(best, s.lowestOrder());
            estimate = estimateOfKey(best);
            break;
        }
    }
    low = estimate;
    --count;
    return slots[static_cast<uint32_t>(estimate) & (kSlots - 1)].pop();
}

PathSearch::PathSearch(int startX, int startY, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                       const GameMap& map, const UnitLists& units, int unitType, int side)
    : startX(startX), startY(startY), unitTypes(unitTypes), terrainTypes(terrainTypes), map(map),
      units(units), unitType(unitType), side(side) {}

int PathSearch::search(int goalKind, Route& route, int targetX, int targetY) {
    if (goalKind < 0 || goalKind > 6) return -1;
    const int failure = failureOf(goalKind);

    width = mapWidth(map);
    height = mapHeight(map);
    for (const auto& row : map)
        if (static_cast<int>(row.size()) < width) return failure;
    auto onMap = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    if (!onMap(targetX, targetY) || !onMap(startX, startY)) return failure;
    if (unitType < 0 || unitType >= static_cast<int>(unitTypes.size())) return failure;
    const UnitType& type = unitTypes[unitType];
    const int moveType = type.moveType;
    if (moveType < 0 || moveType > 2) return failure;

    // The table's own value, for the impassable test; a row missing from the table counts as
    // impassable.
    auto tableCost = [&](int x, int y) {
        const int row = map[y][x].terrain;
        if (row < 0 || row >= static_cast<int>(terrainTypes.size())) return kImpassable;
        return terrainTypes[row].moveCost[moveType];
    };

    const bool targetIsStart = targetX == startX && targetY == startY;
    const int points = type.move;
    if (goalKind == 1) {
        const int distance = std::abs(targetX - startX) + std::abs(targetY - startY);
        for (const auto& list : units) {
            for (const Unit& u : list) {
                if (u.x == startX && u.y == startY && (distance > points || distance > u.fuel)) return 0;
                if (u.x == targetX && u.y == targetY && !targetIsStart) return 0;
            }
        }
    }
    if (tableCost(targetX, targetY) == kImpassable) return failure;
    if (goalKind == 0 || goalKind == 2) {
        for (const auto& list : units)
            for (const Unit& u : list)
                if (u.x == targetX && u.y == targetY) return failure;
    }

    const size_t cellCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (cells.size() < cellCount) {
        cells.assign(cellCount, CellState{});
        blockedStamp.assign(cellCount, 0);
        stamp = 0;
    }
    if (++stamp == 0) {  // the stamp wrapped: old entries could look current
        std::fill(cells.begin(), cells.end(), CellState{});
        std::fill(blockedStamp.begin(), blockedStamp.end(), 0u);
        stamp = 1;
    }

    const bool unitsBlock = goalKind <= 4;
    if (unitsBlock) {
        for (int s = 0; s < static_cast<int>(units.size()); ++s) {
            if (s == side) continue;
            for (const Unit& u : units[s])
                if (onMap(u.x, u.y)) blockedStamp[static_cast<size_t>(u.y) * width + u.x] = stamp;
        }
    }

    // A broken table with negative costs would let costs fall for ever; counting them as free
    // keeps the search finite.
    auto stepCost = [&](int x, int y) { return std::max(0, tableCost(x, y)); };
    auto estimateOf = [&](int x, int y, int cost) { return cost + std::abs(x - targetX) + std::abs(y - targetY); };

    open.reset(estimateOf(startX, startY, 0));
    nextSeq = 0;
    const int startCell = startY * width + startX;
    const int targetCell = targetY * width + targetX;
    cells[startCell] = CellState{stamp, nextSeq++, 0, -1, stepCost(startX, startY), kOpen};
    open.push({orderKey(estimateOf(startX, startY, 0), cells[startCell].seq), startCell, 0});

    auto pushOpen = [&](int cell, int x, int y) {
        const CellState& c = cells[cell];
        open.push({orderKey(estimateOf(x, y, c.cost), c.seq), cell, c.cost});
    };

    auto relax = [&](int nx, int ny, int from, int fromCost) {
        const int cell = ny * width + nx;
        CellState& c = cells[cell];
        if (c.stamp == stamp) {
            const int newCost = fromCost + c.step;
            if (c.cost <= newCost) return;
            c.cost = newCost;
            c.parent = from;
            if (c.list == kClosed) {  // re-opened: it goes to the back of the open list
                c.list = kOpen;
                c.seq = nextSeq++;
            }
            pushOpen(cell, nx, ny);
            return;
        }
        if (unitsBlock && blockedStamp[cell] == stamp) return;
        const int step = stepCost(nx, ny);
        c = CellState{stamp, nextSeq++, fromCost + step, from, step, kOpen};
        pushOpen(cell, nx, ny);
    };

    while (true) {
        // Pop until a current entry turns up; only stale entries left means the open list is empty.
        int chosen = -1;
        int chosenEstimate = 0;
        while (open.count > 0) {
            const OpenEntry e = open.pop();
            const CellState& c = cells[e.cell];
            if (c.list == kOpen && c.seq == static_cast<uint32_t>(e.order) && c.cost == e.cost) {
                chosen = e.cell;
                chosenEstimate = estimateOfKey(e.order);
                break;
            }
        }
        if (chosen < 0) return failure;

        const int chosenCost = cells[chosen].cost;
        if (goalKind == 1 && chosenEstimate > points) return 0;
        if (chosen == targetCell) {
            switch (goalKind) {
            case 0: case 3: case 5: return chosenCost;
            case 1: return chosenCost <= points ? 1 : 0;
            default: break;
            }
            // Follow the parents back to the start. A cell takes a new parent only when its cost
            // strictly falls, and never costs less than its parent did then, so the chain cannot
            // close into a loop; the bound only guards against a broken state. With zero step costs
            // a parent can be back in the open list (a scan of the closed list alone would then
            // never find it); following the parent still gives a connected route.
            scratchRoute.clear();
            int cell = chosen;
            while (true) {
                scratchRoute.push_back({cell % width, cell / width});
                if (cell == startCell) break;
                cell = cells[cell].parent;
                if (cell < 0 || scratchRoute.size() > cellCount) return failure;
            }
            route.insert(route.end(), scratchRoute.begin(), scratchRoute.end());
            return 0;
        }

        const int x = chosen % width;
        const int y = chosen / width;
        if (x > 0) relax(x - 1, y, chosen, chosenCost);
        if (y > 0) relax(x, y - 1, chosen, chosenCost);
        if (y + 1 < height) relax(x, y + 1, chosen, chosenCost);
        if (x + 1 < width) relax(x + 1, y, chosen, chosenCost);
        cells[chosen].list = kClosed;
    }
}

Route PathSearch::pathTo(int mode, int targetX, int targetY) {
    int goalKind;
    switch (mode) {
    case -1: goalKind = 2; break;
    case 0: goalKind = 4; break;
    case 1: goalKind = 6; break;
    default: return {};
    }
    Route route;
    if (search(goalKind, route, targetX, targetY) != 0) route = {{startX, startY}};
    return route;
}

Route routeForUnit(const UnitLists& units, int side, int index, int mode, int targetX, int targetY,
                   const GameMap& map, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    // A selection that names no unit has no start cell to fall back on.
    if (side < 0 || side >= static_cast<int>(units.size())) return {};
    const auto& list = units[static_cast<size_t>(side)];
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    const Unit& unit = list[static_cast<size_t>(index)];
    PathSearch search(unit.x, unit.y, unitTypes, terrainTypes, map, units, unit.type, side);
    return search.pathTo(mode, targetX, targetY);
}
