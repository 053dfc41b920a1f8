#include "ai/strong_tactics.h"

#include <algorithm>
#include <cstdlib>

#include "ai/strong_board.h"
#include "match/unit_commands.h"
#include "rules/combat.h"

namespace {

// Scores, in funds.
constexpr long long kWin = 1'000'000'000LL;
constexpr long long kLoseMatch = 100'000'000LL;
constexpr long long kGuardHeadquarters = 50'000'000LL;
// A round's income counts this many times when a building changes hands.
constexpr int kIncomeRounds = 10;
constexpr int kFactoryWorth = 3000;
// Moving one step of movement cost nearer to where the unit is needed.
constexpr int kStepWorth = 100;
// A unit left on its own factory stops the factory producing.
constexpr int kFactoryBlocked = 4000;
// Enemy blows weigh this much (in 1/100) against blows made now: they may not come.
constexpr int kRiskPercent = 60;
// How many of the strongest enemy units that can strike a cell are expected to.
constexpr int kExpectedStrikers = 3;

int manhattan(Cell a, Cell b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]); }

bool capturable(const TerrainType& row, int side) { return row.owner != -1 && row.owner != side + 1; }
bool ownBuilding(const TerrainType& row, int side) { return row.owner == side + 1; }
bool isFactory(const TerrainType& row) { return (row.flags & kFactoryFlag) != 0; }
bool strikes(const UnitType& t, const Unit& u) { return u.ammo != 0 && t.attack > 0; }

// Everything the choice of one frame works with.
struct Planner {
    const StrongBoard& board;
    int side;
    int funds;
    std::vector<uint8_t> acted;             // own units that have acted
    std::vector<uint8_t> headquartersThreat;  // per enemy unit: it can capture our headquarters next turn
    std::vector<Reach> reach;               // per own unit that has not acted

    const std::vector<Unit>& own() const { return board.units[static_cast<size_t>(side)]; }
    const std::vector<Unit>& enemies() const { return board.units[static_cast<size_t>(board.enemy)]; }

