#include "ai/strong_plan.h"

#include "ai/strong_board.h"
#include "ai/strong_move.h"
#include "ai/strong_production.h"
#include "rules/actions.h"
#include "rules/combat.h"
#include "rules/purchase.h"
#include "rules/state_hash.h"

namespace {

// Another plan than the usual one must be worth this much more after the enemy's answer: the
// answer is a guess, and the usual plan has been measured.
constexpr long long kBetterBy = 300;
// A unit bought now acts a turn before one bought with the funds kept: a tenth of its price.
constexpr long long kSoonerPercent = 10;

Position positionOf(const BoardCopy& b, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes, int side) {
    return Position{b.map, b.units, unitTypes, terrainTypes, side, b.funds[static_cast<size_t>(side)],
                    b.funds[static_cast<size_t>(1 - side)]};
}

uint64_t hashOf(const BoardCopy& b, int side) {
    return planningHash(b.map, b.units, b.funds[static_cast<size_t>(side)], b.funds[static_cast<size_t>(1 - side)], side);
}

// The move carried out on the copy as the executor carries it out.
void applyMove(BoardCopy& b, const Command& c, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    Unit& u = b.units[static_cast<size_t>(c.side)][static_cast<size_t>(c.unit)];
    const Cell start{u.x, u.y};
    for (auto cell = c.route.rbegin(); cell != c.route.rend(); ++cell)
        stepOnto(u, *cell, start, b.map, terrainTypes, unitTypes);
    const Cell from{u.x, u.y};
    performAction(b.map, b.units, b.funds[static_cast<size_t>(c.side)], c.side, c.unit, c.action, terrainTypes);
    if (c.action == UnitAction::Attack)
        resolveCombat(b.units, b.map, unitTypes, terrainTypes, from[0], from[1], c.target[0], c.target[1]);
}

// The combat type that fares best on the factory at cell against the enemy units that could strike
// it there next turn (what their blows take against what its answers take back), among those the
// funds pay for; -1 when none fares better than an empty factory.
int answeringType(const StrongBoard& board, int cell, int funds) {
    int best = -1;
    long long bestScore = 0;
    const Cell at = board.cellXY(cell);
    const StrongThreat* slots = &board.threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
    for (int type = 0; type < static_cast<int>(board.unitTypes.size()); ++type) {
        const UnitType& t = board.unitTypes[static_cast<size_t>(type)];
        if (t.role != kRoleCombat || t.attack <= 0 || t.price > funds) continue;
        const Unit fresh{at[0], at[1], true, type, t.maxHp, t.maxFuel, t.maxAmmo, -1};
        long long score = 0;
        for (int k = 0; k < board.threatCount[static_cast<size_t>(cell)]; ++k) {
            const Unit& e = board.enemyUnit(slots[k].unit);
            const UnitType& theirs = board.typeOf(e);
            const CombatForecast f =
                forecastBattle(e, board.mapCell(slots[k].from), fresh, board.mapCell(cell), board.unitTypes, board.terrainTypes);
            score += unitWorth(theirs, e.hp) - unitWorth(theirs, e.hp - std::min(f.attackerLoss, e.hp));
            score -= unitWorth(t, t.maxHp) - unitWorth(t, t.maxHp - std::min(f.defenderLoss, t.maxHp));
            score -= buildingWorth(board.rowOf(cell), board.mapCell(cell)) -
                     buildingWorth(board.terrainTypes[static_cast<size_t>(f.defenderCell.terrain)], f.defenderCell);
        }
        if (best < 0 || score > bestScore) {
            best = type;
            bestScore = score;
        }
    }
    return best;
}

// Whether the blow of an enemy unit that can strike the factory at cell next turn, on any unit
// standing there, would wreck it.
bool oneBlowWrecks(const StrongBoard& board, int cell) {
    const MapCell& ground = board.mapCell(cell);
    const StrongThreat* slots = &board.threats[static_cast<size_t>(cell) * kMaxThreatsPerCell];
    for (int k = 0; k < board.threatCount[static_cast<size_t>(cell)]; ++k) {
        const Unit& e = board.enemyUnit(slots[k].unit);
        for (int type = 0; type < static_cast<int>(board.unitTypes.size()); ++type) {
            const UnitType& t = board.unitTypes[static_cast<size_t>(type)];
            const Unit target{ground.x, ground.y, true, type, t.maxHp, t.maxFuel, t.maxAmmo, -1};
            const CombatForecast f =
                forecastBattle(e, board.mapCell(slots[k].from), target, ground, board.unitTypes, board.terrainTypes);
            if (f.defenderCell.terrain != ground.terrain) return true;
        }
    }
    return false;
}

// The purchases to weigh once the moves are made, one kind a frame (step 0, 1, 2): the usual
// ones; spending instead of saving; and where one enemy blow on a unit bought at a factory would
// wreck it, those factories left empty, and given the type that fares best there. False once
// every kind is made.
bool makePurchaseCandidates(std::vector<PurchasePlan>& candidates, int step, const BoardCopy& b,
                            const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes, int side) {
    const Position position = positionOf(b, unitTypes, terrainTypes, side);
    if (step == 0) {
        candidates.push_back(planStrongProduction(position));
        return true;
    }
    auto add = [&](const PurchasePlan& plan) {
        for (const PurchasePlan& c : candidates)
            if (c.purchases == plan.purchases) return;
        candidates.push_back(plan);
    };
    if (step == 1) {
        // Money kept for a dearer unit is weighed against spending it now.
        add(planStrongProduction(position, false));
        return true;
    }
    const StrongBoard board(b.map, terrainTypes, unitTypes, b.units, side);
    // Factories where the blow of an enemy unit that can strike there next turn, on a unit bought
    // there, would wreck them.
    std::vector<Cell> threatened;
    for (int c = 0; c < board.width * board.height; ++c) {
        const TerrainType& row = board.rowOf(c);
        if ((row.flags & kFactoryFlag) && row.owner == side + 1 && board.occupant[static_cast<size_t>(c)] < 0 &&
            board.threatCount[static_cast<size_t>(c)] > 0 && oneBlowWrecks(board, c))
            threatened.push_back(board.cellXY(c));
    }
    if (threatened.empty()) return false;
    // Those factories left empty, the money going to the others or waiting.
    const PurchasePlan spared = planStrongProduction(position, true, threatened);
    add(spared);
    // And, with what is left, the type that fares best there on each of them: one whose answers
    // make the blow too dear.
    PurchasePlan answered = spared;
    int funds = b.funds[static_cast<size_t>(side)];
    for (const Command& buy : spared.purchases) funds -= unitTypes[static_cast<size_t>(buy.unitType)].price;
    for (const Cell& at : threatened) {
        if (static_cast<int>(b.units[static_cast<size_t>(side)].size() + answered.purchases.size()) + 1 >= kUnitLimit) break;
        const int type = answeringType(board, board.cellOf(at[0], at[1]), funds);
        if (type < 0) continue;
        Command buy;
        buy.kind = CommandKind::Buy;
        buy.side = side;
        buy.unitType = type;
        buy.factory = at;
        answered.purchases.push_back(buy);
        funds -= unitTypes[static_cast<size_t>(type)].price;
    }
    add(answered);
    return false;
}

// The candidate's purchases made on the copy, and the enemy's answer played on it.
void answerCandidate(StrongPlanning& plan, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    const int side = plan.side;
    BoardCopy b = plan.work;
    plan.sooner = 0;
    for (const Command& buy : plan.purchases[plan.purchase].purchases) {
        const int price = unitTypes[static_cast<size_t>(buy.unitType)].price;
        if (price > b.funds[static_cast<size_t>(side)]) continue;
        b.funds[static_cast<size_t>(side)] -=
            produceUnit(b.units, unitTypes, side, buy.unitType, buy.factory[0], buy.factory[1]);
        plan.sooner += static_cast<long long>(price) * kSoonerPercent / 100;
    }
    AnswerOutcome answer = playEnemyAnswer(b, terrainTypes, unitTypes, side);
    plan.answeredWorth = positionWorth(answer.after, terrainTypes, unitTypes, side);
    plan.afterAnswer = std::move(answer.after);
    plan.answered = true;
}

// What the candidate's position is worth once the enemy has answered it: then our own blows on
// what the answer leaves, as an enemy unit that came out to strike may be caught. Half of those
// count, as the enemy may see them coming.
long long worthOfCandidate(const StrongPlanning& plan, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    const AnswerOutcome ours = playEnemyAnswer(plan.afterAnswer, terrainTypes, unitTypes, 1 - plan.side);
    const long long retaliated = positionWorth(ours.after, terrainTypes, unitTypes, plan.side);
    return plan.answeredWorth + (retaliated - plan.answeredWorth) / 2 + plan.sooner;
}

void nextStyle(StrongPlanning& plan) {
    ++plan.style;
    plan.work = plan.start;
    plan.moves.clear();
    plan.before.clear();
    plan.purchases.clear();
    plan.movesDone = false;
    plan.candidateStep = 0;
    plan.candidatesMade = false;
    plan.purchase = 0;
    plan.answered = false;
}

}  // namespace

