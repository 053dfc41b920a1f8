#include "ai/production_planning.h"

#include <deque>

#include "rules/purchase.h"

namespace {

// Among the types that pass, the one with the largest value of key; the first wins ties. -1
// when no type passes.
template <typename Pass, typename Key>
int bestType(const UnitTypeTable& unitTypes, Pass pass, Key key) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        if (!pass(t)) continue;
        if (best == -1 || key(t) > key(unitTypes[static_cast<size_t>(best)])) best = i;
    }
    return best;
}

bool hasWorkForBuilders(const GameMap& map, const TerrainTable& terrainTypes, int side) {
    for (const auto& row : map) {
        for (const MapCell& cell : row) {
            const TerrainType& t = terrainTypes[static_cast<size_t>(cell.terrain)];
            if (t.buildTo != -1 || (t.owner == side + 1 && t.durability != cell.durability)) return true;
        }
    }
    return false;
}

bool anyUnitOn(const UnitLists& units, int x, int y) {
    for (const auto& list : units)
        for (const Unit& u : list)
            if (u.x == x && u.y == y) return true;
    return false;
}

}  // namespace

PurchasePlan planProduction(const Position& position) {
    const GameMap& map = position.map;
    const UnitTypeTable& unitTypes = position.unitTypes;
    const TerrainTable& terrainTypes = position.terrainTypes;
    const int side = position.sideToMove;
    // The purchases are made on a copy, so each one sees the units and funds the ones before left.
    UnitLists units = position.units;
    int funds = position.funds;
    PurchasePlan plan;
    auto& own = units[static_cast<size_t>(side)];

    // Units are counted by the lowest bit of their role: capturers, then pure builders.
    int captures = 0, builders = 0;
    for (const Unit& u : own) {
        int role = unitTypes[static_cast<size_t>(u.type)].role;
        if (role & kRoleCaptures)
            ++captures;
        else if (role & kRoleBuilds)
            ++builders;
    }

    std::deque<int> queue;
    if (captures <= kWantedCaptureUnits) {
        int type = bestType(unitTypes, [](const UnitType& t) { return capturesBuildings(t); },
                            [](const UnitType& t) { return t.move; });
        if (type != -1) queue.insert(queue.end(), static_cast<size_t>(kWantedCaptureUnits - captures), type);
    }
    if (builders <= kWantedBuilderUnits && hasWorkForBuilders(map, terrainTypes, side)) {
        int type = bestType(unitTypes, [](const UnitType& t) { return buildsAndRepairs(t); },
                            [](const UnitType& t) { return t.move; });
        if (type != -1) queue.insert(queue.end(), static_cast<size_t>(kWantedBuilderUnits - builders), type);
    }
    const int defaultType = bestType(unitTypes, [](const UnitType& t) { return t.role == kRoleCombat; },
                                     [](const UnitType& t) { return t.attack; });

    for (int y = 0; y < mapHeight(map); ++y) {
        const auto& row = map[static_cast<size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const TerrainType& t = terrainTypes[static_cast<size_t>(row[static_cast<size_t>(x)].terrain)];
            if (!(t.flags & kFactoryFlag) || t.owner != side + 1) continue;
            plan.cursor = {x, y};
            if (anyUnitOn(units, x, y)) continue;
            if (static_cast<int>(own.size()) >= kUnitLimit) break;
            int type = defaultType;
            if (!queue.empty()) {
                type = queue.front();
                queue.pop_front();
            }
            // The tables have no type of the kind wanted here: this part of the plan is skipped,
            // and the factory is passed over like any other.
            if (type == -1) continue;
            const int price = unitTypes[static_cast<size_t>(type)].price;
            // Too poor for this one: the rest of the row waits for another turn.
            if (funds < price) break;
            produceUnit(units, unitTypes, side, type, x, y);
            funds -= price;
            Command buy;
            buy.kind = CommandKind::Buy;
            buy.side = side;
            buy.unitType = type;
            buy.factory = {x, y};
            plan.purchases.push_back(buy);
        }
    }
    return plan;
}