    // The exchanges the unit can expect from the enemy's next turn when it stands on cell with
    // the hit points it has: the strongest enemy strikes come one after the other, each answered
    // while the unit lives. Counted in funds, the enemy's own losses going against it; losing
    // the headquarters under the unit ends the match.
    long long exposure(Unit me, int cell, int excluded) const {
        const int count = board.threatCount[static_cast<size_t>(cell)];
        if (count == 0) return 0;
        const StrongThreat* slots = &board.threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
        MapCell ground = board.mapCell(cell);
        const UnitType& mine = board.typeOf(me);
        // Strongest first: by what each would take from the unit as it is now.
        struct Strike {
            int unit;
            int from;
            int loss;
        };
        Strike order[kMaxThreatsPerCell];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (slots[i].unit == excluded) continue;
            const Unit& e = board.enemyUnit(slots[i].unit);
            const CombatForecast f = forecastBattle(e, board.mapCell(slots[i].from), me, ground, board.unitTypes,
                                                    board.terrainTypes);
            order[n++] = Strike{slots[i].unit, slots[i].from, f.defenderLoss};
        }
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && (order[j].loss > order[j - 1].loss ||
                                      (order[j].loss == order[j - 1].loss && order[j].unit < order[j - 1].unit));
                 --j)
                std::swap(order[j], order[j - 1]);
        long long total = 0;
        const bool headquarters = ground.terrain == kHeadquartersRow[side];
        for (int i = 0; i < n && i < kExpectedStrikers; ++i) {
            const Unit& e = board.enemyUnit(order[i].unit);
            const CombatForecast f =
                forecastBattle(e, board.mapCell(order[i].from), me, ground, board.unitTypes, board.terrainTypes);
            const int loss = std::min(f.defenderLoss, me.hp);
            const int answer = std::min(f.attackerLoss, e.hp);
            total += unitWorth(mine, me.hp) - unitWorth(mine, me.hp - loss);
            total -= unitWorth(board.typeOf(e), e.hp) - unitWorth(board.typeOf(e), e.hp - answer);
            ground = f.defenderCell;
            if (headquarters && ground.terrain != kHeadquartersRow[side]) return total + kLoseMatch;
            me.hp -= loss;
            if (me.hp <= 0) {
                total += unitWorth(mine, mine.maxHp) / 2;
                break;
            }
        }
        return total;
    }

    long long risk(const Unit& me, int cell, int excluded) const {
        return exposure(me, cell, excluded) * kRiskPercent / 100;
    }

    // Taking the building: the enemy headquarters wins; others bring their income for a while
    // (twice when it is taken from the enemy), factories more.
    long long captureWorth(int cell) const {
        const TerrainType& row = board.rowOf(cell);
        if (board.mapCell(cell).terrain == kHeadquartersRow[board.enemy]) {
            // The last enemy headquarters cell wins at once.
            return board.enemyHeadquarters.size() <= 1 ? kWin : kGuardHeadquarters;
        }
        long long worth = static_cast<long long>(buildingIncome(row, board.mapCell(cell))) * kIncomeRounds;
        if (row.owner == board.enemy + 1) worth *= 2;
        if (isFactory(row)) worth += kFactoryWorth;
        return std::max(worth, 1LL);
    }

    // What a builder's work on the cell brings, 0 when there is none it can pay for.
    long long workWorth(int cell) const {
        MapCell ground = board.mapCell(cell);
        const TerrainType& row = board.rowOf(cell);
        int money = funds;
        if (buildOnCell(ground, board.terrainTypes, side, money))
            return static_cast<long long>(buildingIncome(board.terrainTypes[static_cast<size_t>(ground.terrain)], ground)) *
                       kIncomeRounds + 1;
        if (!ownBuilding(row, side) || ground.durability == row.durability || row.durability < 0) return 0;
        const int before = buildingIncome(row, ground);
        repairCell(ground, board.terrainTypes, money);
        const int gained = buildingIncome(row, ground) - before;
        return gained > 0 ? static_cast<long long>(gained) * kIncomeRounds : 0;
    }

    // The attack of the unit from cell on the enemy unit at target.
    long long attackScore(int index, int cell, int enemyIndex, bool counted = true) const {
        Unit me = own()[static_cast<size_t>(index)];
        const Unit& e = enemies()[static_cast<size_t>(enemyIndex)];
        const UnitType& mine = board.typeOf(me);
        const UnitType& theirs = board.typeOf(e);
        const MapCell& from = board.mapCell(cell);
        const int targetCell = board.cellOf(e.x, e.y);
        const MapCell& under = board.mapCell(targetCell);
        const CombatForecast f = forecastBattle(me, from, e, under, board.unitTypes, board.terrainTypes);
        const int dealt = std::min(f.defenderLoss, e.hp);
        const int taken = std::min(f.attackerLoss, me.hp);
        long long score = unitWorth(theirs, e.hp) - unitWorth(theirs, e.hp - dealt);
        score -= unitWorth(mine, me.hp) - unitWorth(mine, me.hp - taken);
        const bool kills = dealt >= e.hp;
        if (kills) {
            score += unitWorth(theirs, e.hp) / 2 + 500;
            if (headquartersThreat[static_cast<size_t>(enemyIndex)]) score += kGuardHeadquarters;
        } else if (counted && dealt > 0 && followersFor(index, enemyIndex) > 0) {
            // A weakened unit answers weakly: another of ours can finish it this turn.
            score += unitWorth(theirs, e.hp - dealt) / 2;
        }
        // The ground: wrecking the enemy headquarters wins; wrecking ours under us loses.
        if (under.terrain == kHeadquartersRow[board.enemy] && f.defenderCell.terrain != under.terrain)
            score += board.enemyHeadquarters.size() <= 1 ? kWin : kGuardHeadquarters;
        if (from.terrain == kHeadquartersRow[side] && f.attackerCell.terrain != from.terrain) score -= kLoseMatch;
        score += static_cast<long long>(buildingIncome(board.rowOf(targetCell), under) -
                                        buildingIncome(board.terrainTypes[static_cast<size_t>(f.defenderCell.terrain)],
                                                       f.defenderCell)) *
                 kIncomeRounds / 2;
        if (taken >= me.hp) return score - unitWorth(mine, mine.maxHp) / 2;
        me.hp -= taken;
        return score - risk(me, cell, kills ? enemyIndex : -1);
    }

    // Own units other than index that have not acted and can strike the enemy unit this turn.
    int followersFor(int index, int enemyIndex) const {
        const Unit& e = enemies()[static_cast<size_t>(enemyIndex)];
        int followers = 0;
        for (int i = 0; i < static_cast<int>(own().size()); ++i) {
            if (i == index || acted[static_cast<size_t>(i)]) continue;
            const Unit& u = own()[static_cast<size_t>(i)];
            if (!strikes(board.typeOf(u), u)) continue;
            for (int c : reach[static_cast<size_t>(i)].cells)
                if (manhattan(board.cellXY(c), {e.x, e.y}) == 1) {
                    ++followers;
                    break;
                }
        }
        return followers;
    }

    // The best strike of the unit standing on cell, score and enemy index (-1 when none is worth it).
    std::pair<long long, int> bestStrikeFrom(int index, int cell) const {
        const Unit& me = own()[static_cast<size_t>(index)];
        std::pair<long long, int> best{0, -1};
        if (!strikes(board.typeOf(me), me)) return best;
        const Cell at = board.cellXY(cell);
        for (int e = 0; e < static_cast<int>(enemies().size()); ++e) {
            const Unit& enemy = enemies()[static_cast<size_t>(e)];
            if (manhattan(at, {enemy.x, enemy.y}) != 1) continue;
            const long long score = attackScore(index, cell, e);
            if (score > best.first) best = {score, e};
        }
        return best;
    }
};

