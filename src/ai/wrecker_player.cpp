/*
 * Plans the sparring computer's moves and purchases from a SparringPlan. A plan holds an ordered
 * string of target kinds, a letter for which buildings the capture units favour, letter strings
 * for opening and steady buying, and a seed that shifts ties. Each planSparringMove call builds a
 * StrongBoard and returns one unit's command: a capture unit that can reach the enemy headquarters
 * takes it; failing that, the best-scoring striker blow is made; failing that, the unit named by
 * unitsToMove either heads for its assigned building or rests near its targets. The wrecker is one
 * fixed plan with its own buying rule, and plans round-trip through slash-separated text.
 */
#include "ai/wrecker_player.h"

#include <algorithm>
#include <cstring>

#include "ai/strong_board.h"
#include "rules/buildings.h"
#include "rules/combat.h"
#include "rules/path_search.h"
#include "rules/purchase.h"

namespace {

// Each kind of blow earlier in a plan's targets counts this much more than the next: a blow of an
// earlier kind always comes first.
constexpr long long kKindStep = 1'000'000;
// Enemy blows that a striker's resting cell could draw count this many times their loss.
constexpr long long kRestRisk = 4;
// Capture units kept in the field before a second striker is bought.
constexpr int kCaptureUnitsFirst = 4;
// The wrecker buys a further striker only while it owns fewer than this many units of the chosen
// striker type.
constexpr int kMostStrikers = 3;

// A unit strikes only with ammo other than 0 and a positive attack. Capture units are kept from
// striking by the callers, not by this test.
bool strikes(const UnitType& t, const Unit& u) { return u.ammo != 0 && t.attack > 0; }
bool isFactory(const TerrainType& row) { return (row.flags & kFactoryFlag) != 0; }

bool isEnemyHeadquarters(const StrongBoard& b, int cell) {
    return std::find(b.enemyHeadquarters.begin(), b.enemyHeadquarters.end(), cell) != b.enemyHeadquarters.end();
}

// The route comes from routeForUnit with mode -1; the action keeps the Command default until a
// caller sets it.
Command moveCommand(const Position& p, int unit, Cell to) {
    Command c;
    c.kind = CommandKind::Move;
    c.side = p.sideToMove;
    c.unit = unit;
    c.route = routeForUnit(p.units, p.sideToMove, unit, -1, to[0], to[1], p.map, p.unitTypes, p.terrainTypes);
    return c;
}

// One of our capture units is within two of its moves of the cell.
bool captureUnitNear(const StrongBoard& b, int cell) {
    for (const Unit& u : b.units[static_cast<size_t>(b.side)]) {
        const UnitType& t = b.typeOf(u);
        // The reach is two moves plus one cell to stand beside the building, so a capture unit of
        // move 3 counts within 7 steps.
        if (capturesBuildings(t) && manhattan({u.x, u.y}, b.cellXY(cell)) <= 2 * t.move + 1) return true;
    }
    return false;
}

// A small number from the plan's seed and a cell, to shift its ties; 0 for seed 0.
long long jitter(uint32_t seed, int cell, int range) {
    // Seed 0 or an empty range gives no shift, and the range test also keeps the modulo below from
    // dividing by zero.
    if (seed == 0 || range <= 0) return 0;
    uint32_t h = seed * 2654435761u ^ static_cast<uint32_t>(cell) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The result lies between 0 and range - 1, so a range of 150 gives at most 149.
    return static_cast<long long>(h % static_cast<uint32_t>(range));
}

// The striker's best blow from any cell it can reach, by the kinds the plan strikes in its order
// (the weaker factory first; within a kind the better exchange). Score 0 when none is worth
// striking.
struct Blow {
    // The score stays 0 when no blow is found, which callers read as no blow.
    long long score = 0;
    int cell = -1;
    Cell target{-1, -1};
};

Blow bestBlow(const StrongBoard& b, const Unit& me, const Reach& reach, const std::string& targets) {
    Blow best;
    const UnitType& mine = b.typeOf(me);
    if (!strikes(mine, me)) return best;
    // A kind's base is its distance from the end of targets times kKindStep. With "fgw", f gives
    // 3,000,000, g 2,000,000 and w 1,000,000, while the absent c gives -1 and so fails every base
    // > 0 test.
    auto base = [&](char kind) {
        const size_t rank = targets.find(kind);
        return rank == std::string::npos ? -1LL : static_cast<long long>(targets.size() - rank) * kKindStep;
    };
    for (int cell : reach.cells) {
        const Cell at = b.cellXY(cell);
        // Neighbours are tried up, left, right, down, and this order settles ties further on.
        const Cell around[4] = {{at[0], at[1] - 1}, {at[0] - 1, at[1]}, {at[0] + 1, at[1]}, {at[0], at[1] + 1}};
        for (const Cell& n : around) {
            if (!b.onMap(n[0], n[1])) continue;
            const int targetCell = b.cellOf(n[0], n[1]);
            // occupant holds -1 for an empty cell, and otherwise side times kUnitLimit plus the
            // list index. Division gives the side and the remainder gives the unit.
            const int who = b.occupant[static_cast<size_t>(targetCell)];
            if (who < 0 || who / kUnitLimit != b.enemy) continue;
            const Unit& e = b.enemyUnit(who % kUnitLimit);
            const UnitType& theirs = b.typeOf(e);
            const MapCell& ground = b.mapCell(targetCell);
            const CombatForecast f = forecastBattle(me, b.mapCell(cell), e, ground, b.unitTypes, b.terrainTypes);
            // This is the worth the enemy loses minus the worth we lose, with each loss capped at
            // that unit's hit points. For example, taking 3000 of worth while losing 1000 gives
            // 2000.
            const long long exchange =
                unitWorth(theirs, e.hp) - unitWorth(theirs, e.hp - std::min(f.defenderLoss, e.hp)) -
                (unitWorth(mine, me.hp) - unitWorth(mine, me.hp - std::min(f.attackerLoss, me.hp)));
            // A blow that the forecast says would destroy the striker is never made.
            if (f.attackerLoss >= me.hp) continue;
            const TerrainType& row = b.rowOf(targetCell);
            // The strike wears the building beneath when the forecast leaves its durability or
            // terrain changed.
            const bool wears = f.defenderCell.durability != ground.durability || f.defenderCell.terrain != ground.terrain;
            long long score = 0;
            if (isFactory(row) && row.owner == b.enemy + 1 && wears && base('f') > 0) {
                // A lower durability scores higher, so the weaker factory is struck first: a
                // durability of 3 beats one of 7 by 400.
                score = base('f') - static_cast<long long>(ground.durability) * 100 + exchange / 10;
            } else if (isEnemyHeadquarters(b, targetCell) && wears && base('g') > 0 && captureUnitNear(b, targetCell)) {
                score = base('g') + exchange / 10;
            } else if (capturesBuildings(theirs) && f.defenderLoss > 0 && base('c') > 0) {
                score = base('c') + exchange / 10 + (f.defenderLoss >= e.hp ? 1000 : 0);
            } else if (f.defenderLoss > 0 && exchange > 0 && base('w') > 0) {
                score = base('w') + exchange + (f.defenderLoss >= e.hp ? 1000 : 0);
            }
            if (score <= 0) continue;
            score += b.rowOf(cell).defence;  // cover breaks ties
            // The test is strictly greater, so among equal scores the first cell in reach and
            // neighbour order wins.
            if (score > best.score) best = Blow{score, cell, n};
        }
    }
    return best;
}

// What the enemy's blows on our unit standing on cell could take from it next turn, in hit points.
int blowsOn(const StrongBoard& b, const Unit& me, int cell) {
    int total = 0;
    // Each cell has kMaxThreatsPerCell slots for enemy units that could strike it, and threatCount
    // of them are in use.
    const StrongThreat* slots = &b.threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
    for (int k = 0; k < b.threatCount[static_cast<size_t>(cell)]; ++k) {
        const Unit& e = b.enemyUnit(slots[k].unit);
        // Each threat is forecast from its own striking cell against our unit on this cell, and
        // the sum may exceed our hit points.
        total += forecastBattle(e, b.mapCell(slots[k].from), me, b.mapCell(cell), b.unitTypes, b.terrainTypes).defenderLoss;
    }
    return total;
}

// With no blow worth striking, the striker waits near what it strikes first (the enemy factories,
// its headquarters, or its units), as safe as it can stand: next turn that is within its reach.
Command restStriker(const Position& p, const StrongBoard& b, int unit, const Reach& reach, const SparringPlan& plan) {
    const Unit& me = b.units[static_cast<size_t>(b.side)][static_cast<size_t>(unit)];
    const UnitType& t = b.typeOf(me);
    // An empty targets string is treated as if it read w.
    const char first = plan.targets.empty() ? 'w' : plan.targets.front();
    std::vector<int> factories;
    if (first == 'f') {
        for (int c = 0; c < b.width * b.height; ++c)
            if (isFactory(b.rowOf(c)) && b.rowOf(c).owner == b.enemy + 1) factories.push_back(c);
    } else if (first == 'c' || first == 'w') {
        // For c only enemy capture units count, while for w every enemy unit counts; g collects
        // nothing here.
        for (const Unit& e : b.units[static_cast<size_t>(b.enemy)])
            if (first == 'w' || capturesBuildings(b.typeOf(e))) factories.push_back(b.cellOf(e.x, e.y));
    }
    // When nothing is collected, as for g or when no such target exists, the enemy headquarters
    // become the goal.
    if (factories.empty()) factories = b.enemyHeadquarters;
    const std::vector<int> toFactory = distanceToGoals(b, t.moveType, factories);
    int bestCell = b.cellOf(me.x, me.y);
    long long bestScore = 0;
    bool found = false;
    for (int cell : reach.cells) {
        // Distances are capped at 10000. Each step away from half the move, rounded up, costs 100:
        // with move 5 the aim is 3 cells, so a cell 5 away scores -200.
        const int distance = std::min(toFactory[static_cast<size_t>(cell)], 10000);
        // Within a move of the factory, but not next to it where it draws the answer.
        long long score = -std::abs(distance - (t.move + 1) / 2) * 100;
        // Each hit point the enemy could take costs 400, so one hit point of risk outweighs four
        // steps off the aim.
        score -= kRestRisk * 100 * blowsOn(b, me, cell);
        // The jitter adds up to 149, which is enough to reorder cells one step apart, so different
        // seeds rest on different cells.
        score += b.rowOf(cell).defence + jitter(plan.seed, cell, 150);
        // The first reach cell is taken whatever its score, and bestCell starts on the unit's own
        // cell in case the reach is empty.
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            bestCell = cell;
        }
    }
    return moveCommand(p, unit, b.cellXY(bestCell));
}

