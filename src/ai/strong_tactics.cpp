#include "ai/strong_tactics.h"

#include <algorithm>
#include <cstdlib>

#include "ai/strong_board.h"
#include "ai/strong_safety.h"
#include "rules/buildings.h"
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
constexpr int kFactoryBlocked = 10000;
// Enemy blows weigh this much (in 1/100) against blows made now: they may not come. A side
// with the stronger army weighs them less, and so does one that can buy no more units.
constexpr int kRiskPercent = 60;
// Funds that buy back what a turn of fighting costs.
constexpr int kSpareFunds = 20000;
// An army this many times the enemy's (in worth) has only the headquarters left to take.
constexpr long long kOverwhelming = 4;
// Then others keep off the cells within this movement cost of the enemy headquarters for our
// capture units, the nearer the more, so that the way in stays open.
constexpr int kCaptureLane = 7;
constexpr int kLaneBlocked = 1500;
// From this day on the fear of enemy blows fades, to nothing this many days later.
constexpr int kPatientDays = 35;
constexpr int kImpatienceDays = 40;
// How many of the strongest enemy units that can strike a cell are expected to.
constexpr int kExpectedStrikers = 3;
// The guard of the headquarters stays where it can step onto it next turn: further away it is no
// guard, and near it it may still strike what comes.
constexpr long long kGuardAway = 1'000'000;
// How many turns ahead an enemy capture unit calls a guard; further ahead when the enemy's army
// outguns ours, as its strikers clear the way faster than ours can come back.
constexpr int kGuardHorizon = 6;
constexpr int kGuardHorizonBehind = 8;
constexpr long long kGuardOff = 2000;
// Each step of movement cost further from the headquarters than it may be.
constexpr long long kGuardStep = 20'000;
// Destroying an enemy capture unit within two turns of our headquarters is worth this much more
// than the unit: it is struck before it gets there.
constexpr long long kApproachingCapturer = 5000;

bool ownBuilding(const TerrainType& row, int side) { return row.owner == side + 1; }
bool isFactory(const TerrainType& row) { return (row.flags & kFactoryFlag) != 0; }
bool strikes(const UnitType& t, const Unit& u) { return u.ammo != 0 && t.attack > 0; }

