// The route search written the slow, literal way: open and closed are plain arrays scanned front
// to back, nodes are erased and appended exactly as the rules say. The game's PathSearch must
// make the same choices; tests and benchmarks compare the two.
#pragma once

#include <cstdlib>
#include <vector>

#include "rules/path_search.h"
#include "data/records.h"

// One object serves one start cell, unit type and side. Each search call clears closed and open,
// and resets routeWouldHang and reopened. The four tables are held by reference, so they must
// outlive the object.
struct ReferencePathSearch {
    std::vector<PathNode> closed;
    std::vector<PathNode> open;
    int startX, startY;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
    const GameMap& map;
    const UnitLists& units;
    int side;
    int unitType;
    // Set when building a route meets a parent that is not in closed: the literal scan would go
    // round for ever, so it gives up and reports it here. That needs a closed node to be re-opened,
    // which only zero step costs allow.
    bool routeWouldHang = false;
    // Closed nodes moved back to open in the last search.
    int reopened = 0;

    ReferencePathSearch(int startX, int startY, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                        const GameMap& map, const UnitLists& units, int unitType, int side)
        : startX(startX), startY(startY), unitTypes(unitTypes), terrainTypes(terrainTypes), map(map),
          units(units), side(side), unitType(unitType) {}

    // The price of entering (x,y) comes from the terrain row for the unit type's movement type. A
    // value of 99 marks the cell impassable for the target checks in search.
    int stepCost(int x, int y) const {
        return terrainTypes[map[y][x].terrain].moveCost[unitTypes[unitType].moveType];
    }
    int width() const { return static_cast<int>(map[0].size()); }
    int height() const { return static_cast<int>(map.size()); }

    // Units of every side count here, checked by a linear scan. Goal kinds 0 and 2 use this to
    // refuse an occupied target before searching.
    bool anyUnitAt(int x, int y) const {
        for (const auto& list : units)
            for (const Unit& u : list)
                if (u.x == x && u.y == y) return true;
        return false;
    }
    bool otherSideUnitAt(int x, int y) const {
        for (int s = 0; s < static_cast<int>(units.size()); ++s)
            if (s != side)
                for (const Unit& u : units[s])
                    if (u.x == x && u.y == y) return true;
        return false;
    }

