/*
 * Judges, counted in enemy turns, whether the enemy can take one of our headquarters, for the
 * position as it stands or after one PositionChange. The constructor finds the enemy capture units
 * within two turns and, for each headquarters, records its neighbour cells, the capture units that
 * can reach it in one turn, and the enemy strikers that can stand next to it. outlook then works
 * through every threatened headquarters. Our units next to it that survive the strongest blows
 * close those cells, blowsOn strikes the guard greedily, and if it falls, reaches checks each
 * remaining capture unit against our blockers. loss and holds are built on outlook's parts; range_
 * and blockers_ are scratch state reused by every reaches call.
 */
#include "ai/strong_safety.h"

#include <algorithm>

#include "rules/combat.h"

namespace {

// Losing the match weighs more than anything else a move can do; each capture unit that could end
// it counts, and a guard that almost holds is better than none.
constexpr long long kCapturerLoss = 20'000'000;
// Worked example: a guarded headquarters with an overkill of 3 costs 4 points, so 4,000,000. One
// more capture unit (20,000,000) always outweighs every guard difference, since the points never
// exceed 11.
constexpr long long kGuardPointLoss = 1'000'000;
// Points for a headquarters with no guard; a guarded one is capped at one less, so any guard, even
// a falling one, scores better.
constexpr int kNoGuardPoints = 11;
// How many of the strongest enemy units that can strike a unit next to the headquarters are
// expected to.
constexpr int kStrikesOnABlocker = 3;

// Only an ammo count of exactly 0 stops a unit from striking; any other value passes.
bool strikes(const UnitType& t, const Unit& u) { return u.ammo != 0 && t.attack > 0; }

}  // namespace

HeadquartersWatch::HeadquartersWatch(const StrongBoard& board) : board_(board) {
    const size_t cells = static_cast<size_t>(board.width) * static_cast<size_t>(board.height);
    const auto& enemies = board.units[static_cast<size_t>(board.enemy)];
    cellWatched_.assign(cells, 0);
    enemyWatched_.assign(enemies.size(), 0);
    // The watch vectors are sized first, so watchesCell and watchesEnemy can index them even when
    // the watch stays inactive.
    if (board.ownHeadquarters.empty()) return;
    // The movement cost from every cell to our nearest headquarters cell, for the movement types of
    // the enemy's capture units.
    std::vector<int> distance[3];
    // Each distance map is filled lazily, at most once per movement type 0 to 2; capture units
    // with any other movement type are skipped.
    for (int e = 0; e < static_cast<int>(enemies.size()); ++e) {
        const Unit& c = enemies[static_cast<size_t>(e)];
        const UnitType& t = board.typeOf(c);
        if (!capturesBuildings(t) || t.moveType < 0 || t.moveType > 2) continue;
        std::vector<int>& toHome = distance[t.moveType];
        if (toHome.empty()) toHome = distanceToGoals(board, t.moveType, board.ownHeadquarters);
        const int d = toHome[static_cast<size_t>(board.cellOf(c.x, c.y))];
        // A unit whose fuel cannot cover the distance never arrives; a move of zero or less is
        // skipped before the division below.
        if (d > c.fuel || t.move <= 0) continue;
        // Turns are the distance divided by the move, rounded up, with a floor of 1. For example,
        // d=7 and move=3 give 3 turns, and d=0 gives 1.
        enemyTurns_ = std::min(enemyTurns_, std::max((d + t.move - 1) / t.move, 1));
        if (d <= 2 * t.move) twoTurnCapturers_.push_back(e);
    }
    active_ = !twoTurnCapturers_.empty();
    if (!active_) return;

    for (int h : board.ownHeadquarters) {
        Watched w;
        w.cell = h;
        const Cell at = board.cellXY(h);
        // Only on-map neighbours are kept, so bit k of a Striker's cells refers to index k in
        // around, not to a fixed direction.
        for (const Cell& n : {Cell{at[0], at[1] - 1}, Cell{at[0] - 1, at[1]}, Cell{at[0] + 1, at[1]}, Cell{at[0], at[1] + 1}})
            if (board.onMap(n[0], n[1])) w.around.push_back(board.cellOf(n[0], n[1]));
        for (int e : twoTurnCapturers_) {
            const Unit& c = enemies[static_cast<size_t>(e)];
            const UnitType& t = board.typeOf(c);
            const int d = distance[t.moveType][static_cast<size_t>(board.cellOf(c.x, c.y))];
            // The distance map measures to the nearest headquarters, so the Manhattan bound also
            // ties this capture unit to this particular headquarters.
            if (d <= std::min(t.move, c.fuel) && manhattan(at, {c.x, c.y}) <= std::min(t.move, c.fuel))
                w.capturers.push_back(e);
        }
        for (int e = 0; e < static_cast<int>(enemies.size()); ++e) {
            const Unit& u = enemies[static_cast<size_t>(e)];
            if (!strikes(board.typeOf(u), u)) continue;
            const std::vector<int>& reach = board.enemyReach[static_cast<size_t>(e)];
            int mask = 0;
            for (size_t k = 0; k < w.around.size(); ++k)
                if (std::find(reach.begin(), reach.end(), w.around[k]) != reach.end()) mask |= 1 << k;
            if (mask != 0) w.strikers.push_back(Striker{e, mask});
        }
        for (int e : w.capturers) enemyWatched_[static_cast<size_t>(e)] = 1;
        for (const Striker& s : w.strikers) enemyWatched_[static_cast<size_t>(s.enemy)] = 1;
        // The threats on the neighbour cells decide blockerHolds, so those enemies matter as well.
        for (int n : w.around) {
            const StrongThreat* slots = &board.threats[static_cast<size_t>(n) * kMaxThreatsPerCell];
            for (int k = 0; k < board.threatCount[static_cast<size_t>(n)]; ++k)
                enemyWatched_[static_cast<size_t>(slots[k].unit)] = 1;
        }
        // Every cell within Manhattan distance 2 of the headquarters is watched.
        for (int y = std::max(0, at[1] - 2); y <= std::min(board.height - 1, at[1] + 2); ++y)
            for (int x = std::max(0, at[0] - 2); x <= std::min(board.width - 1, at[0] + 2); ++x)
                if (manhattan(at, {x, y}) <= 2) cellWatched_[static_cast<size_t>(board.cellOf(x, y))] = 1;
        watched_.push_back(std::move(w));
    }
}