// Everything the choice of one frame works with.
struct Planner {
    const StrongBoard& board;
    int side;
    int funds;
    std::vector<uint8_t> acted;             // own units that have acted
    std::vector<long long> captureThreat;    // per enemy unit: the most it can capture next turn
    // Per enemy unit: the unit of ours it threatens most next turn, where that unit stands and
    // the cell it would strike from.
    struct Menace {
        int victim = -1;
        int at = -1;
        int from = -1;
    };
    std::vector<Menace> menace;
    // The unit that guards our headquarters because an enemy capture unit is two turns from it or
    // nearer, and that would hold it through the enemy's next turn; -1 when there is no such
    // danger. From the headquarters, the movement cost to every cell for the guard.
    int guard = -1;
    int guardPost = -1;
    std::vector<int> guardWay;
    int guardRange = 0;  // the movement cost from the headquarters within which it may go
    int riskPercent = kRiskPercent;
    // Our army is so much stronger that the match is ours to finish: capture units make for the
    // enemy headquarters and the others keep its approaches free.
    bool overwhelming = false;
    // Then, while no enemy unit holds the enemy headquarters: per cell, the movement cost for our
    // capture units to it (empty otherwise, when our units must come near to strike the holder).
    std::vector<int> captureWay;
    int ownFactories = 0;
    int enemyFactories = 0;
    int cheapestPurchase = 0;
    std::vector<Reach> reach;               // per own unit that has not acted
    // The safety of our headquarters, and what it costs us as our units stand now.
    const HeadquartersWatch* watch = nullptr;
    long long headquartersLoss = 0;
    struct Gain {
        int unit, to, enemy, enemyHp;
        long long gain;
    };
    mutable std::vector<Gain> gains;  // safety gains worked out this frame, for moves alike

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
        for (int i = 0; i < n && i < kExpectedStrikers; ++i) {
            const Unit& e = board.enemyUnit(order[i].unit);
            const CombatForecast f =
                forecastBattle(e, board.mapCell(order[i].from), me, ground, board.unitTypes, board.terrainTypes);
            const int loss = std::min(f.defenderLoss, me.hp);
            const int answer = std::min(f.attackerLoss, e.hp);
            total += unitWorth(mine, me.hp) - unitWorth(mine, me.hp - loss);
            total -= unitWorth(board.typeOf(e), e.hp) - unitWorth(board.typeOf(e), e.hp - answer);
            total -= groundChange(ground, f.defenderCell);
            if (f.defenderCell.terrain != ground.terrain) break;
            ground = f.defenderCell;
            me.hp -= loss;
            if (me.hp <= 0) {
                total += unitWorth(mine, mine.maxHp) / 2;
                break;
            }
        }
        return total;
    }

    // What a change of a cell's row or durability means to us: the headquarters' durability is
    // the match (each point dearer the fewer are left; wrecked, it is won or lost), a building's
    // income is money for a while; ours counts against us, the enemy's for us.
    long long groundChange(const MapCell& before, const MapCell& after) const {
        const TerrainType& row = board.terrainTypes[static_cast<size_t>(before.terrain)];
        const int sign = row.owner == side + 1 ? -1 : row.owner == board.enemy + 1 ? 1 : 0;
        if (sign == 0) return 0;
        const bool headquarters = before.terrain == kHeadquartersRow[0] || before.terrain == kHeadquartersRow[1];
        if (!headquarters) {
            const int lost = buildingIncome(row, before) -
                             buildingIncome(board.terrainTypes[static_cast<size_t>(after.terrain)], after);
            return sign * static_cast<long long>(lost) * kIncomeRounds / 2;
        }
        if (after.terrain != before.terrain) {
            if (sign < 0) return -kLoseMatch;
            return board.enemyHeadquarters.size() <= 1 ? kWin : kGuardHeadquarters;
        }
        long long worth = 0;
        for (int d = std::max(after.durability, 0) + 1; d <= before.durability; ++d)
            worth += 300 + 200000 / (static_cast<long long>(d) * d);
        return sign * worth;
    }

    long long risk(const Unit& me, int cell, int excluded) const {
        return exposure(me, cell, excluded) * riskPercent / 100;
    }

    // One of our capture units is within two turns of the cell.
    bool captureNear(int cell) const {
        const Cell at = board.cellXY(cell);
        for (const Unit& u : own()) {
            const UnitType& t = board.typeOf(u);
            if (capturesBuildings(t) && manhattan(at, {u.x, u.y}) <= 2 * t.move + 1) return true;
        }
        return false;
    }

    // A factory more is worth most to a side that has few.
    static long long factoryWorth(int held) { return kFactoryWorth + 4 * kFactoryWorth / std::max(held, 1); }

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
        if (isFactory(row)) worth += factoryWorth(ownFactories);
        return std::max(worth, 1LL);
    }

    // What the enemy taking one of our buildings (or a neutral one) would cost us.
    long long lossIfTaken(int cell) const {
        const TerrainType& row = board.rowOf(cell);
        if (board.mapCell(cell).terrain == kHeadquartersRow[side]) return kGuardHeadquarters;
        long long worth = static_cast<long long>(buildingIncome(row, board.mapCell(cell))) * kIncomeRounds;
        if (row.owner == side + 1) worth *= 2;
        if (isFactory(row)) worth += row.owner == side + 1 ? factoryWorth(ownFactories - 1) : factoryWorth(enemyFactories);
        return worth;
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
        const MapCell before = ground;
        repairCell(ground, board.terrainTypes, money);
        // Undoing the damage is worth what the damage cost.
        return groundChange(ground, before) > 0 ? 0 : -groundChange(ground, before);
    }

    // What the enemy unit at the given hit points can do to us next turn: its best exchange
    // against the unit of ours it threatens most, in funds (0 when it can do no harm).
    long long menaceAt(int enemyIndex, int hp) const {
        const Menace& m = menace[static_cast<size_t>(enemyIndex)];
        if (m.victim < 0 || hp <= 0) return 0;
        Unit e = enemies()[static_cast<size_t>(enemyIndex)];
        e.hp = hp;
        const Unit& victim = own()[static_cast<size_t>(m.victim)];
        const CombatForecast f = forecastBattle(e, board.mapCell(m.from), victim, board.mapCell(m.at), board.unitTypes,
                                                board.terrainTypes);
        const UnitType& theirs = board.typeOf(e);
        const UnitType& mine = board.typeOf(victim);
        const long long harm = unitWorth(mine, victim.hp) - unitWorth(mine, victim.hp - std::min(f.defenderLoss, victim.hp)) -
                               (unitWorth(theirs, e.hp) - unitWorth(theirs, e.hp - std::min(f.attackerLoss, e.hp)));
        return std::max(harm, 0LL);
    }

    // The attack of the unit from cell on the enemy unit: what it destroys and what the enemy can
    // no longer do next turn (or capture, when it dies), against what the answer costs now and
    // what the unit then risks where it stands.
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
        score += (menaceAt(enemyIndex, e.hp) - menaceAt(enemyIndex, e.hp - dealt)) * riskPercent / 100;
        const bool kills = dealt >= e.hp;
        if (kills) {
            score += 500 + captureThreat[static_cast<size_t>(enemyIndex)];
        }
        const long long safety = safetyGain(index, cell, enemyIndex, e.hp - dealt, taken >= me.hp);
        if (!kills && counted && dealt > 0 && followersFor(index, enemyIndex) > 0) {
            // A weakened unit answers weakly: another of ours can finish it this turn, and what
            // its end does for our headquarters is half done.
            score += unitWorth(theirs, e.hp - dealt) / 2;
            score += std::max(safetyGain(index, cell, enemyIndex, 0, taken >= me.hp) - safety, 0LL) / 2;
        }
        score += groundChange(under, f.defenderCell) + groundChange(from, f.attackerCell);
        score += safety - guardCost(index, cell);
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

    // The enemy units next to the cell, in list order, then -1s.
    std::array<int, 4> enemiesNextTo(int cell) const {
        std::array<int, 4> found{-1, -1, -1, -1};
        int n = 0;
        const Cell at = board.cellXY(cell);
        const Cell around[4] = {{at[0], at[1] - 1}, {at[0] - 1, at[1]}, {at[0] + 1, at[1]}, {at[0], at[1] + 1}};
        for (const Cell& c : around) {
            if (!board.onMap(c[0], c[1])) continue;
            const int who = board.occupant[static_cast<size_t>(board.cellOf(c[0], c[1]))];
            if (who < 0 || who / kUnitLimit != board.enemy) continue;
            // Kept in list order as they come.
            int k = n++;
            for (; k > 0 && found[static_cast<size_t>(k - 1)] > who % kUnitLimit; --k)
                found[static_cast<size_t>(k)] = found[static_cast<size_t>(k - 1)];
            found[static_cast<size_t>(k)] = who % kUnitLimit;
        }
        return found;
    }

    // What the guard gives up by standing on cell: it can step back onto the headquarters next turn
    // only from near it.
    long long guardCost(int index, int cell) const {
        if (index != guard || cell == guardPost) return 0;
        const int way = guardWay[static_cast<size_t>(cell)];
        if (way <= guardRange) return kGuardOff;
        // Out of time already, it still comes as near as it can.
        return kGuardAway + static_cast<long long>(std::min(way, kFar) - guardRange) * kGuardStep;
    }

    // What moving our unit to cell (and leaving the enemy unit with enemyHp hit points, or
    // losing ours when dies) does to the safety of our headquarters, in funds. Only moves to or
    // from the cells the watch keeps an eye on and blows on the enemy units it watches count; a
    // unit that leaves for elsewhere counts as gone.
    long long safetyGain(int index, int cell, int enemyIndex = -1, int enemyHp = 0, bool dies = false) const {
        if (!watch->active()) return 0;
        const Unit& u = own()[static_cast<size_t>(index)];
        const bool cellMatters = watch->watchesCell(board.cellOf(u.x, u.y)) || watch->watchesCell(cell);
        const bool enemyMatters = enemyIndex >= 0 && watch->watchesEnemy(enemyIndex);
        if (!cellMatters && !enemyMatters) return 0;
        PositionChange change;
        if (cellMatters) {
            change.unit = index;
            change.to = dies || !watch->watchesCell(cell) ? -1 : cell;
            if (change.to == board.cellOf(u.x, u.y)) change.unit = -1, change.to = -1;
        }
        if (enemyMatters) {
            change.enemy = enemyIndex;
            change.enemyHp = std::max(enemyHp, 0);
        }
        for (const Gain& g : gains)
            if (g.unit == change.unit && g.to == change.to && g.enemy == change.enemy && g.enemyHp == change.enemyHp)
                return g.gain;
        const long long gain = headquartersLoss - watch->loss(change);
        gains.push_back(Gain{change.unit, change.to, change.enemy, change.enemyHp, gain});
        return gain;
    }

    // The best strike of the unit standing on cell, score and enemy index (-1 when none is worth it).
    std::pair<long long, int> bestStrikeFrom(int index, int cell) const {
        const Unit& me = own()[static_cast<size_t>(index)];
        std::pair<long long, int> best{0, -1};
        if (!strikes(board.typeOf(me), me)) return best;
        for (int e : enemiesNextTo(cell)) {
            if (e < 0) break;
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
            const long long safety = p.safetyGain(i, cell) - p.guardCost(i, cell);
            if (capturesBuildings(t) && capturableBy(row, p.side))
                consider(i, cell, StrongCapture, {-1, -1}, p.captureWorth(cell) + safety - p.risk(u, cell, -1));
            if (buildsAndRepairs(t) && !capturesBuildings(t)) {
                const long long work = p.workWorth(cell);
                if (work > 0) consider(i, cell, StrongWork, {-1, -1}, work + safety - p.risk(u, cell, -1));
            }
            // Standing on our building keeps an enemy capture unit off it next turn; on the
            // headquarters and around it, the watch weighs what standing there does.
            const bool headquarters = b.mapCell(cell).terrain == kHeadquartersRow[p.side];
            // A unit bought on a factory keeps it as well, and lets it produce.
            const bool bought = isFactory(row) && p.funds >= p.cheapestPurchase;
            if (b.enemyCaptureReach[static_cast<size_t>(cell)] && ownBuilding(row, p.side) && !headquarters && !bought) {
                consider(i, cell, StrongWait, {-1, -1},
                         p.lossIfTaken(cell) / 2 + safety - (isFactory(row) ? kFactoryWorth : 0) - p.risk(u, cell, -1));
            } else if (safety > 0) {
                consider(i, cell, StrongWait, {-1, -1},
                         safety - (isFactory(row) ? kFactoryBlocked : 0) - p.risk(u, cell, -1));
            }
            if (!strikes(t, u)) continue;
            for (int e : p.enemiesNextTo(cell)) {
                if (e < 0) break;
                const Unit& enemy = p.enemies()[static_cast<size_t>(e)];
                consider(i, cell, StrongAttack, {enemy.x, enemy.y}, p.attackScore(i, cell, e));
            }
        }
    }
    return best;
}

