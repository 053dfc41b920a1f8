#include "ai/strong_board.h"

#include <algorithm>

#include "rules/income_service.h"
#include "rules/move_range.h"

StrongBoard::StrongBoard(const GameMap& map, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                         const UnitLists& units, int side)
    : map(map), terrainTypes(terrainTypes), unitTypes(unitTypes), units(units), side(side), enemy(1 - side) {
    width = mapWidth(map);
    height = mapHeight(map);
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    occupant.assign(cells, -1);
    for (int s = 0; s < 2; ++s) {
        const auto& list = units[static_cast<size_t>(s)];
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (onMap(list[i].x, list[i].y)) occupant[static_cast<size_t>(cellOf(list[i].x, list[i].y))] = s * kUnitLimit + i;
    }
    settled[static_cast<size_t>(enemy)] = units[static_cast<size_t>(enemy)];
    for (const Unit& u : units[static_cast<size_t>(side)])
        if (u.acted) settled[static_cast<size_t>(side)].push_back(u);
    for (int c = 0; c < static_cast<int>(cells); ++c) {
        const int terrain = mapCell(c).terrain;
        if (terrain == kHeadquartersRow[side]) ownHeadquarters.push_back(c);
        if (terrain == kHeadquartersRow[enemy]) enemyHeadquarters.push_back(c);
    }

    // Where each enemy unit could strike next turn: every cell next to a cell it can reach, with
    // the reachable neighbour of best cover as the cell it would strike from.
    threatCount.assign(cells, 0);
    threats.assign(cells * kMaxThreatsPerCell, StrongThreat{});
    enemyCaptureReach.assign(cells, 0);
    std::vector<int> lastSeen(cells, -1);
    const auto& enemies = units[static_cast<size_t>(enemy)];
    enemyReach.resize(enemies.size());
    for (int e = 0; e < static_cast<int>(enemies.size()); ++e) {
        const Unit& u = enemies[static_cast<size_t>(e)];
        const UnitType& t = typeOf(u);
        const bool strikes = u.ammo != 0 && t.attack > 0;
        const bool captures = capturesBuildings(t);
        if (!strikes && !captures) continue;
        enemyReach[static_cast<size_t>(e)] = enemyReachOf(*this, u).cells;
        for (int r : enemyReach[static_cast<size_t>(e)]) {
            if (captures) enemyCaptureReach[static_cast<size_t>(r)] = 1;
            if (!strikes) continue;
            const Cell at = cellXY(r);
            const Cell around[4] = {{at[0], at[1] - 1}, {at[0] - 1, at[1]}, {at[0] + 1, at[1]}, {at[0], at[1] + 1}};
            for (const Cell& n : around) {
                if (!onMap(n[0], n[1])) continue;
                const int cell = cellOf(n[0], n[1]);
                StrongThreat* slots = &threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
                uint8_t& count = threatCount[static_cast<size_t>(cell)];
                if (lastSeen[static_cast<size_t>(cell)] == e) {
                    // Seen from another cell already: keep the better cover.
                    StrongThreat& mine = slots[count - 1];
                    if (rowOf(r).defence > rowOf(mine.from).defence) mine.from = r;
                    continue;
                }
                if (count >= kMaxThreatsPerCell) continue;
                lastSeen[static_cast<size_t>(cell)] = e;
                slots[count++] = StrongThreat{e, r};
            }
        }
    }
}

bool StrongBoard::freeFor(int cell, const Unit& mover) const {
    const int who = occupant[static_cast<size_t>(cell)];
    if (who < 0) return true;
    const Cell at = cellXY(cell);
    return at[0] == mover.x && at[1] == mover.y;
}

int unitWorth(const UnitType& type, int hp) {
    if (type.maxHp <= 0) return 0;
    return static_cast<int>(static_cast<long long>(type.price) * std::max(hp, 0) / type.maxHp);
}

int buildingIncome(const TerrainType& row, const MapCell& cell) {
    // A building without durability left pays nothing worth weighing.
    return cell.durability > 0 ? roundIncome(row, cell) : 0;
}

std::vector<int> distanceToGoals(const StrongBoard& board, int moveType, const std::vector<int>& goals) {
    std::vector<Goal> plain;
    plain.reserve(goals.size());
    for (int g : goals) plain.push_back(Goal{g, 0});
    return distanceToGoals(board, moveType, plain);
}