// The buildings each capture unit heads for: nearest pairs first, neutral and enemy factories
// counting nearer than cities; the enemy headquarters is everyone's once it stands free.
int captureGoal(const StrongBoard& b, int unit, const SparringPlan& plan) {
    const auto& own = b.units[static_cast<size_t>(b.side)];
    std::vector<int> buildings;
    for (int c = 0; c < b.width * b.height; ++c)
        if (capturableBy(b.rowOf(c), b.side)) buildings.push_back(c);
    struct Pair {
        int distance, unit, building;
    };
    std::vector<Pair> pairs;
    for (int j = 0; j < static_cast<int>(own.size()); ++j) {
        const Unit& u = own[static_cast<size_t>(j)];
        if (!capturesBuildings(b.typeOf(u))) continue;
        for (int c : buildings) {
            // The distance is Manhattan distance plus a seed-based 0 to 2 keyed on both building
            // and unit, so a plan's ties differ for each pair.
            int d = manhattan({u.x, u.y}, b.cellXY(c)) + static_cast<int>(jitter(plan.seed, c * 64 + j, 3));
            // Cities count 4 steps farther than factories, so a factory 5 away ranks ahead of a
            // city 3 away, which counts as 7.
            if (!isFactory(b.rowOf(c))) d += 4;
            // Take h pulls the headquarters 20 nearer. Otherwise an occupied headquarters counts 8
            // farther and a free one 4 nearer.
            if (isEnemyHeadquarters(b, c)) d += plan.take == 'h' ? -20 : b.occupant[static_cast<size_t>(c)] >= 0 ? 8 : -4;
            // Take e counts enemy-owned buildings 6 nearer.
            if (plan.take == 'e' && b.rowOf(c).owner == b.enemy + 1) d -= 6;
            pairs.push_back(Pair{d, j, c});
        }
    }
    // Ties fall to the lower unit index, then the lower cell, so the assignment is the same on
    // every call.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        return x.distance != y.distance ? x.distance < y.distance
                                        : (x.unit != y.unit ? x.unit < y.unit : x.building < y.building);
    });
    std::vector<uint8_t> unitTaken(own.size(), 0);
    std::vector<uint8_t> buildingTaken(static_cast<size_t>(b.width * b.height), 0);
    // Greedy matching over the sorted pairs uses each unit and each building once. The search
    // stops as soon as this unit is matched, after earlier pairs have claimed their buildings.
    for (const Pair& pair : pairs) {
        if (unitTaken[static_cast<size_t>(pair.unit)] || buildingTaken[static_cast<size_t>(pair.building)]) continue;
        unitTaken[static_cast<size_t>(pair.unit)] = 1;
        buildingTaken[static_cast<size_t>(pair.building)] = 1;
        if (pair.unit == unit) return pair.building;
    }
    // More capture units than buildings: the rest make for the enemy headquarters.
    return b.enemyHeadquarters.empty() ? -1 : b.enemyHeadquarters.front();
}