// Where the unit is wanted: for combat units the enemy's capture units coming near our
// headquarters first, then the enemy units it can hurt, then the enemy headquarters; for capture
// units the buildings no other capture unit of ours is nearer to, and the enemy headquarters; for
// builders their work; for a unit badly hurt or short of fuel, our own buildings.
std::vector<Goal> goalsFor(const Planner& p, int index, const std::vector<int>& homeDistance) {
    const StrongBoard& b = p.board;
    const Unit& u = p.own()[static_cast<size_t>(index)];
    const UnitType& t = b.typeOf(u);
    std::vector<Goal> goals;
    const int cells = b.width * b.height;
    if (index == p.guard) {
        for (int c : b.ownHeadquarters) goals.push_back(Goal{c, 0});
        return goals;
    }
    // A capture unit takes a building whatever its hit points: when our army is overwhelming,
    // it has better things to do than wait for a free building to be repaired on.
    const bool hurt = u.hp * 10 <= t.maxHp * 4 && !(capturesBuildings(t) && p.overwhelming);
    // Factories are for buying and the headquarters draws fire: cities first.
    std::vector<Goal> home;
    for (int c = 0; c < cells; ++c) {
        const TerrainType& row = b.rowOf(c);
        if (!ownBuilding(row, p.side) || !b.freeFor(c, u)) continue;
        const bool city = !isFactory(row) && b.mapCell(c).terrain != kHeadquartersRow[p.side];
        home.push_back(Goal{c, city ? 0 : 3});
    }
    // Short of fuel: home while the fuel still gets it there, with two turns to spare.
    const int toHome = homeDistance[static_cast<size_t>(b.cellOf(u.x, u.y))];
    const bool thirsty = toHome < kFar && u.fuel < toHome + 2 * t.move;
    if ((hurt || thirsty) && !home.empty()) return home;
    if (capturesBuildings(t) && p.overwhelming) {
        for (int c : b.enemyHeadquarters) goals.push_back(Goal{c, 0});
        if (!goals.empty()) return goals;
    }
    if (capturesBuildings(t)) {
        // Capture units and buildings are paired off, nearest pairs first, so that each heads
        // for a building of its own; the enemy headquarters is everyone's.
        std::vector<int> buildings;
        std::vector<int> capturers;
        for (int c = 0; c < cells; ++c)
            if (capturableBy(b.rowOf(c), p.side)) buildings.push_back(c);
        for (int j = 0; j < static_cast<int>(p.own().size()); ++j)
            if (capturesBuildings(b.typeOf(p.own()[static_cast<size_t>(j)]))) capturers.push_back(j);
        struct Pair {
            int distance, unit, building;
        };
        std::vector<Pair> pairs;
        for (int j : capturers)
            for (int c : buildings)
                pairs.push_back(Pair{manhattan({p.own()[static_cast<size_t>(j)].x, p.own()[static_cast<size_t>(j)].y},
                                               b.cellXY(c)),
                                     j, c});
        std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
            return x.distance != y.distance ? x.distance < y.distance
                                            : (x.unit != y.unit ? x.unit < y.unit : x.building < y.building);
        });
        std::vector<uint8_t> unitTaken(p.own().size(), 0);
        std::vector<uint8_t> buildingTaken(static_cast<size_t>(cells), 0);
        for (const Pair& pair : pairs) {
            if (unitTaken[static_cast<size_t>(pair.unit)] || buildingTaken[static_cast<size_t>(pair.building)]) continue;
            unitTaken[static_cast<size_t>(pair.unit)] = 1;
            buildingTaken[static_cast<size_t>(pair.building)] = 1;
            if (pair.unit == index) goals.push_back(Goal{pair.building, 0});
        }
        const bool paired = !goals.empty();
        for (int c : buildings)
            if (!paired || b.mapCell(c).terrain == kHeadquartersRow[b.enemy]) goals.push_back(Goal{c, 0});
        if (!goals.empty()) return goals;
    }
    if (buildsAndRepairs(t) && !capturesBuildings(t)) {
        for (int c = 0; c < cells; ++c)
            if (p.workWorth(c) > 0) goals.push_back(Goal{c, 0});
        if (goals.empty())
            for (int c : b.ownHeadquarters) goals.push_back(Goal{c, 0});
        return goals;
    }
    const MapCell& here = b.mapCell(b.cellOf(u.x, u.y));
    for (const Unit& e : p.enemies()) {
        const int cell = b.cellOf(e.x, e.y);
        // A unit holding the enemy headquarters is struck even when it takes no harm: the blows
        // wreck the headquarters under it.
        if (b.mapCell(cell).terrain == kHeadquartersRow[b.enemy]) {
            goals.push_back(Goal{cell, 0});
            continue;
        }
        if (forecastBattle(u, here, e, b.mapCell(cell), b.unitTypes, b.terrainTypes).defenderLoss <= 0) continue;
        // What comes at our headquarters is met first.
        const UnitType& theirs = b.typeOf(e);
        bool nearHome = false;
        for (int h : b.ownHeadquarters) nearHome = nearHome || manhattan(b.cellXY(h), {e.x, e.y}) <= 2 * theirs.move + 1;
        goals.push_back(Goal{cell, nearHome ? 0 : 4});
    }
    // Enemy factories that none of our capture units is coming to take: a unit standing on one
    // stops it buying there. Then the ground around the enemy headquarters, to make way at home
    // and cover the capture units going in.
    for (int c = 0; c < cells; ++c) {
        const TerrainType& row = b.rowOf(c);
        if (isFactory(row) && row.owner == b.enemy + 1 && !p.captureNear(c)) goals.push_back(Goal{c, 8});
        for (int h : b.enemyHeadquarters) {
            const int d = manhattan(b.cellXY(h), b.cellXY(c));
            if (d == 2 || d == 3) goals.push_back(Goal{c, 14});
        }
    }
    return goals;
}