int HeadquartersWatch::ownAt(int cell, const PositionChange& change) const {
    // The moved unit is reported at its new cell, and its old cell reads as empty below; occupant
    // values encode side times kUnitLimit plus the index.
    if (change.unit >= 0 && cell == change.to) return change.unit;
    const int who = board_.occupant[static_cast<size_t>(cell)];
    if (who < 0 || who / kUnitLimit != board_.side || who % kUnitLimit == change.unit) return -1;
    return who % kUnitLimit;
}

int HeadquartersWatch::enemyHp(int enemy, const PositionChange& change) const {
    return enemy == change.enemy ? change.enemyHp : board_.enemyUnit(enemy).hp;
}

// A unit of ours next to the headquarters keeps the enemy from standing there, unless the
// strongest blows that can reach it destroy it first.
bool HeadquartersWatch::blockerHolds(const Unit& blocker, int cell, const PositionChange& change) const {
    // Up to three blows, each taken from the not-yet-used threat that does the most harm at the
    // blocker's current hp. For example, at 10 hp, losses of 4, 3 and 2 leave it alive, while
    // losses of 5 and 5 destroy it.
    const int count = board_.threatCount[static_cast<size_t>(cell)];
    const StrongThreat* slots = &board_.threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
    Unit me = blocker;
    const MapCell& ground = board_.mapCell(cell);
    std::vector<uint8_t> struck(static_cast<size_t>(count), 0);
    for (int blow = 0; blow < kStrikesOnABlocker; ++blow) {
        int best = -1;
        int bestLoss = 0;
        for (int k = 0; k < count; ++k) {
            if (struck[static_cast<size_t>(k)]) continue;
            Unit e = board_.enemyUnit(slots[k].unit);
            e.hp = enemyHp(slots[k].unit, change);
            if (e.hp <= 0) continue;
            const int loss = forecastBattle(e, board_.mapCell(slots[k].from), me, ground, board_.unitTypes,
                                            board_.terrainTypes).defenderLoss;
            if (loss > bestLoss) {
                best = k;
                bestLoss = loss;
            }
        }
        // No remaining threat does any harm, so the blocker survives.
        if (best < 0) return true;
        struck[static_cast<size_t>(best)] = 1;
        me.hp -= bestLoss;
        if (me.hp <= 0) return false;
    }
    return true;
}