StrongChoice choice(const StrongBoard& b, int unit, int cell, int action, Cell target, long long score) {
    StrongChoice c;
    c.unit = unit;
    c.destination = b.cellXY(cell);
    c.action = action;
    c.target = target;
    c.score = score;
    return c;
}

// The best strike, capture, guard or repair any unit can make this turn, worth more than nothing.
StrongChoice bestAction(const Planner& p) {
    const StrongBoard& b = p.board;
    StrongChoice best;
    auto consider = [&](int unit, int cell, int action, Cell target, long long score) {
        if (score > 0 && (best.unit < 0 || score > best.score)) best = choice(b, unit, cell, action, target, score);
    };
    for (int i = 0; i < static_cast<int>(p.own().size()); ++i) {
        if (p.acted[static_cast<size_t>(i)]) continue;
        const Unit& u = p.own()[static_cast<size_t>(i)];
        const UnitType& t = b.typeOf(u);
        for (int cell : p.reach[static_cast<size_t>(i)].cells) {
            const TerrainType& row = b.rowOf(cell);
            if ((t.role & 1) && capturable(row, p.side))
                consider(i, cell, StrongCapture, {-1, -1}, p.captureWorth(cell) - p.risk(u, cell, -1));
            if ((t.role & 2) && !(t.role & 1)) {
                const long long work = p.workWorth(cell);
                if (work > 0) consider(i, cell, StrongWork, {-1, -1}, work - p.risk(u, cell, -1));
            }
            if (b.enemyCaptureReach[static_cast<size_t>(cell)] && b.mapCell(cell).terrain == kHeadquartersRow[p.side])
                consider(i, cell, StrongWait, {-1, -1}, kGuardHeadquarters / 2 - p.risk(u, cell, -1));
            if (!strikes(t, u)) continue;
            const Cell at = b.cellXY(cell);
            for (int e = 0; e < static_cast<int>(p.enemies().size()); ++e) {
                const Unit& enemy = p.enemies()[static_cast<size_t>(e)];
                if (manhattan(at, {enemy.x, enemy.y}) != 1) continue;
                consider(i, cell, StrongAttack, {enemy.x, enemy.y}, p.attackScore(i, cell, e));
            }
        }
    }
    return best;
}

// Where the unit is wanted: for combat units the enemy's units and headquarters; for capture
// units the buildings no other capture unit of ours is nearer to; for builders their work; for a
// unit badly hurt or short of fuel, our own buildings.
std::vector<int> goalsFor(const Planner& p, int index) {
    const StrongBoard& b = p.board;
    const Unit& u = p.own()[static_cast<size_t>(index)];
    const UnitType& t = b.typeOf(u);
    std::vector<int> goals;
    const int cells = b.width * b.height;
    const bool hurt = u.hp * 10 <= t.maxHp * 4;
    const bool thirsty = u.fuel < 2 * t.move + 4;
    if (hurt || thirsty) {
        for (int c = 0; c < cells; ++c)
            if (ownBuilding(b.rowOf(c), p.side) && b.freeFor(c, u)) goals.push_back(c);
        if (!goals.empty()) return goals;
    }
    if (t.role & 1) {
        const Cell at{u.x, u.y};
        for (int c = 0; c < cells; ++c) {
            if (!capturable(b.rowOf(c), p.side)) continue;
            const Cell building = b.cellXY(c);
            bool claimed = false;
            for (int j = 0; j < static_cast<int>(p.own().size()) && !claimed; ++j) {
                const Unit& v = p.own()[static_cast<size_t>(j)];
                if (j == index || !(b.typeOf(v).role & 1)) continue;
                const int theirs = manhattan({v.x, v.y}, building);
                const int mine = manhattan(at, building);
                claimed = theirs < mine || (theirs == mine && j < index);
            }
            if (!claimed || b.mapCell(c).terrain == kHeadquartersRow[b.enemy]) goals.push_back(c);
        }
        if (!goals.empty()) return goals;
    }
    if ((t.role & 2) && !(t.role & 1)) {
        for (int c = 0; c < cells; ++c)
            if (p.workWorth(c) > 0) goals.push_back(c);
        if (!goals.empty()) return goals;
        return b.ownHeadquarters;
    }
    for (const Unit& e : p.enemies()) goals.push_back(b.cellOf(e.x, e.y));
    for (int c : b.enemyHeadquarters) goals.push_back(c);
    return goals;
}