Command moveCaptureUnit(const Position& p, const StrongBoard& b, int unit, const Reach& reach, const SparringPlan& plan) {
    const Unit& me = b.units[static_cast<size_t>(b.side)][static_cast<size_t>(unit)];
    const UnitType& t = b.typeOf(me);
    const int here = b.cellOf(me.x, me.y);
    // Already on a building to take: it stays and goes on taking it.
    if (capturableBy(b.rowOf(here), b.side)) {
        Command c = moveCommand(p, unit, {me.x, me.y});
        c.action = UnitAction::Capture;
        return c;
    }
    const int goal = captureGoal(b, unit, plan);
    // With no goal every distance is 0, which leaves only the building bonus and the risk to
    // choose the cell.
    const std::vector<int> toGoal = goal < 0 ? std::vector<int>(static_cast<size_t>(b.width * b.height), 0)
                                             : distanceToGoals(b, t.moveType, std::vector<int>{goal});
    int bestCell = here;
    long long bestScore = 0;
    bool found = false;
    for (int cell : reach.cells) {
        // Each step to the goal costs 100, while a capturable factory adds 2000 and a city 600. So
        // a city 5 steps from the goal, at -500 + 600, beats a plain cell 1 step away at -100.
        long long score = -static_cast<long long>(std::min(toGoal[static_cast<size_t>(cell)], 10000)) * 100;
        if (capturableBy(b.rowOf(cell), b.side)) score += isFactory(b.rowOf(cell)) ? 2000 : 600;
        // Each hit point of risk costs 60, which is less than one step.
        score -= 60 * blowsOn(b, me, cell);
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            bestCell = cell;
        }
    }
    Command c = moveCommand(p, unit, b.cellXY(bestCell));
    // Capture is ordered only when the chosen cell can be taken.
    if (capturableBy(b.rowOf(bestCell), b.side)) c.action = UnitAction::Capture;
    return c;
}

}  // namespace

