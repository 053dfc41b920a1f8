#include "ai/rush_player.h"

#include <algorithm>

#include "ai/strong_board.h"
#include "rules/buildings.h"
#include "rules/combat.h"
#include "rules/path_search.h"
#include "rules/purchase.h"

namespace {

// A step of movement cost nearer the enemy headquarters is worth this much of a blow, in funds:
// a rush turns aside for a good blow, not for a scratch.
constexpr long long kStepWorth = 300;
// Striking units keep off the cells around the enemy headquarters unless they strike from there:
// those are the capture units' way in.
constexpr long long kWayInBlocked = 1000;
// More capture units than this it buys only when nothing stronger is affordable.
constexpr int kMostCaptureUnits = 4;

bool strikes(const UnitType& t, const Unit& u) { return u.ammo != 0 && t.attack > 0; }

// The movement cost from every cell to the nearest enemy headquarters cell, per movement type.
struct RushMap {
    explicit RushMap(const StrongBoard& board) {
        for (int m = 0; m < 3; ++m) toHeadquarters[m] = distanceToGoals(board, m, board.enemyHeadquarters);
    }
    std::vector<int> toHeadquarters[3];
    int distance(const UnitType& t, int cell) const {
        return toHeadquarters[std::clamp(t.moveType, 0, 2)][static_cast<size_t>(cell)];
    }
};

bool nextToEnemyHeadquarters(const StrongBoard& b, int cell) {
    for (int h : b.enemyHeadquarters)
        if (manhattan(b.cellXY(h), b.cellXY(cell)) == 1) return true;
    return false;
}

bool isEnemyHeadquarters(const StrongBoard& b, int cell) {
    return std::find(b.enemyHeadquarters.begin(), b.enemyHeadquarters.end(), cell) != b.enemyHeadquarters.end();
}

// The best blow of the unit standing on cell: the enemy index and the exchange in funds (what it
// takes from the enemy less what the answer takes from it); -1 when no blow takes a hit point.
std::pair<int, long long> bestBlowFrom(const StrongBoard& b, const Unit& me, int cell) {
    std::pair<int, long long> best{-1, 0};
    const UnitType& mine = b.typeOf(me);
    if (!strikes(mine, me)) return best;
    const Cell at = b.cellXY(cell);
    const Cell around[4] = {{at[0], at[1] - 1}, {at[0] - 1, at[1]}, {at[0] + 1, at[1]}, {at[0], at[1] + 1}};
    for (const Cell& n : around) {
        if (!b.onMap(n[0], n[1])) continue;
        const int who = b.occupant[static_cast<size_t>(b.cellOf(n[0], n[1]))];
        if (who < 0 || who / kUnitLimit != b.enemy) continue;
        const Unit& e = b.enemyUnit(who % kUnitLimit);
        const UnitType& theirs = b.typeOf(e);
        const CombatForecast f = forecastBattle(me, b.mapCell(cell), e, b.mapCell(b.cellOf(e.x, e.y)), b.unitTypes,
                                                b.terrainTypes);
        if (f.defenderLoss <= 0) continue;
        const long long worth = unitWorth(theirs, e.hp) - unitWorth(theirs, e.hp - std::min(f.defenderLoss, e.hp)) -
                                (unitWorth(mine, me.hp) - unitWorth(mine, me.hp - std::min(f.attackerLoss, me.hp)));
        if (best.first < 0 || worth > best.second) best = {who % kUnitLimit, worth};
    }
    return best;
}

Command moveCommand(const Position& p, const StrongBoard& b, int unit, int cell) {
    const Cell to = b.cellXY(cell);
    Command c;
    c.kind = CommandKind::Move;
    c.side = p.sideToMove;
    c.unit = unit;
    c.route = routeForUnit(p.units, p.sideToMove, unit, -1, to[0], to[1], p.map, p.unitTypes, p.terrainTypes);
    return c;
}

// The blow on the unit holding an enemy headquarters cell, from the covered cell next to it.
std::optional<Command> strikeTheHolder(const Position& p, const StrongBoard& b, int unit, const Reach& reach) {
    const Unit& me = b.units[static_cast<size_t>(b.side)][static_cast<size_t>(unit)];
    if (!strikes(b.typeOf(me), me)) return std::nullopt;
    int bestCell = -1;
    Cell target{-1, -1};
    for (int h : b.enemyHeadquarters) {
        const int who = b.occupant[static_cast<size_t>(h)];
        if (who < 0 || who / kUnitLimit != b.enemy) continue;
        const Unit& holder = b.enemyUnit(who % kUnitLimit);
        for (int cell : reach.cells) {
            if (manhattan(b.cellXY(cell), b.cellXY(h)) != 1) continue;
            // Even a blow that takes no hit point wears the headquarters down.
            if (bestCell >= 0 && b.rowOf(cell).defence <= b.rowOf(bestCell).defence) continue;
            bestCell = cell;
            target = {holder.x, holder.y};
        }
    }
    if (bestCell < 0) return std::nullopt;
    Command c = moveCommand(p, b, unit, bestCell);
    c.action = UnitAction::Attack;
    c.target = target;
    return c;
}

// A capture unit onto a free enemy headquarters cell: the match is won.
std::optional<Command> takeTheHeadquarters(const Position& p, const StrongBoard& b, int unit, const Reach& reach) {
    const Unit& me = b.units[static_cast<size_t>(b.side)][static_cast<size_t>(unit)];
    if (!capturesBuildings(b.typeOf(me))) return std::nullopt;
    for (int cell : reach.cells) {
        if (!isEnemyHeadquarters(b, cell)) continue;
        Command c = moveCommand(p, b, unit, cell);
        c.action = UnitAction::Capture;
        return c;
    }
    return std::nullopt;
}

// Any other move: as near the enemy headquarters as it gets, turning aside for a good blow (or,
// for a capture unit, a building on its way).
Command onwards(const Position& p, const StrongBoard& b, const RushMap& rush, int unit, const Reach& reach) {
    const Unit& me = b.units[static_cast<size_t>(b.side)][static_cast<size_t>(unit)];
    const UnitType& t = b.typeOf(me);
    const bool captures = capturesBuildings(t);
    int bestCell = b.cellOf(me.x, me.y);
    long long bestScore = 0;
    bool found = false;
    for (int cell : reach.cells) {
        if (!captures && isEnemyHeadquarters(b, cell)) continue;
        const int distance = std::min(rush.distance(t, cell), 10000);
        long long score = -distance * kStepWorth;
        const auto [enemy, worth] = bestBlowFrom(b, me, cell);
        if (enemy >= 0 && worth > 0) score += worth;
        if (captures && capturableBy(b.rowOf(cell), b.side)) score += kStepWorth;
        if (!captures && nextToEnemyHeadquarters(b, cell) && !(enemy >= 0 && worth > 0)) score -= kWayInBlocked;
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            bestCell = cell;
        }
    }
    Command c = moveCommand(p, b, unit, bestCell);
    const Cell end = c.route.empty() ? Cell{me.x, me.y} : c.route.front();
    if (captures && capturableBy(b.rowOf(b.cellOf(end[0], end[1])), b.side)) {
        c.action = UnitAction::Capture;
        return c;
    }
    const auto [enemy, worth] = bestBlowFrom(b, me, b.cellOf(end[0], end[1]));
    if (enemy >= 0 && worth > 0) {
        const Unit& e = b.enemyUnit(enemy);
        c.action = UnitAction::Attack;
        c.target = {e.x, e.y};
    }
    return c;
}

}  // namespace