// The enemy's blows on our unit standing on the headquarters, strongest first, each from a cell
// around it that is open and that no other striker has taken.
HeadquartersWatch::Blows HeadquartersWatch::blowsOn(const Watched& w, Unit guard, const std::vector<uint8_t>& open,
                                                    const PositionChange& change) const {
    Blows blows;
    MapCell ground = board_.mapCell(w.cell);
    const int row = ground.terrain;
    int taken = 0;
    for (size_t k = 0; k < w.around.size(); ++k)
        if (!open[k]) taken |= 1 << k;
    std::vector<uint8_t> used(w.strikers.size(), 0);
    for (;;) {
        int best = -1;
        int bestLoss = -1;
        int bestWear = 0;
        CombatForecast bestForecast;
        int bestCells = 0;
        for (size_t s = 0; s < w.strikers.size(); ++s) {
            const Striker& striker = w.strikers[s];
            const int cells = striker.cells & ~taken;
            if (used[s] || cells == 0) continue;
            Unit e = board_.enemyUnit(striker.enemy);
            e.hp = enemyHp(striker.enemy, change);
            if (e.hp <= 0) continue;
            const bool captures = std::find(w.capturers.begin(), w.capturers.end(), striker.enemy) != w.capturers.end();
            // The forecast uses the lowest-numbered open cell this striker can use, taken as its
            // standing ground.
            int k = 0;
            while (!(cells & (1 << k))) ++k;
            const CombatForecast f = forecastBattle(e, board_.mapCell(w.around[static_cast<size_t>(k)]), guard, ground,
                                                    board_.unitTypes, board_.terrainTypes);
            // Wear is how much durability the headquarters cell would lose, which breaks ties
            // between equal hit-point losses.
            const int wear = ground.durability - f.defenderCell.durability;
            // A capture unit that only scratches the headquarters is better kept for the capture.
            if (captures && f.defenderLoss <= 0) continue;
            if (f.defenderLoss > bestLoss || (f.defenderLoss == bestLoss && wear > bestWear)) {
                best = static_cast<int>(s);
                bestLoss = f.defenderLoss;
                bestWear = wear;
                bestForecast = f;
                bestCells = cells;
            }
        }
        // The loop stops once no remaining striker does damage or wears the cell.
        if (best < 0 || (bestLoss <= 0 && bestWear <= 0)) break;
        used[static_cast<size_t>(best)] = 1;
        // The striker takes the open cell that the fewest others could use.
        int chosen = -1;
        // Among this striker's open cells, it takes the one the fewest unused strikers could also
        // use; on a tie, the lowest index wins.
        int fewest = 1 << 30;
        for (size_t k = 0; k < w.around.size(); ++k) {
            if (!(bestCells & (1 << k))) continue;
            int others = 0;
            for (size_t s = 0; s < w.strikers.size(); ++s)
                if (!used[s] && (w.strikers[s].cells & (1 << k))) ++others;
            if (others < fewest) {
                fewest = others;
                chosen = static_cast<int>(k);
            }
        }
        taken |= 1 << chosen;
        blows.strikers.push_back(w.strikers[static_cast<size_t>(best)].enemy);
        guard.hp -= bestLoss;
        // The guard's hp and the worn cell carry over, so later forecasts see the damage already
        // done.
        ground = bestForecast.defenderCell;
        // The guard falls when its hp runs out or the headquarters cell changes terrain; overkill
        // is the hp driven below zero.
        if (guard.hp <= 0 || ground.terrain != row) {
            blows.falls = true;
            blows.overkill = std::max(-guard.hp, 0);
            return blows;
        }
    }
    return blows;
}

bool HeadquartersWatch::reaches(int enemy, int hq, const std::vector<int>& fallen, bool guardFalls,
                                const PositionChange& change) const {
    const Unit& c = board_.enemyUnit(enemy);
    const UnitType& t = board_.typeOf(c);
    // Our blocker list is rebuilt for each query: the moved unit is relocated or dropped, and
    // fallen blockers and a fallen guard are left out.
    auto& ours = blockers_[static_cast<size_t>(board_.side)];
    ours.clear();
    const auto& list = board_.units[static_cast<size_t>(board_.side)];
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        Unit u = list[static_cast<size_t>(i)];
        if (i == change.unit) {
            if (change.to < 0) continue;
            const Cell to = board_.cellXY(change.to);
            u.x = to[0];
            u.y = to[1];
        }
        if (std::find(fallen.begin(), fallen.end(), i) != fallen.end()) continue;
        if (guardFalls && board_.cellOf(u.x, u.y) == hq) continue;
        ours.push_back(u);
    }
    // The enemy's own list is cleared, so the range fill treats only our units as obstacles.
    blockers_[static_cast<size_t>(board_.enemy)].clear();
    const int budget = std::min(t.move, c.fuel);
    range_.fill(board_.enemy, t.moveType, blockers_, board_.map, board_.terrainTypes, budget, -1, c.x, c.y);
    const Cell at = board_.cellXY(hq);
    // The capture unit reaches the headquarters if the range fill finds it within min(move, fuel).
    return range_.costAt(at[0], at[1]) <= budget;
}