// The cell the unit moves to when it has nothing better to do, and what it does there.
StrongChoice bestMove(const Planner& p, int index) {
    const StrongBoard& b = p.board;
    const Unit& u = p.own()[static_cast<size_t>(index)];
    const UnitType& t = b.typeOf(u);
    const std::vector<int> distance = distanceToGoals(b, t.moveType, goalsFor(p, index));
    StrongChoice best;
    for (int cell : p.reach[static_cast<size_t>(index)].cells) {
        const TerrainType& row = b.rowOf(cell);
        long long score = -static_cast<long long>(std::min(distance[static_cast<size_t>(cell)], 10000)) * kStepWorth;
        score += row.defence * 10;
        if (ownBuilding(row, p.side)) {
            // Standing here at the start of our next turn repairs the unit.
            score += (unitWorth(t, t.maxHp) - unitWorth(t, u.hp)) / 2;
            if (isFactory(row)) score -= kFactoryBlocked;
        }
        int action = StrongWait;
        Cell target{-1, -1};
        if ((t.role & 1) && capturable(row, p.side)) {
            action = StrongCapture;
            score += p.captureWorth(cell);
        } else if ((t.role & 2) && !(t.role & 1) && p.workWorth(cell) > 0) {
            action = StrongWork;
            score += p.workWorth(cell);
        }
        if (action == StrongWait) {
            const auto [strike, enemyIndex] = p.bestStrikeFrom(index, cell);
            if (enemyIndex >= 0) {
                const Unit& e = p.enemies()[static_cast<size_t>(enemyIndex)];
                score += strike;
                action = StrongAttack;
                target = {e.x, e.y};
            } else {
                score -= p.risk(u, cell, -1);
            }
        } else {
            score -= p.risk(u, cell, -1);
        }
        if (best.unit < 0 || score > best.score) best = choice(b, index, cell, action, target, score);
    }
    if (best.unit < 0) best = choice(b, index, b.cellOf(u.x, u.y), StrongWait, {-1, -1}, 0);
    return best;
}

}  // namespace

StrongChoice chooseStrongAction(const GameMap& map, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                                const UnitLists& units, int side, int funds) {
    const StrongBoard board(map, terrainTypes, unitTypes, units, side);
    Planner p{board, side, funds, {}, {}, {}};
    const auto& own = units[static_cast<size_t>(side)];
    const auto& enemies = units[static_cast<size_t>(1 - side)];
    int first = -1;
    p.acted.resize(own.size());
    p.reach.resize(own.size());
    for (int i = 0; i < static_cast<int>(own.size()); ++i) {
        p.acted[static_cast<size_t>(i)] = own[static_cast<size_t>(i)].acted ? 1 : 0;
        if (own[static_cast<size_t>(i)].acted) continue;
        if (first < 0) first = i;
        p.reach[static_cast<size_t>(i)] = reachOf(board, side, own[static_cast<size_t>(i)]);
    }
    if (first < 0) return StrongChoice{};
    // Enemy capture units that could stand on our headquarters next turn.
    p.headquartersThreat.assign(enemies.size(), 0);
    for (int e = 0; e < static_cast<int>(enemies.size()); ++e) {
        const Unit& u = enemies[static_cast<size_t>(e)];
        if (!(board.typeOf(u).role & 1)) continue;
        const Reach r = enemyReachOf(board, u);
        for (int c : r.cells)
            if (board.mapCell(c).terrain == kHeadquartersRow[side]) p.headquartersThreat[static_cast<size_t>(e)] = 1;
    }

    StrongChoice action = bestAction(p);
    if (action.unit >= 0) return action;
    return bestMove(p, first);
}