std::optional<Command> planSparringMove(const Position& p, const SparringPlan& plan) {
    // The board is rebuilt on each call from the position as it stands now.
    const StrongBoard b(p.map, p.terrainTypes, p.unitTypes, p.units, p.sideToMove);
    const auto& own = p.units[static_cast<size_t>(p.sideToMove)];
    std::vector<Reach> reach;
    // unitsToMove fills one reach per unit, indexed like own. It returns the next unit to move, or
    // a negative value when every unit has acted.
    const int first = unitsToMove(b, p.sideToMove, own, reach);
    if (first < 0) return std::nullopt;
    // A capture unit that can walk onto the enemy headquarters wins the match.
    for (int i = 0; i < static_cast<int>(own.size()); ++i) {
        if (own[static_cast<size_t>(i)].acted || !capturesBuildings(b.typeOf(own[static_cast<size_t>(i)]))) continue;
        for (int cell : reach[static_cast<size_t>(i)].cells) {
            if (!isEnemyHeadquarters(b, cell)) continue;
            Command c = moveCommand(p, i, b.cellXY(cell));
            c.action = UnitAction::Capture;
            return c;
        }
    }
    // The strikers' blows, the best first.
    int striker = -1;
    Blow best;
    // best starts at a score of 0, so only a positive blow picks a striker, and the first unit in
    // list order wins ties.
    for (int i = 0; i < static_cast<int>(own.size()); ++i) {
        const Unit& u = own[static_cast<size_t>(i)];
        if (u.acted || capturesBuildings(b.typeOf(u))) continue;
        const Blow blow = bestBlow(b, u, reach[static_cast<size_t>(i)], plan.targets);
        if (blow.score > best.score) {
            best = blow;
            striker = i;
        }
    }
    if (striker >= 0) {
        Command c = moveCommand(p, striker, b.cellXY(best.cell));
        c.action = UnitAction::Attack;
        c.target = best.target;
        return c;
    }
    // With no blow worth making, the unit named by unitsToMove moves according to its kind.
    const Unit& u = own[static_cast<size_t>(first)];
    if (capturesBuildings(b.typeOf(u))) return moveCaptureUnit(p, b, first, reach[static_cast<size_t>(first)], plan);
    return restStriker(p, b, first, reach[static_cast<size_t>(first)], plan);
}