uint64_t planningHash(const GameMap& map, const UnitLists& units, int funds, int enemyFunds, int side) {
    Players players;
    players[static_cast<size_t>(side)].funds = funds;
    players[static_cast<size_t>(1 - side)].funds = enemyFunds;
    return matchHash(map, units, players, side);
}

void startStrongPlanning(StrongPlanning& plan, const Position& p, int day) {
    plan = StrongPlanning{};
    plan.planning = true;
    plan.side = p.sideToMove;
    plan.day = day;
    plan.start.map = p.map;
    plan.start.units = p.units;
    plan.start.funds[static_cast<size_t>(plan.side)] = p.funds;
    plan.start.funds[static_cast<size_t>(1 - plan.side)] = p.enemyFunds;
    plan.startHash = hashOf(plan.start, plan.side);
    plan.work = plan.start;
}

bool stepStrongPlanning(StrongPlanning& plan, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    if (plan.ready) return true;
    const int side = plan.side;
    if (!plan.movesDone) {
        const Position p = positionOf(plan.work, unitTypes, terrainTypes, side);
        const std::optional<Command> move = planStrongMove(p, plan.day, kPlanStyles[plan.style]);
        if (move) {
            if (!commandRefusal(p, *move, kPlayerAllowance).empty()) {
                // Never expected of its own plans: the unit stays and is done for the turn, as the
                // turn driver does with it.
                plan.work.units[static_cast<size_t>(side)][static_cast<size_t>(move->unit)].acted = true;
                return false;
            }
            plan.before.push_back(hashOf(plan.work, side));
            plan.moves.push_back(*move);
            applyMove(plan.work, *move, unitTypes, terrainTypes);
            return false;
        }
        plan.movesDone = true;
        return false;
    }
    if (!plan.candidatesMade) {
        plan.candidatesMade =
            !makePurchaseCandidates(plan.purchases, plan.candidateStep++, plan.work, unitTypes, terrainTypes, side);
        return false;
    }
    if (!plan.answered) {
        answerCandidate(plan, unitTypes, terrainTypes);
        return false;
    }
    const PurchasePlan& purchases = plan.purchases[plan.purchase];
    long long worth = worthOfCandidate(plan, unitTypes, terrainTypes);
    plan.answered = false;
    if (plan.style == 0 && plan.purchase == 0) worth += kBetterBy;
    if (!plan.found || worth > plan.bestWorth) {
        plan.found = true;
        plan.bestWorth = worth;
        plan.bestStyle = plan.style;
        plan.bestMoves = plan.moves;
        plan.bestBefore = plan.before;
        plan.bestPurchases = purchases;
        plan.bestAfter = hashOf(plan.work, side);
    }
    if (++plan.purchase < plan.purchases.size()) return false;
    nextStyle(plan);
    if (plan.style < kPlanStyleCount) return false;
    plan.planning = false;
    plan.ready = true;
    plan.next = 0;
    plan.work = BoardCopy{};
    plan.start = BoardCopy{};
    return true;
}

bool followsPlan(const StrongPlanning& plan, const Position& p, int day) {
    if (plan.side != p.sideToMove || plan.day != day) return false;
    const uint64_t now = planningHash(p.map, p.units, p.funds, p.enemyFunds, p.sideToMove);
    if (plan.planning) return now == plan.startHash;
    if (!plan.ready) return false;
    return now == (plan.next < plan.bestBefore.size() ? plan.bestBefore[plan.next] : plan.bestAfter);
}

std::optional<Command> nextPlannedMove(StrongPlanning& plan) {
    if (plan.next >= plan.bestMoves.size()) return std::nullopt;
    return plan.bestMoves[plan.next++];
}