// How far every cell is for one unit from our nearest building (where it can fill up) and from
// where it is wanted.
struct Distances {
    std::vector<int> home;
    std::vector<int> goal;
};

Distances distancesFor(const Planner& p, int index) {
    const StrongBoard& b = p.board;
    const UnitType& t = b.typeOf(p.own()[static_cast<size_t>(index)]);
    std::vector<int> homes;
    for (int c = 0; c < b.width * b.height; ++c)
        if (ownBuilding(b.rowOf(c), p.side)) homes.push_back(c);
    Distances d;
    d.home = distanceToGoals(b, t.moveType, homes);
    d.goal = distanceToGoals(b, t.moveType, goalsFor(p, index, d.home));
    return d;
}

// The cell of reach the unit moves to when it has nothing better to do, and what it does there.
// Staying on the cell vacate costs it that much more: another unit of ours wants it.
StrongChoice bestMove(const Planner& p, int index, const Distances& distances, const Reach& reach, int vacate = -1,
                      long long vacatePenalty = 0) {
    const StrongBoard& b = p.board;
    const Unit& u = p.own()[static_cast<size_t>(index)];
    const UnitType& t = b.typeOf(u);
    const std::vector<int>& homeDistance = distances.home;
    const std::vector<int>& distance = distances.goal;
    StrongChoice best;
    for (size_t k = 0; k < reach.cells.size(); ++k) {
        const int cell = reach.cells[k];
        const TerrainType& row = b.rowOf(cell);
        long long score = -static_cast<long long>(std::min(distance[static_cast<size_t>(cell)], 10000)) * kStepWorth;
        if (cell == vacate) score -= vacatePenalty;
        // Never further from home than the fuel left brings it back, with a turn to spare.
        const int back = homeDistance[static_cast<size_t>(cell)];
        if (back > 0 && back < kFar && u.fuel - reach.costs[k] < back + t.move) score -= 20000;
        // Only a capture unit has any business on the enemy headquarters, and the cells around it
        // are its way in; nor should others sit on a building one of ours is coming to take.
        if (!capturesBuildings(t)) {
            if (capturableBy(row, p.side) && cell != b.cellOf(u.x, u.y) && p.captureNear(cell)) score -= 3000;
            for (int h : b.enemyHeadquarters) {
                const int d = manhattan(b.cellXY(h), b.cellXY(cell));
                if (d == 0) score -= kGuardHeadquarters;
                if (d == 1) score -= 2000;
            }
            if (!p.captureWay.empty()) {
                const int way = p.captureWay[static_cast<size_t>(cell)];
                if (way < kCaptureLane) score -= static_cast<long long>(kCaptureLane - way) * kLaneBlocked;
            }
        } else {
            // Next to an enemy headquarters that a unit holds, a capture unit can only wait, and
            // it takes the place of a unit that could strike the holder.
            for (int h : b.enemyHeadquarters)
                if (b.occupant[static_cast<size_t>(h)] >= 0 && manhattan(b.cellXY(h), b.cellXY(cell)) == 1) score -= 3000;
        }
        score += row.defence;  // cover breaks ties; under threat the risk weighs it
        if (ownBuilding(row, p.side)) {
            // Standing here at the start of our next turn repairs the unit.
            score += (unitWorth(t, t.maxHp) - unitWorth(t, u.hp)) / 2;
            if (isFactory(row)) score -= kFactoryBlocked;
        }
        int action = StrongWait;
        Cell target{-1, -1};
        if (capturesBuildings(t) && capturableBy(row, p.side)) {
            action = StrongCapture;
            score += p.captureWorth(cell);
        } else if (buildsAndRepairs(t) && !capturesBuildings(t) && p.workWorth(cell) > 0) {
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
                score += p.safetyGain(index, cell) - p.guardCost(index, cell) - p.risk(u, cell, -1);
            }
        } else {
            score += p.safetyGain(index, cell) - p.guardCost(index, cell) - p.risk(u, cell, -1);
        }
        if (best.unit < 0 || score > best.score) best = choice(b, index, cell, action, target, score);
    }
    if (best.unit < 0) best = choice(b, index, b.cellOf(u.x, u.y), StrongWait, {-1, -1}, 0);
    return best;
}