std::optional<Command> planWreckerMove(const Position& p) {
    SparringPlan wrecker;
    // Factories come first, then the headquarters, then any gainful exchange; enemy capture units
    // get no separate rank.
    wrecker.targets = "fgw";
    // Take n gives the headquarters only the occupied and free shifts from captureGoal.
    wrecker.take = 'n';
    return planSparringMove(p, wrecker);
}

// Purchases are made on copies of the unit lists and the funds, so each purchase is seen by the
// factories that follow.
PurchasePlan planWreckerProduction(const Position& position) {
    const int side = position.sideToMove;
    const UnitTypeTable& unitTypes = position.unitTypes;
    UnitLists units = position.units;
    int funds = position.funds;
    const StrongBoard b(position.map, position.terrainTypes, unitTypes, units, side);
    auto& own = units[static_cast<size_t>(side)];
    // The striker: the strongest attack, then the cheapest. The capture type: the fastest, then
    // the cheapest.
    int strikerType = -1;
    int captureType = -1;
    // The striker is the combat type with the highest positive attack, and the capture type is the
    // fastest; each takes the cheaper type on ties and stays -1 if no type fits.
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        if (capturesBuildings(t)) {
            const UnitType* c = captureType < 0 ? nullptr : &unitTypes[static_cast<size_t>(captureType)];
            if (!c || t.move > c->move || (t.move == c->move && t.price < c->price)) captureType = i;
        } else if (t.role == kRoleCombat && t.attack > 0) {
            const UnitType* s = strikerType < 0 ? nullptr : &unitTypes[static_cast<size_t>(strikerType)];
            if (!s || t.attack > s->attack || (t.attack == s->attack && t.price < s->price)) strikerType = i;
        }
    }
    int strikers = 0;
    int captureUnits = 0;
    for (const Unit& u : own) {
        // Only units of the chosen striker type count as strikers.
        if (u.type == strikerType) ++strikers;
        if (capturesBuildings(b.typeOf(u))) ++captureUnits;
    }
    PurchasePlan plan;
    // Own factories are visited in cell order, and the cursor ends on the last own factory
    // reached, whether occupied or not.
    for (int cell = 0; cell < b.width * b.height; ++cell) {
        const TerrainType& row = b.rowOf(cell);
        if (!isFactory(row) || row.owner != side + 1) continue;
        const Cell at = b.cellXY(cell);
        plan.cursor = at;
        if (b.occupant[static_cast<size_t>(cell)] >= 0) continue;
        // A purchase is made only while the own list plus one stays under kUnitLimit.
        if (static_cast<int>(own.size()) + 1 >= kUnitLimit) break;
        auto affordable = [&](int type) { return type >= 0 && unitTypes[static_cast<size_t>(type)].price <= funds; };
        int type = -1;
        if (strikers == 0) {
            // Nothing else until the first striker is bought: the money waits for it.
            if (!affordable(strikerType)) break;
            type = strikerType;
        } else if (captureUnits >= kCaptureUnitsFirst && strikers < kMostStrikers && affordable(strikerType)) {
            type = strikerType;
        } else if (affordable(captureType)) {
            type = captureType;
        }
        if (type < 0) continue;
        if (type == strikerType) ++strikers;
        if (type == captureType) ++captureUnits;
        // The counts and the local funds follow each purchase, so later factories decide on what
        // is left.
        funds -= buyOnCopy(units, unitTypes, side, type, at, plan.purchases);
    }
    return plan;
}

