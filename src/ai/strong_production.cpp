#include "ai/strong_production.h"

#include <algorithm>

#include "ai/strong_board.h"
#include "rules/buildings.h"
#include "rules/purchase.h"
#include "rules/combat.h"

namespace {

constexpr int kMostCaptureUnits = 6;
// How many capture units at most it matches the enemy's with in the race for neutral buildings.
constexpr int kMostRacingCaptureUnits = 12;
// A combat type that loses this much in its exchanges (per 1000 funds) is not bought.
constexpr long long kWorstMerit = -300;
// Capture units bought before anything else.
constexpr int kFirstCaptureUnits = 2;

// What our unit of type mine wins over the enemy unit, both whole on open ground: the exchange
// when ours strikes plus the exchange when theirs does, from our side, in funds.
long long exchange(int mine, int theirs, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    const UnitType& a = unitTypes[static_cast<size_t>(mine)];
    const UnitType& b = unitTypes[static_cast<size_t>(theirs)];
    const Unit ours{0, 0, false, mine, a.maxHp, a.maxFuel, a.maxAmmo, -1};
    const Unit enemy{0, 0, false, theirs, b.maxHp, b.maxFuel, b.maxAmmo, -1};
    MapCell open;
    open.terrain = 0;
    open.durability = terrainTypes.empty() ? -1 : terrainTypes[0].durability;
    auto lost = [](const UnitType& t, const Unit& u, int loss) { return unitWorth(t, u.hp) - unitWorth(t, u.hp - std::min(loss, u.hp)); };
    const CombatForecast strike = forecastBattle(ours, open, enemy, open, unitTypes, terrainTypes);
    const CombatForecast struck = forecastBattle(enemy, open, ours, open, unitTypes, terrainTypes);
    return lost(b, enemy, strike.defenderLoss) - lost(a, ours, strike.attackerLoss) + lost(b, enemy, struck.attackerLoss) -
           lost(a, ours, struck.defenderLoss);
}

// Whether our whole unit of type mine takes hit points from their whole one on open ground.
bool hurts(int mine, int theirs, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    const UnitType& a = unitTypes[static_cast<size_t>(mine)];
    const UnitType& b = unitTypes[static_cast<size_t>(theirs)];
    const Unit ours{0, 0, false, mine, a.maxHp, a.maxFuel, a.maxAmmo, -1};
    const Unit enemy{0, 0, false, theirs, b.maxHp, b.maxFuel, b.maxAmmo, -1};
    MapCell open;
    open.terrain = 0;
    open.durability = terrainTypes.empty() ? -1 : terrainTypes[0].durability;
    return forecastBattle(ours, open, enemy, open, unitTypes, terrainTypes).defenderLoss > 0;
}

}  // namespace