// The move of the unit when no action is worth more than nothing. A unit hemmed in by ours that
// have yet to move asks the one standing where it would rather be to step aside first: masses of
// our own units must never wall in a capture unit or a unit that has to leave the front.
StrongChoice moveOrMakeWay(const Planner& p, int index) {
    const StrongBoard& b = p.board;
    const Distances distances = distancesFor(p, index);
    const StrongChoice move = bestMove(p, index, distances, p.reach[static_cast<size_t>(index)]);
    const Unit& u = p.own()[static_cast<size_t>(index)];
    const int here = b.cellOf(u.x, u.y);
    if (b.cellOf(move.destination[0], move.destination[1]) != here) return move;
    const StrongChoice wish = bestMove(p, index, distances, reachOf(b, p.side, u, true));
    const int wished = b.cellOf(wish.destination[0], wish.destination[1]);
    const int who = b.occupant[static_cast<size_t>(wished)];
    if (wished == here || wish.score <= move.score || who < 0 || who / kUnitLimit != p.side ||
        p.acted[static_cast<size_t>(who % kUnitLimit)])
        return move;
    const int blocker = who % kUnitLimit;
    const StrongChoice aside = bestMove(p, blocker, distancesFor(p, blocker), p.reach[static_cast<size_t>(blocker)], wished,
                                        wish.score - move.score);
    return b.cellOf(aside.destination[0], aside.destination[1]) != wished ? aside : move;
}