HeadquartersOutlook HeadquartersWatch::outlook(const PositionChange& change) const {
    HeadquartersOutlook o;
    if (!active_) return o;
    // turns drops to 2 only while some two-turn capture unit is still alive after the change;
    // otherwise it stays 3.
    for (int e : twoTurnCapturers_)
        if (enemyHp(e, change) > 0) o.turns = 2;
    o.guarded = true;
    for (const Watched& w : watched_) {
        bool near = false;
        for (int c : w.capturers) near = near || enemyHp(c, change) > 0;
        // A headquarters with no live capture unit in one-turn reach is skipped.
        if (!near) continue;
        // The units of ours around it that the enemy cannot clear away keep it from those cells.
        std::vector<uint8_t> open(w.around.size(), 1);
        std::vector<int> fallen;
        for (size_t k = 0; k < w.around.size(); ++k) {
            const int who = ownAt(w.around[k], change);
            if (who < 0) continue;
            if (blockerHolds(own(who), w.around[k], change)) {
                open[k] = 0;
            } else {
                fallen.push_back(who);
            }
        }
        const int guardIndex = ownAt(w.cell, change);
        Blows blows;
        // With no guard, the headquarters counts as fallen and no enemy has spent its strike.
        blows.falls = true;
        if (guardIndex >= 0) {
            Unit guard = own(guardIndex);
            const Cell at = board_.cellXY(w.cell);
            guard.x = at[0];
            guard.y = at[1];
            blows = blowsOn(w, guard, open, change);
            // The guard survives every blow, so no capture unit can stand there.
            if (!blows.falls) continue;
        }
        int capturers = 0;
        for (int c : w.capturers) {
            if (enemyHp(c, change) <= 0) continue;
            // A capture unit that already struck the guard is not counted as a capturer.
            if (std::find(blows.strikers.begin(), blows.strikers.end(), c) != blows.strikers.end()) continue;
            if (reaches(c, w.cell, fallen, guardIndex >= 0, change)) ++capturers;
        }
        if (capturers == 0) continue;
        o.turns = 1;
        o.capturers += capturers;
        // A single unguarded, threatened headquarters clears guarded; overkill keeps the worst
        // value across the headquarters.
        if (guardIndex < 0) o.guarded = false;
        else o.overkill = std::max(o.overkill, blows.overkill);
    }
    return o;
}

long long HeadquartersWatch::loss(const PositionChange& change) const {
    const HeadquartersOutlook o = outlook(change);
    if (o.capturers == 0) return 0;
    // For example, two capture units against a guard with overkill 0 give 2×20,000,000 +
    // 1,000,000.
    const int points = o.guarded ? std::min(o.overkill + 1, kNoGuardPoints - 1) : kNoGuardPoints;
    return o.capturers * kCapturerLoss + points * kGuardPointLoss;
}

// Only surviving blockers close cells here, and no capture unit paths are checked, since only the
// guard's survival decides; an unwatched hq returns true.
bool HeadquartersWatch::holds(int hq, int unit) const {
    for (const Watched& w : watched_) {
        if (w.cell != hq) continue;
        PositionChange change;
        change.unit = unit;
        change.to = hq;
        std::vector<uint8_t> open(w.around.size(), 1);
        for (size_t k = 0; k < w.around.size(); ++k) {
            const int who = ownAt(w.around[k], change);
            if (who >= 0 && blockerHolds(own(who), w.around[k], change)) open[k] = 0;
        }
        Unit placed = own(unit);
        const Cell at = board_.cellXY(hq);
        placed.x = at[0];
        placed.y = at[1];
        return !blowsOn(w, placed, open, change).falls;
    }
    return true;
}