std::optional<Command> planRushMove(const Position& p) {
    const StrongBoard b(p.map, p.terrainTypes, p.unitTypes, p.units, p.sideToMove);
    const auto& own = p.units[static_cast<size_t>(p.sideToMove)];
    std::vector<Reach> reach;
    const int first = unitsToMove(b, p.sideToMove, own, reach);
    if (first < 0) return std::nullopt;
    // The holder of the headquarters is struck first, so that a capture unit can follow.
    for (int i = 0; i < static_cast<int>(own.size()); ++i)
        if (!own[static_cast<size_t>(i)].acted)
            if (auto strike = strikeTheHolder(p, b, i, reach[static_cast<size_t>(i)])) return strike;
    for (int i = 0; i < static_cast<int>(own.size()); ++i)
        if (!own[static_cast<size_t>(i)].acted)
            if (auto capture = takeTheHeadquarters(p, b, i, reach[static_cast<size_t>(i)])) return capture;
    return onwards(p, b, RushMap(b), first, reach[static_cast<size_t>(first)]);
}

PurchasePlan planRushProduction(const Position& position) {
    const int side = position.sideToMove;
    const UnitTypeTable& unitTypes = position.unitTypes;
    UnitLists units = position.units;
    int funds = position.funds;
    const StrongBoard b(position.map, position.terrainTypes, unitTypes, units, side);
    const RushMap rush(b);
    auto& own = units[static_cast<size_t>(side)];
    int captureUnits = 0;
    int attackers = 0;
    for (const Unit& u : own) {
        if (capturesBuildings(b.typeOf(u))) ++captureUnits;
        else if (b.typeOf(u).attack > 0) ++attackers;
    }
    // The capture type: the fastest, then the cheapest. The attackers: the strongest first, then
    // the dearest.
    int captureType = -1;
    std::vector<int> strongest;
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        if (capturesBuildings(t)) {
            const UnitType* c = captureType < 0 ? nullptr : &unitTypes[static_cast<size_t>(captureType)];
            if (!c || t.move > c->move || (t.move == c->move && t.price < c->price)) captureType = i;
        } else if (t.role == kRoleCombat && t.attack > 0) {
            strongest.push_back(i);
        }
    }
    std::stable_sort(strongest.begin(), strongest.end(), [&](int a, int c) {
        const UnitType& x = unitTypes[static_cast<size_t>(a)];
        const UnitType& y = unitTypes[static_cast<size_t>(c)];
        return x.attack != y.attack ? x.attack > y.attack : x.price > y.price;
    });

    PurchasePlan plan;
    for (int cell = 0; cell < b.width * b.height; ++cell) {
        const TerrainType& row = b.rowOf(cell);
        if (!(row.flags & kFactoryFlag) || row.owner != side + 1) continue;
        const Cell at = b.cellXY(cell);
        plan.cursor = at;
        if (b.occupant[static_cast<size_t>(cell)] >= 0) continue;
        if (static_cast<int>(own.size()) + 1 >= kUnitLimit) break;
        auto affordable = [&](int type) {
            if (type < 0) return false;
            const UnitType& t = unitTypes[static_cast<size_t>(type)];
            return t.price <= funds && rush.distance(t, cell) < kFar;
        };
        int type = -1;
        // One capture unit at least once there is an attacker to clear its way.
        if (captureUnits == 0 && attackers > 0 && affordable(captureType)) type = captureType;
        for (size_t k = 0; k < strongest.size() && type < 0; ++k)
            if (affordable(strongest[k])) type = strongest[k];
        if (type < 0 && captureUnits < kMostCaptureUnits && affordable(captureType)) type = captureType;
        if (type < 0) continue;
        if (type == captureType) ++captureUnits;
        else ++attackers;
        funds -= buyOnCopy(units, unitTypes, side, type, at, plan.purchases);
    }
    return plan;
}