// A guard too weak to hold the headquarters through the enemy's next turn steps off it for a
// unit of ours that would hold it and can get onto it this turn. One move at a time never makes
// this swap: either move alone leaves the headquarters worse off. The strongest relief is called;
// it takes the cell in a later choice, where standing there outweighs all else.
StrongChoice relieveWeakGuard(const Planner& p) {
    const StrongBoard& b = p.board;
    if (p.headquartersLoss <= 0) return StrongChoice{};
    for (int h : b.ownHeadquarters) {
        const int who = b.occupant[static_cast<size_t>(h)];
        if (who < 0 || who / kUnitLimit != p.side) continue;
        const int weak = who % kUnitLimit;
        if (p.acted[static_cast<size_t>(weak)] || p.watch->holds(h, weak)) continue;
        int relief = -1;
        long long strongest = 0;
        for (int i = 0; i < static_cast<int>(p.own().size()); ++i) {
            if (i == weak || p.acted[static_cast<size_t>(i)]) continue;
            const Unit& u = p.own()[static_cast<size_t>(i)];
            const UnitType& t = b.typeOf(u);
            if (t.move <= 0 || manhattan(b.cellXY(h), {u.x, u.y}) > t.move) continue;
            const long long strength = static_cast<long long>(t.defence) * u.hp;
            if (relief >= 0 && strength <= strongest) continue;
            const Reach r = reachOf(b, p.side, u, true);
            if (std::find(r.cells.begin(), r.cells.end(), h) == r.cells.end() || !p.watch->holds(h, i)) continue;
            relief = i;
            strongest = strength;
        }
        if (relief < 0) continue;
        const StrongChoice aside =
            bestMove(p, weak, distancesFor(p, weak), p.reach[static_cast<size_t>(weak)], h, kWin);
        if (b.cellOf(aside.destination[0], aside.destination[1]) != h) return aside;
    }
    return StrongChoice{};
}

}  // namespace