namespace {

// The type a plan's letter stands for in these tables: -1 for nothing or a letter no type fits.
int typeOfLetter(char letter, const UnitTypeTable& unitTypes) {
    int found = -1;
    // c picks the fastest capture type and b the fastest builder that does not capture, with the
    // cheaper type winning ties.
    if (letter == 'c' || letter == 'b') {
        for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
            const UnitType& t = unitTypes[static_cast<size_t>(i)];
            const bool fits = letter == 'c' ? capturesBuildings(t) : buildsAndRepairs(t) && !capturesBuildings(t);
            if (!fits) continue;
            const UnitType* f = found < 0 ? nullptr : &unitTypes[static_cast<size_t>(found)];
            if (!f || t.move > f->move || (t.move == f->move && t.price < f->price)) found = i;
        }
        return found;
    }
    if (letter < '1' || letter > '9') return -1;
    std::vector<int> combat;
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        if (t.role == kRoleCombat && t.attack > 0) combat.push_back(i);
    }
    // Combat types with an attack are ordered by price, keeping table order on equal prices, so
    // '1' is the cheapest and '2' the next.
    std::stable_sort(combat.begin(), combat.end(), [&](int a, int c) {
        return unitTypes[static_cast<size_t>(a)].price < unitTypes[static_cast<size_t>(c)].price;
    });
    const size_t rank = static_cast<size_t>(letter - '1');
    // A rank past the end of the list, such as '5' with three combat types, gives -1.
    return rank < combat.size() ? combat[rank] : -1;
}

bool planLetters(const std::string& text, const char* allowed) {
    // A string is valid only with 1 to 32 letters, each taken from allowed.
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (!std::strchr(allowed, c)) return false;
    return true;
}

}  // namespace

bool parseSparringPlan(const std::string& text, SparringPlan& plan) {
    // The text splits at each slash, so "c1/12/fgw/n/7" gives five parts; a trailing slash adds an
    // empty sixth part and is refused.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.size() != 5) return false;
    // The fields are read into a copy, so plan changes only when the whole text is valid.
    SparringPlan read;
    read.opening = parts[0];
    read.steady = parts[1];
    read.targets = parts[2];
    if (!planLetters(read.opening, "cb123456789-") || !planLetters(read.steady, "cb123456789-") ||
        !planLetters(read.targets, "fgcw") || parts[3].size() != 1 || !std::strchr("neh", parts[3][0]) ||
        parts[4].empty() || parts[4].size() > 10)
        return false;
    read.take = parts[3][0];
    uint64_t seed = 0;
    for (char c : parts[4]) {
        // Only digits are accepted in the seed, and a leading sign is refused.
        if (c < '0' || c > '9') return false;
        seed = seed * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can exceed 32 bits, so 4294967296 is refused.
    if (seed > UINT32_MAX) return false;
    read.seed = static_cast<uint32_t>(seed);
    plan = read;
    return true;
}

std::string sparringPlanText(const SparringPlan& plan) {
    // The five fields are written in the order parseSparringPlan reads them.
    return plan.opening + "/" + plan.steady + "/" + plan.targets + "/" + std::string(1, plan.take) + "/" +
           std::to_string(plan.seed);
}

PurchasePlan planSparringProduction(const Position& position, int day, const SparringPlan& plan) {
    const int side = position.sideToMove;
    const UnitTypeTable& unitTypes = position.unitTypes;
    UnitLists units = position.units;
    int funds = position.funds;
    const StrongBoard b(position.map, position.terrainTypes, unitTypes, units, side);
    auto& own = units[static_cast<size_t>(side)];
    PurchasePlan result;
    // factory counts the free own factories already handled, and it offsets the steady string for
    // each one.
    int factory = 0;
    for (int cell = 0; cell < b.width * b.height; ++cell) {
        const TerrainType& row = b.rowOf(cell);
        if (!isFactory(row) || row.owner != side + 1) continue;
        const Cell at = b.cellXY(cell);
        result.cursor = at;
        if (b.occupant[static_cast<size_t>(cell)] >= 0) continue;
        if (static_cast<int>(own.size()) + 1 >= kUnitLimit) break;
        // Days 1 through the opening length are opening days; day 0 or less never is.
        const bool opening = day >= 1 && day <= static_cast<int>(plan.opening.size());
        char letter = 0;
        // On an opening day only the first free factory takes that day's opening letter. Every
        // other factory reads steady[(day + factory) % length]; for example, on day 3 the second
        // factory with steady "12" reads index 0, which is '1'.
        if (opening && factory == 0) letter = plan.opening[static_cast<size_t>(day - 1)];
        else if (!plan.steady.empty())
            letter = plan.steady[static_cast<size_t>(day + factory) % plan.steady.size()];
        ++factory;
        const int type = typeOfLetter(letter, unitTypes);
        // An unknown letter such as '-', a missing steady string or an unaffordable type leaves
        // this factory empty, and the loop goes on to the next factory.
        if (type < 0 || unitTypes[static_cast<size_t>(type)].price > funds) continue;
        funds -= buyOnCopy(units, unitTypes, side, type, at, result.purchases);
    }
    return result;
}