    // Returns the index of the first node on (x,y), or -1 when there is none.
    static int findCell(const std::vector<PathNode>& list, int x, int y) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].x == x && list[i].y == y) return static_cast<int>(i);
        return -1;
    }

    // Checks run in a fixed order: open, then closed, then units. An equal cost never replaces a
    // node, so the first parent found wins ties. A cheaper cost in open is overwritten in place. A
    // cheaper cost in closed appends a new node at the back of open and erases the closed one.
    void relax(const PathNode& p, int nx, int ny, bool unitsBlock) {
        const int newCost = p.cost + stepCost(nx, ny);
        const int inOpen = findCell(open, nx, ny);
        if (inOpen >= 0) {
            if (open[inOpen].cost <= newCost) return;
            open[inOpen].parentX = p.x;
            open[inOpen].parentY = p.y;
            open[inOpen].cost = newCost;
            return;
        }
        const int inClosed = findCell(closed, nx, ny);
        if (inClosed >= 0) {
            if (closed[inClosed].cost <= newCost) return;
            open.push_back({p.x, p.y, nx, ny, newCost});
            closed.erase(closed.begin() + inClosed);
            ++reopened;
            return;
        }
        // Units stop only cells not yet seen. A cell already in open or closed is updated even
        // with another side's unit on it.
        if (unitsBlock && otherSideUnitAt(nx, ny)) return;
        open.push_back({p.x, p.y, nx, ny, newCost});
    }

    // Scans closed in a circle for the node on the current parent cell, continuing after each
    // match. For closed [S,A,B] and target T with parent B: S and A miss, B matches, then A, then
    // S, giving T,B,A,S. The result is appended to route, so it runs target first.
    void buildRoute(const PathNode& target, Route& route) {
        Route built;
        built.push_back({target.x, target.y});
        if (target.x == startX && target.y == startY) {
            route.insert(route.end(), built.begin(), built.end());
            return;
        }
        PathNode current = target;
        size_t i = 0;
        size_t missesInARow = 0;
        while (true) {
            // A full lap without a match means the parent is not in closed. The route is then left
            // untouched.
            if (closed.empty() || missesInARow >= closed.size()) {
                routeWouldHang = true;
                return;
            }
            const PathNode& node = closed[i];
            if (node.x == current.parentX && node.y == current.parentY) {
                built.push_back({node.x, node.y});
                if (node.x == startX && node.y == startY) break;
                current = node;
                missesInARow = 0;
            } else {
                ++missesInARow;
            }
            i = (i + 1) % closed.size();
        }
        route.insert(route.end(), built.begin(), built.end());
    }

    // Results depend on goalKind. Kinds 0, 3 and 5 give the cost, or 99 when unreachable. Kind 1
    // gives 1 if the target is within move points, else 0. Kinds 2, 4 and 6 build the route and
    // give 0, or -1 on failure. Only kinds up to 4 let other sides' units block.
    int search(int goalKind, Route& route, int targetX, int targetY) {
        routeWouldHang = false;
        reopened = 0;
        const int points = unitTypes[unitType].move;
        const bool impassableTarget = stepCost(targetX, targetY) == 99;
        switch (goalKind) {
        case 0:
            if (impassableTarget || anyUnitAt(targetX, targetY)) return 99;
            break;
        case 1: {
            // The straight-line distance is a lower bound. If the unit standing on the start lacks
            // the move points or fuel for it, kind 1 answers 0 without searching.
            const int distance = std::abs(targetX - startX) + std::abs(targetY - startY);
            for (const auto& list : units)
                for (const Unit& u : list) {
                    if (u.x == startX && u.y == startY && (distance > points || distance > u.fuel)) return 0;
                    if (u.x == targetX && u.y == targetY && !(targetX == startX && targetY == startY)) return 0;
                }
            if (impassableTarget) return 0;
            break;
        }
        case 2:
            if (impassableTarget || anyUnitAt(targetX, targetY)) return -1;
            break;
        case 3: case 5:
            if (impassableTarget) return 99;
            break;
        case 4: case 6:
            if (impassableTarget) return -1;
            break;
        default:
            return -1;
        }
        const bool unitsBlock = goalKind <= 4;

        closed.clear();
        open.clear();
        open.push_back({-1, -1, startX, startY, 0});
        while (true) {
            if (open.empty()) {
                if (goalKind == 0 || goalKind == 3 || goalKind == 5) return 99;
                return goalKind == 1 ? 0 : -1;
            }
            // The strict comparison keeps the earliest node on ties. With estimates 5, 4, 4, index
            // 1 is chosen, so the order of appending matters.
            size_t chosen = 0;
            auto estimate = [&](const PathNode& n) {
                return n.cost + std::abs(n.x - targetX) + std::abs(n.y - targetY);
            };
            for (size_t i = 1; i < open.size(); ++i)
                if (estimate(open[i]) < estimate(open[chosen])) chosen = i;
            const PathNode node = open[chosen];
            // Kind 1 answers 0 as soon as the best estimate exceeds the unit's move points,
            // without reaching the target.
            if (goalKind == 1 && estimate(node) > points) return 0;
            if (node.x == targetX && node.y == targetY) {
                switch (goalKind) {
                case 0: case 3: case 5: return node.cost;
                case 1: return node.cost <= points ? 1 : 0;
                default:
                    buildRoute(node, route);
                    return routeWouldHang ? -1 : 0;
                }
            }
            // Only the four orthogonal cells pass the filter. They are visited left, up, down,
            // right, which fixes the order in which nodes join open.
            for (int nx = node.x - 1; nx <= node.x + 1; ++nx)
                for (int ny = node.y - 1; ny <= node.y + 1; ++ny)
                    if (nx >= 0 && ny >= 0 && nx < width() && ny < height() &&
                        std::abs(nx - node.x) + std::abs(ny - node.y) == 1)
                        relax(node, nx, ny, unitsBlock);
            // The expanded node moves to closed only after its neighbours are relaxed. The order
            // of closed is the order buildRoute scans.
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(chosen));
            closed.push_back(node);
        }
    }

    // Modes -1, 0 and 1 map to goal kinds 2, 4 and 6. Any other mode gives an empty route. A
    // failed search gives a route of the start cell alone.
    Route pathTo(int mode, int targetX, int targetY) {
        const int goalKind = mode == -1 ? 2 : mode == 0 ? 4 : mode == 1 ? 6 : -1;
        if (goalKind < 0) return {};
        Route route;
        if (search(goalKind, route, targetX, targetY) != 0) route = {{startX, startY}};
        return route;
    }
};