PurchasePlan planStrongProduction(const Position& position, bool saves, const std::vector<Cell>& closed) {
    const GameMap& map = position.map;
    const UnitTypeTable& unitTypes = position.unitTypes;
    const TerrainTable& terrainTypes = position.terrainTypes;
    const int side = position.sideToMove;
    // The purchases are made on a copy, so each one sees the units and funds the ones before left.
    UnitLists units = position.units;
    int funds = position.funds;
    PurchasePlan plan;
    const StrongBoard board(map, terrainTypes, unitTypes, units, side);
    auto& own = units[static_cast<size_t>(side)];
    const auto& enemies = units[static_cast<size_t>(board.enemy)];

    std::vector<int> factories;
    int toCapture = 0;
    int neutral = 0;
    for (int c = 0; c < board.width * board.height; ++c) {
        const TerrainType& row = board.rowOf(c);
        if (capturableBy(row, side)) ++toCapture;
        if (row.owner == 0) ++neutral;
        if ((row.flags & kFactoryFlag) && row.owner == side + 1) factories.push_back(c);
    }
    int captureUnits = 0;
    int builders = 0;
    for (const Unit& u : own) {
        const int role = board.typeOf(u).role;
        if (role & kRoleCaptures) ++captureUnits;
        else if (role & kRoleBuilds) ++builders;
    }

    // The capture type: the fastest, then the cheapest.
    int captureType = -1;
    int builderType = -1;
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        auto better = [&](int current) {
            if (current < 0) return true;
            const UnitType& c = unitTypes[static_cast<size_t>(current)];
            return t.move > c.move || (t.move == c.move && t.price < c.price);
        };
        if (capturesBuildings(t) && better(captureType)) captureType = i;
        if (buildsAndRepairs(t) && !capturesBuildings(t) && better(builderType)) builderType = i;
    }
    // Work for a builder: a site to build on, or an own building that has lost a fifth or more.
    bool builderWork = false;
    for (int c = 0; c < board.width * board.height && !builderWork; ++c) {
        const TerrainType& row = board.rowOf(c);
        const MapCell& cell = board.mapCell(c);
        builderWork = row.buildTo != -1 ||
                      (row.owner == side + 1 && row.durability > 0 && cell.durability * 5 <= row.durability * 4);
    }

    // Combat types by how well they trade, per funds spent, against what the enemy fields,
    // weighed by worth, and against one of each combat type it could buy next.
    std::vector<long long> weight(unitTypes.size(), 0);
    for (const Unit& e : enemies) weight[static_cast<size_t>(e.type)] += unitWorth(board.typeOf(e), e.hp);
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i)
        if (unitTypes[static_cast<size_t>(i)].role == kRoleCombat) weight[static_cast<size_t>(i)] += unitTypes[static_cast<size_t>(i)].price;
    std::vector<std::pair<long long, int>> combat;  // merit per 1000 funds, type
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        if (t.role != kRoleCombat || t.attack <= 0 || t.price <= 0) continue;
        long long merit = 0;
        long long total = 0;
        for (int e = 0; e < static_cast<int>(unitTypes.size()); ++e) {
            const long long w = weight[static_cast<size_t>(e)];
            if (w == 0) continue;
            merit += w * exchange(i, e, unitTypes, terrainTypes);
            total += w;
        }
        combat.push_back({total > 0 ? merit * 1000 / total / t.price : 0, i});
    }
    std::sort(combat.begin(), combat.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    // How far each movement type has from every cell to the enemy headquarters: a factory cut
    // off by water or mountains for a type must not buy it, or the unit never leaves.
    std::vector<int> toEnemy[3];
    for (int m = 0; m < 3; ++m) toEnemy[m] = distanceToGoals(board, m, board.enemyHeadquarters);
    auto reachesFrom = [&](const UnitType& t, int cell) {
        return t.moveType < 0 || t.moveType >= 3 || toEnemy[t.moveType][static_cast<size_t>(cell)] < kFar;
    };

    // Every type the enemy fields, and every combat type it could buy next turn, must meet a
    // type of ours that can hurt it.
    int enemyIncome = 0;
    int income = 0;
    for (int c = 0; c < board.width * board.height; ++c) {
        const TerrainType& row = board.rowOf(c);
        if (row.owner == board.enemy + 1) enemyIncome += buildingIncome(row, board.mapCell(c));
        if (row.owner == side + 1) income += buildingIncome(row, board.mapCell(c));
    }
    std::vector<uint8_t> toAnswer(unitTypes.size(), 0);
    for (const Unit& e : enemies) toAnswer[static_cast<size_t>(e.type)] = 1;
    for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i) {
        const UnitType& t = unitTypes[static_cast<size_t>(i)];
        if (t.role == kRoleCombat && t.attack > 0 && t.price <= position.enemyFunds + enemyIncome)
            toAnswer[static_cast<size_t>(i)] = 1;
    }
    std::vector<uint8_t> answered(unitTypes.size(), 0);
    auto answer = [&](int mine) {
        for (int e = 0; e < static_cast<int>(unitTypes.size()); ++e)
            if (hurts(mine, e, unitTypes, terrainTypes)) answered[static_cast<size_t>(e)] = 1;
    };
    {
        std::vector<uint8_t> fielded(unitTypes.size(), 0);
        for (const Unit& u : own) fielded[static_cast<size_t>(u.type)] = 1;
        for (int i = 0; i < static_cast<int>(unitTypes.size()); ++i)
            if (fielded[static_cast<size_t>(i)]) answer(i);
    }
    // The type that trades best against an enemy type nobody of ours can hurt, paid for by the
    // funds and able to leave the factory at cell; -1 when every type is answered.
    auto answering = [&](int cell) {
        int best = -1;
        long long bestTrade = 0;
        for (int e = 0; e < static_cast<int>(unitTypes.size()); ++e) {
            if (!toAnswer[static_cast<size_t>(e)] || answered[static_cast<size_t>(e)]) continue;
            for (const auto& [merit, i] : combat) {
                const UnitType& t = unitTypes[static_cast<size_t>(i)];
                if (t.price > funds || !reachesFrom(t, cell) || !hurts(i, e, unitTypes, terrainTypes)) continue;
                const long long against = exchange(i, e, unitTypes, terrainTypes) * 1000 / t.price;
                if (best < 0 || against > bestTrade) {
                    best = i;
                    bestTrade = against;
                }
            }
        }
        return best;
    };

    int wantCapture = std::clamp(2 + toCapture / 3, 2, kMostCaptureUnits);
    // In a race for many neutral buildings, an enemy with more capture units takes them all and
    // outearns us for good: while such buildings are left, its capture units are matched.
    int enemyCaptureUnits = 0;
    for (const Unit& e : enemies)
        if (capturesBuildings(board.typeOf(e))) ++enemyCaptureUnits;
    wantCapture = std::max(wantCapture, std::min({enemyCaptureUnits, neutral, kMostRacingCaptureUnits}));
    if (toCapture == 0) wantCapture = 0;
    // Places on the list kept for the capture units still wanted: without them the match
    // cannot be won by capture.
    auto reserved = [&] { return std::max(0, wantCapture - captureUnits); };
    // The worth of both armies, ours first.
    long long armies[2] = {0, 0};
    for (int s = 0; s < 2; ++s)
        for (const Unit& u : units[static_cast<size_t>(s == 0 ? side : board.enemy)])
            if (board.typeOf(u).role == kRoleCombat) armies[s] += unitWorth(board.typeOf(u), u.hp);
    std::vector<int> open;
    for (int c : factories) {
        plan.cursor = board.cellXY(c);
        if (board.occupant[static_cast<size_t>(c)] < 0 &&
            std::find(closed.begin(), closed.end(), board.cellXY(c)) == closed.end())
            open.push_back(c);
    }
    for (size_t k = 0; k < open.size(); ++k) {
        const int c = open[k];
        const Cell at = board.cellXY(c);
        if (static_cast<int>(own.size()) + 1 >= kUnitLimit) break;
        // The best trading type that can get from here to the enemy and that the funds pay for.
        // Money is saved only for a type that trades well and that next turn's income pays for;
        // otherwise the best type the funds pay for now is bought, unless it trades badly.
        int best = -1;
        bool saving = false;
        for (const auto& [merit, i] : combat) {
            const UnitType& t = unitTypes[static_cast<size_t>(i)];
            if (!reachesFrom(t, c)) continue;
            if (merit <= 0 && (saving || merit < kWorstMerit)) break;
            if (t.price > funds) {
                saving = saving || (saves && merit > 0 && t.price <= funds + income);
                continue;
            }
            best = i;
            break;
        }
        // Cheap units come first while another factory is left to spend the rest of the money on
        // the combat unit; where none is, a cheap unit instead of the combat unit leaves that
        // money unspent.
        // An enemy army stronger than ours is answered with combat units before more of them.
        auto spendsMore = [&](int cheap) {
            if (cheap < 0 || captureUnits < kFirstCaptureUnits) return false;
            // Behind in arms, the money goes to a combat unit now or to the one it saves for.
            if (best < 0) return saving && armies[1] > armies[0];
            if (armies[1] > armies[0]) return true;
            const int left = funds - unitTypes[static_cast<size_t>(cheap)].price;
            return k + 1 == open.size() || left < unitTypes[static_cast<size_t>(best)].price;
        };
        int type = -1;
        // A capture unit comes before anything: without one the match is never won. Then an
        // enemy type that none of ours can hurt is answered.
        const int unanswered = captureUnits > 0 ? answering(c) : -1;
        if (unanswered >= 0) {
            type = unanswered;
        } else if (captureType >= 0 && captureUnits < wantCapture && !spendsMore(captureType) &&
                   reachesFrom(unitTypes[static_cast<size_t>(captureType)], c)) {
            type = captureType;
            ++captureUnits;
        } else if (builderType >= 0 && builderWork && builders == 0 && !spendsMore(builderType) &&
                   reachesFrom(unitTypes[static_cast<size_t>(builderType)], c)) {
            type = builderType;
            ++builders;
        } else if (static_cast<int>(own.size()) + 1 + reserved() < kUnitLimit) {
            type = best;
        }
        if (type < 0 || unitTypes[static_cast<size_t>(type)].price > funds) continue;
        answer(type);
        funds -= buyOnCopy(units, unitTypes, side, type, at, plan.purchases);
    }
    return plan;
}