std::vector<int> distanceToGoals(const StrongBoard& board, int moveType, const std::vector<Goal>& goals) {
    const int cells = board.width * board.height;
    const size_t type = static_cast<size_t>(std::clamp(moveType, 0, 2));
    // Entry costs once per cell: 1 to 98, or kImpassable for cells never entered.
    std::vector<int> entry(static_cast<size_t>(cells));
    for (int c = 0; c < cells; ++c) entry[static_cast<size_t>(c)] = std::clamp(board.rowOf(c).moveCost[type], 1, kImpassable);
    std::vector<int> distance(static_cast<size_t>(cells), kFar);
    // Totals grow by less than kImpassable a step, so a ring of that many buckets, one per total,
    // settles the cells in order of cost (Dial's method) without a heap.
    constexpr int kRing = kImpassable + 1;
    std::vector<std::vector<int>> ring(kRing);
    int pending = 0;
    int lowest = kFar;
    for (const Goal& g : goals) {
        if (g.cell < 0 || g.cell >= cells || entry[static_cast<size_t>(g.cell)] >= kImpassable) continue;
        const int start = std::max(g.handicap, 0);
        if (start >= distance[static_cast<size_t>(g.cell)]) continue;
        // Standing on the goal costs only its handicap; getting there from a neighbour pays its entry.
        distance[static_cast<size_t>(g.cell)] = start;
        ring[static_cast<size_t>(start % kRing)].push_back(g.cell);
        ++pending;
        lowest = std::min(lowest, start);
    }
    // Handicaps may spread the starts wider than the ring: the ring is walked from the lowest
    // total on, and a start far ahead waits in its bucket until the walk comes round to it.
    for (int total = lowest; pending > 0; ++total) {
        auto& bucket = ring[static_cast<size_t>(total % kRing)];
        for (size_t i = 0; i < bucket.size();) {
            const int cell = bucket[i];
            if (distance[static_cast<size_t>(cell)] != total) {
                // Improved since it was queued, or queued for a later round of the ring.
                if (distance[static_cast<size_t>(cell)] < total) {
                    bucket[i] = bucket.back();
                    bucket.pop_back();
                    --pending;
                } else {
                    ++i;
                }
                continue;
            }
            bucket[i] = bucket.back();
            bucket.pop_back();
            --pending;
            // A unit on a neighbour reaches this cell by paying this cell's entry cost.
            const int next = total + entry[static_cast<size_t>(cell)];
            const int x = cell % board.width;
            const int y = cell / board.width;
            auto relax = [&](int n) {
                if (entry[static_cast<size_t>(n)] >= kImpassable || next >= distance[static_cast<size_t>(n)]) return;
                distance[static_cast<size_t>(n)] = next;
                ring[static_cast<size_t>(next % kRing)].push_back(n);
                ++pending;
            };
            if (y > 0) relax(cell - board.width);
            if (x > 0) relax(cell - 1);
            if (x + 1 < board.width) relax(cell + 1);
            if (y + 1 < board.height) relax(cell + board.width);
        }
    }
    return distance;
}

namespace {

// The cells within the unit's movement this turn (its fuel permitting) where it may stop.
template <typename Standable>
Reach reachAmong(const StrongBoard& board, const UnitLists& blockers, int side, const Unit& unit, Standable standable) {
    Reach reach;
    const UnitType& t = board.typeOf(unit);
    const int budget = std::min(unit.fuel, t.move);
    MoveRange& range = board.range;
    range.fill(side, t.moveType, blockers, board.map, board.terrainTypes, budget, -1, unit.x, unit.y);
    const int span = std::max(budget, 0);
    for (int y = std::max(0, unit.y - span); y <= std::min(board.height - 1, unit.y + span); ++y) {
        for (int x = std::max(0, unit.x - span); x <= std::min(board.width - 1, unit.x + span); ++x) {
            const int cost = range.costAt(x, y);
            if (cost >= kImpassable || cost > budget) continue;
            const int cell = board.cellOf(x, y);
            if (!standable(cell, board.occupant[static_cast<size_t>(cell)])) continue;
            reach.cells.push_back(cell);
            reach.costs.push_back(cost);
        }
    }
    return reach;
}

}  // namespace

Reach reachOf(const StrongBoard& board, int side, const Unit& unit, bool passOwn) {
    const int own = board.cellOf(unit.x, unit.y);
    return reachAmong(board, board.units, side, unit, [&](int cell, int who) {
        return who < 0 || cell == own || (passOwn && who / kUnitLimit == side);
    });
}

// Cells where our unsettled units stand count as free: they may be gone by then.
Reach enemyReachOf(const StrongBoard& board, const Unit& unit) {
    return reachAmong(board, board.settled, board.enemy, unit, [&](int, int who) {
        return who < 0 || who / kUnitLimit != board.side ||
               !board.units[static_cast<size_t>(board.side)][static_cast<size_t>(who % kUnitLimit)].acted;
    });
}

int unitsToMove(const StrongBoard& board, int side, const std::vector<Unit>& own, std::vector<Reach>& reach) {
    reach.assign(own.size(), Reach{});
    int first = -1;
    for (size_t i = 0; i < own.size(); ++i) {
        if (own[i].acted) continue;
        if (first < 0) first = static_cast<int>(i);
        reach[i] = reachOf(board, side, own[i]);
    }
    return first;
}