StrongChoice chooseStrongAction(const GameMap& map, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                                const UnitLists& units, int side, int funds, int day, int riskScale) {
    const StrongBoard board(map, terrainTypes, unitTypes, units, side);
    Planner p{board, side, funds, {}, {}, {}, -1, -1, {}, 0, kRiskPercent, false, {}, 0, 0, 0, {}, nullptr, 0, {}};
    long long armies[2] = {0, 0};
    for (int s = 0; s < 2; ++s)
        for (const Unit& u : units[static_cast<size_t>(s)])
            if (board.typeOf(u).attack > 0) armies[s == side ? 0 : 1] += unitWorth(board.typeOf(u), u.hp);
    p.riskPercent = static_cast<int>(std::clamp(kRiskPercent * armies[1] / std::max(armies[0], 1LL), kRiskPercent / 4LL,
                                                kRiskPercent * 2LL));
    if (static_cast<int>(units[static_cast<size_t>(side)].size()) >= kUnitLimit - 8) p.riskPercent /= 2;
    // With the list all but full and money to spare, a lost unit is bought again at once: only
    // the exchange itself counts.
    if (static_cast<int>(units[static_cast<size_t>(side)].size()) >= kUnitLimit - 8 && funds >= kSpareFunds) p.riskPercent = 0;
    // A long match is a war of attrition that neither side wins by waiting: the fear of enemy
    // blows fades day by day, and the fronts meet.
    if (day > kPatientDays) p.riskPercent = p.riskPercent * std::max(0, kImpatienceDays - (day - kPatientDays)) / kImpatienceDays;
    p.riskPercent = static_cast<int>(static_cast<long long>(p.riskPercent) * std::max(riskScale, 0) / 100);
    p.overwhelming = armies[0] >= armies[1] * kOverwhelming;
    if (p.overwhelming) {
        int moveType = 0;
        for (const UnitType& t : unitTypes) if (capturesBuildings(t)) { moveType = t.moveType; break; }
        bool held = false;
        for (int h : board.enemyHeadquarters) held = held || board.occupant[static_cast<size_t>(h)] >= 0;
        if (!held) p.captureWay = distanceToGoals(board, moveType, board.enemyHeadquarters);
    }
    p.cheapestPurchase = kFar;
    for (const UnitType& t : unitTypes) p.cheapestPurchase = std::min(p.cheapestPurchase, t.price);
    for (int c = 0; c < board.width * board.height; ++c) {
        const TerrainType& row = board.rowOf(c);
        if (!isFactory(row)) continue;
        if (row.owner == side + 1) ++p.ownFactories;
        if (row.owner == board.enemy + 1) ++p.enemyFactories;
    }
    const auto& own = units[static_cast<size_t>(side)];
    const auto& enemies = units[static_cast<size_t>(1 - side)];
    int first = -1;
    p.acted.resize(own.size());
    p.reach.resize(own.size());
    for (int i = 0; i < static_cast<int>(own.size()); ++i) {
        p.acted[static_cast<size_t>(i)] = own[static_cast<size_t>(i)].acted ? 1 : 0;
        if (own[static_cast<size_t>(i)].acted) continue;
        if (first < 0) first = i;
        const Unit& u = own[static_cast<size_t>(i)];
        Reach& r = p.reach[static_cast<size_t>(i)];
        r = reachOf(board, side, u);
        // The enemy headquarters is left free for our capture units.
        if (!capturesBuildings(board.typeOf(u))) {
            for (size_t k = 0; k < r.cells.size(); ++k) {
                const int cell = r.cells[k];
                if (board.mapCell(cell).terrain != kHeadquartersRow[board.enemy] || cell == board.cellOf(u.x, u.y)) continue;
                r.cells.erase(r.cells.begin() + static_cast<std::ptrdiff_t>(k));
                r.costs.erase(r.costs.begin() + static_cast<std::ptrdiff_t>(k));
                --k;
            }
        }
    }
    if (first < 0) return StrongChoice{};
    // What each enemy capture unit could take next turn: killing it saves that. What it means to
    // our headquarters the watch weighs; one that comes near it is struck first.
    const HeadquartersWatch watch(board);
    p.watch = &watch;
    p.headquartersLoss = watch.loss();
    p.captureThreat.assign(enemies.size(), 0);
    for (int e = 0; e < static_cast<int>(enemies.size()); ++e) {
        const Unit& u = enemies[static_cast<size_t>(e)];
        if (!capturesBuildings(board.typeOf(u))) continue;
        long long& threat = p.captureThreat[static_cast<size_t>(e)];
        for (int c : board.enemyReach[static_cast<size_t>(e)]) {
            const TerrainType& row = board.rowOf(c);
            if (row.owner == -1 || row.owner == board.enemy + 1 || board.mapCell(c).terrain == kHeadquartersRow[side])
                continue;
            threat = std::max(threat, p.lossIfTaken(c));
        }
        if (watch.approaches(e)) threat += kApproachingCapturer;
    }

    // An enemy capture unit a few turns from our headquarters calls a guard to it, one that gets
    // there first: the unit of ours standing there if it would hold it through the enemy's next
    // turn, else the one that gets there soonest, one that would hold it before one that would not,
    // else the strongest.
    const int enemyTurns = watch.enemyTurns();
    // The choice is made among all our units, so that it stays the same through the turn: once
    // the guard has acted, nobody else is called.
    for (int h : board.ownHeadquarters) {
        if (enemyTurns > (armies[1] > armies[0] ? kGuardHorizonBehind : kGuardHorizon)) break;
        const int who = board.occupant[static_cast<size_t>(h)];
        if (who >= 0 && who / kUnitLimit == side && watch.holds(h, who % kUnitLimit)) {
            p.guard = who % kUnitLimit;
        } else {
            long long best = 0;
            for (int i = 0; i < static_cast<int>(own.size()); ++i) {
                const Unit& u = own[static_cast<size_t>(i)];
                const UnitType& t = board.typeOf(u);
                if (t.move <= 0) continue;
                const int turns = (manhattan(board.cellXY(h), {u.x, u.y}) + t.move - 1) / t.move;
                const long long strength = static_cast<long long>(t.defence) * u.hp;
                const long long key = -static_cast<long long>(turns) * 1'000'000 + (watch.holds(h, i) ? 500'000 : 0) + strength;
                if (p.guard < 0 || key > best) {
                    best = key;
                    p.guard = i;
                }
            }
        }
        if (p.guard < 0) continue;
        if (p.acted[static_cast<size_t>(p.guard)]) {
            p.guard = -1;
            break;
        }
        const UnitType& t = board.typeOf(own[static_cast<size_t>(p.guard)]);
        p.guardPost = h;
        p.guardWay = distanceToGoals(board, t.moveType, std::vector<int>{h});
        // Two turns away, it had better stand there already: the way in may be shut by then.
        p.guardRange = enemyTurns <= 2 ? 0 : (enemyTurns - 1) * t.move;
        break;
    }
    // Whom each enemy unit threatens most, as our units stand now.
    p.menace.assign(enemies.size(), Planner::Menace{});
    std::vector<long long> worst(enemies.size(), 0);
    for (int i = 0; i < static_cast<int>(own.size()); ++i) {
        const Unit& m = own[static_cast<size_t>(i)];
        const int cell = board.cellOf(m.x, m.y);
        const StrongThreat* slots = &board.threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
        for (int k = 0; k < board.threatCount[static_cast<size_t>(cell)]; ++k) {
            Planner::Menace& candidate = p.menace[static_cast<size_t>(slots[k].unit)];
            const Planner::Menace kept = candidate;
            candidate = Planner::Menace{i, cell, slots[k].from};
            const long long harm = p.menaceAt(slots[k].unit, enemies[static_cast<size_t>(slots[k].unit)].hp);
            if (kept.victim >= 0 && harm <= worst[static_cast<size_t>(slots[k].unit)]) {
                candidate = kept;
                continue;
            }
            worst[static_cast<size_t>(slots[k].unit)] = harm;
        }
    }
    const StrongChoice relief = relieveWeakGuard(p);
    if (relief.unit >= 0) return relief;
    const StrongChoice action = bestAction(p);
    return action.unit >= 0 ? action : moveOrMakeWay(p, first);
}
