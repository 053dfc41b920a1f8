/*
 * Plays out the enemy's next turn on a copy of the board and scores positions in funds.
 * playEnemyAnswer copies the position into an Answer, which keeps three views in step: the unit
 * lists, the occupant grid, and the living lists that movement ranges read. It computes each armed
 * or capturing enemy unit's reach, then runs strikeAll. Capture units then move, using reaches
 * rebuilt after the blows. A second strikeAll follows for the capture units left without a target.
 * Fallen units are erased only at the very end, so list indices stay valid throughout;
 * buildingWorth and positionWorth give the scale that blowWorth and the capture choice weigh
 * against.
 */
#include "ai/strong_answer.h"

#include <algorithm>

#include "ai/strong_board.h"
#include "rules/buildings.h"
#include "rules/combat.h"
#include "rules/move_range.h"
#include "rules/victory.h"

namespace {

// A building's income counts this many rounds.
constexpr long long kIncomeRounds = 10;
// A factory whole: the units it can still buy, beyond its income.
constexpr long long kFactoryWorth = 6000;
// Half of this is counted for any owned headquarters cell in buildingWorth, and twice it is
// charged in positionWorth to a side with no headquarters cell left.
constexpr long long kHeadquartersWorth = 100'000'000LL;

bool isFactory(const TerrainType& row) { return (row.flags & kFactoryFlag) != 0; }
// Compares the terrain index with both sides' headquarters rows, so it matches either side's
// headquarters whoever owns it.
bool isHeadquarters(int terrain) { return terrain == kHeadquartersRow[0] || terrain == kHeadquartersRow[1]; }

// The working state of one answer; aggregate-initialised in declaration order, so the two trailing
// braces at its construction are occupant and then living, which is declared further down.
struct Answer {
    const TerrainTable& terrainTypes;
    const UnitTypeTable& unitTypes;
    int side;
    int enemy;
    int width;
    int height;
    BoardCopy board;
    std::vector<int> occupant;  // per cell: -1 or side * kUnitLimit + index, living units only

    // Cells are numbered row by row: with width 20, cell 47 is row 2, column 7.
    MapCell& cell(int c) { return board.map[static_cast<size_t>(c / width)][static_cast<size_t>(c % width)]; }
    const TerrainType& row(int c) { return terrainTypes[static_cast<size_t>(cell(c).terrain)]; }
    Unit& unit(int s, int i) { return board.units[static_cast<size_t>(s)][static_cast<size_t>(i)]; }
    const UnitType& typeOf(const Unit& u) const { return unitTypes[static_cast<size_t>(u.type)]; }
    int cellOf(const Unit& u) const { return u.y * width + u.x; }

    // What the change of a cell means to us: what our building loses, what the enemy's gains.
    long long groundLoss(const MapCell& before, const MapCell& after) const {
        const TerrainType& was = terrainTypes[static_cast<size_t>(before.terrain)];
        const TerrainType& now = terrainTypes[static_cast<size_t>(after.terrain)];
        // A building that changes owner counts as wholly lost to its old owner, not just worn.
        const long long lost = buildingWorth(was, before) - (now.owner == was.owner ? buildingWorth(now, after) : 0);
        if (was.owner == side + 1) return lost;
        if (was.owner == enemy + 1) return -lost;
        return 0;
    }

    // The enemy unit's blow from cell from on our unit at cell to, as the enemy weighs it: what it
    // takes from us less what the answer takes from it.
    long long blowWorth(const Unit& striker, int from, const Unit& target, int to) {
        const CombatForecast f = forecastBattle(striker, cell(from), target, cell(to), unitTypes, terrainTypes);
        const UnitType& theirs = typeOf(striker);
        const UnitType& ours = typeOf(target);
        // unitWorth scales price by hp: price 1000, maxHp 10, hp 7, loss 3 gives 700 - 400 = 300;
        // min keeps overkill from counting.
        long long worth = unitWorth(ours, target.hp) - unitWorth(ours, target.hp - std::min(f.defenderLoss, target.hp));
        worth -= unitWorth(theirs, striker.hp) - unitWorth(theirs, striker.hp - std::min(f.attackerLoss, striker.hp));
        // A kill also adds a quarter of full-health worth, 250 for that same type.
        if (f.defenderLoss >= target.hp) worth += unitWorth(ours, ours.maxHp) / 4;  // it acts no more
        worth += groundLoss(cell(to), f.defenderCell) - groundLoss(cell(from), f.attackerCell);
        return worth;
    }

    // Precondition: to holds one of our units. The forecast is taken before the striker is moved,
    // and its old cell is cleared before from is claimed, so a striker hitting from where it
    // stands keeps its place in the grid.
    void strike(int e, int from, int to) {
        Unit& striker = unit(enemy, e);
        Unit& target = unit(side, occupant[static_cast<size_t>(to)] % kUnitLimit);
        const CombatForecast f = forecastBattle(striker, cell(from), target, cell(to), unitTypes, terrainTypes);
        occupant[static_cast<size_t>(cellOf(striker))] = -1;
        striker.x = from % width;
        striker.y = from / width;
        occupant[static_cast<size_t>(from)] = enemy * kUnitLimit + e;
        if (striker.ammo > 0) --striker.ammo;
        if (target.ammo > 0) --target.ammo;
        striker.hp -= f.attackerLoss;
        target.hp -= f.defenderLoss;
        cell(to) = f.defenderCell;
        cell(from) = f.attackerCell;
        // Fallen units leave the grid at once so later contacts and reaches see the cell free, but
        // they stay in the lists with hp at or below zero until the end.
        if (target.hp <= 0) occupant[static_cast<size_t>(to)] = -1;
        if (striker.hp <= 0) occupant[static_cast<size_t>(from)] = -1;
        striker.acted = true;
    }

    // The cells the enemy unit can end its move on, our units and its own standing as they are now.
    UnitLists living;  // the units standing now, for the ranges; renewed once units have fallen
    // Must run again once blows have fallen, or dead units would still block the capture units'
    // paths.
    void countLiving() {
        for (int s = 0; s < 2; ++s) {
            living[static_cast<size_t>(s)].clear();
            for (const Unit& v : board.units[static_cast<size_t>(s)])
                if (v.hp > 0) living[static_cast<size_t>(s)].push_back(v);
        }
    }
    // Budget is the lesser of fuel and move, never below zero; only the square within budget of
    // the unit is scanned. Cells held by other living units are dropped, but the unit's own cell
    // stays, so standing still is a choice.
    std::vector<int> reach(int e, MoveRange& range) {
        const Unit& u = unit(enemy, e);
        const UnitType& t = typeOf(u);
        const int budget = std::max(std::min(u.fuel, t.move), 0);
        range.fill(enemy, t.moveType, living, board.map, terrainTypes, budget, -1, u.x, u.y);
        std::vector<int> cells;
        for (int y = std::max(0, u.y - budget); y <= std::min(height - 1, u.y + budget); ++y)
            for (int x = std::max(0, u.x - budget); x <= std::min(width - 1, u.x + budget); ++x) {
                const int cost = range.costAt(x, y);
                if (cost >= kImpassable || cost > budget) continue;
                const int c = y * width + x;
                if (occupant[static_cast<size_t>(c)] < 0 || c == cellOf(u)) cells.push_back(c);
            }
        return cells;
    }

    // One possible blow: enemy unit index, the cell struck from, the cell of our unit struck.
    struct Contact {
        int enemy, from, to;
    };
    // Every blow the enemy units that strike could make: from a cell of their reach on a unit of
    // ours next to it.
    std::vector<Contact> contacts(const std::vector<std::vector<int>>& reaches) {
        // Built once per strikeAll call from the units' positions at that moment; later blows can
        // make entries stale, which strikeAll rechecks.
        std::vector<Contact> found;
        for (int e = 0; e < static_cast<int>(reaches.size()); ++e)
            for (int from : reaches[static_cast<size_t>(e)]) {
                const int x = from % width;
                const int y = from / width;
                const int around[4] = {y > 0 ? from - width : -1, x > 0 ? from - 1 : -1, x + 1 < width ? from + 1 : -1,
                                       y + 1 < height ? from + width : -1};
                for (int to : around) {
                    if (to < 0) continue;
                    const int who = occupant[static_cast<size_t>(to)];
                    if (who >= 0 && who / kUnitLimit == side) found.push_back(Contact{e, from, to});
                }
            }
        return found;
    }

    // The strongest blows, one at a time, while one is worth making to the enemy.
    int strikeAll(const std::vector<uint8_t>& strikers, std::vector<uint8_t>& used, std::vector<std::vector<int>>& reaches) {
        // Each round rescans every contact against the board as earlier blows left it, makes the
        // single best one, and marks its striker used, so each unit strikes at most once across
        // both calls. It ends when no blow is worth more than zero.
        const std::vector<Contact> all = contacts(reaches);
        int blows = 0;
        for (;;) {
            long long best = 0;
            const Contact* chosen = nullptr;
            for (const Contact& c : all) {
                if (!strikers[static_cast<size_t>(c.enemy)] || used[static_cast<size_t>(c.enemy)]) continue;
                const Unit& striker = unit(enemy, c.enemy);
                const int standing = occupant[static_cast<size_t>(c.from)];
                // The from cell must be empty or the striker's own: a cell taken by an earlier
                // striker is skipped.
                if (standing >= 0 && c.from != cellOf(striker)) continue;
                const int who = occupant[static_cast<size_t>(c.to)];
                // The target may have fallen to an earlier blow this call.
                if (who < 0 || who / kUnitLimit != side) continue;
                const long long worth = blowWorth(striker, c.from, unit(side, who % kUnitLimit), c.to);
                if (worth > best) {
                    best = worth;
                    // Points into all, which is never changed, so the pointer stays valid.
                    chosen = &c;
                }
            }
            if (!chosen) return blows;
            used[static_cast<size_t>(chosen->enemy)] = 1;
            strike(chosen->enemy, chosen->from, chosen->to);
            ++blows;
        }
    }
};

}  // namespace

// Unowned cells are worth nothing. Income counts for kIncomeRounds rounds, so 200 a round gives
// 2000.
long long buildingWorth(const TerrainType& row, const MapCell& cell) {
    if (row.owner <= 0) return 0;
    long long worth = static_cast<long long>(buildingIncome(row, cell)) * kIncomeRounds;
    if (isHeadquarters(cell.terrain)) {
        // Each point of durability dearer the fewer are left: wrecked, the match is lost.
        worth += kHeadquartersWorth / 2;
        // The last points weigh most: durability 3 adds 22522 + 50300 + 200300 = 273122 on top of
        // the half.
        for (int d = std::max(cell.durability, 0); d > 0; --d) worth += 300 + 200000 / (static_cast<long long>(d) * d);
        if (cell.durability < 0) worth += kHeadquartersWorth / 2;
    } else if (isFactory(row) && row.durability > 0) {
        // Scales from half to all of kFactoryWorth: maximum 10, current 4 gives 6000 * 14 / 20 =
        // 4200; zero durability still gives 3000.
        worth += kFactoryWorth * (std::max(cell.durability, 0) + row.durability) / (2 * row.durability);
    } else if (isFactory(row)) {
        worth += kFactoryWorth;
    }
    return worth;
}

long long positionWorth(const BoardCopy& p, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes, int side) {
    // Each side's units and owned buildings count for it and against the other; units at or below
    // zero hp add nothing.
    long long worth = static_cast<long long>(p.funds[static_cast<size_t>(side)]) - p.funds[static_cast<size_t>(1 - side)];
    for (int s = 0; s < 2; ++s) {
        const long long sign = s == side ? 1 : -1;
        for (const Unit& u : p.units[static_cast<size_t>(s)])
            worth += sign * unitWorth(unitTypes[static_cast<size_t>(u.type)], u.hp);
    }
    // Presence is judged by terrain row alone, on any owned cell.
    bool headquarters[2] = {false, false};
    for (const auto& line : p.map)
        for (const MapCell& c : line) {
            const TerrainType& row = terrainTypes[static_cast<size_t>(c.terrain)];
            if (row.owner <= 0) continue;
            if (c.terrain == kHeadquartersRow[0]) headquarters[0] = true;
            if (c.terrain == kHeadquartersRow[1]) headquarters[1] = true;
            worth += (row.owner == side + 1 ? 1 : -1) * buildingWorth(row, c);
        }
    if (!headquarters[side]) worth -= 2 * kHeadquartersWorth;
    if (!headquarters[1 - side]) worth += 2 * kHeadquartersWorth;
    return worth;
}

AnswerOutcome playEnemyAnswer(const BoardCopy& position, const TerrainTable& terrainTypes,
                              const UnitTypeTable& unitTypes, int side) {
    // board starts as a full copy of position; the caller's position is never changed.
    Answer a{terrainTypes, unitTypes, side, 1 - side, mapWidth(position.map), mapHeight(position.map), position, {}, {}};
    a.countLiving();
    AnswerOutcome outcome;
    a.occupant.assign(static_cast<size_t>(a.width) * static_cast<size_t>(a.height), -1);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < static_cast<int>(a.board.units[static_cast<size_t>(s)].size()); ++i) {
            const Unit& u = a.unit(s, i);
            // Off-map and dead units stay off the grid.
            if (u.x >= 0 && u.y >= 0 && u.x < a.width && u.y < a.height && u.hp > 0)
                a.occupant[static_cast<size_t>(a.cellOf(u))] = s * kUnitLimit + i;
        }
    const int enemies = static_cast<int>(a.board.units[static_cast<size_t>(a.enemy)].size());
    MoveRange range;
    std::vector<std::vector<int>> reaches(static_cast<size_t>(enemies));
    std::vector<uint8_t> strikers(static_cast<size_t>(enemies), 0);
    std::vector<uint8_t> capturers(static_cast<size_t>(enemies), 0);
    std::vector<uint8_t> used(static_cast<size_t>(enemies), 0);
    for (int e = 0; e < enemies; ++e) {
        const Unit& u = a.unit(a.enemy, e);
        const UnitType& t = a.typeOf(u);
        capturers[static_cast<size_t>(e)] = capturesBuildings(t) ? 1 : 0;
        // Capture units never strike in the first pass; units that neither strike nor capture get
        // no reach, hence no contacts.
        strikers[static_cast<size_t>(e)] = u.ammo != 0 && t.attack > 0 && !capturesBuildings(t) ? 1 : 0;
        if (strikers[static_cast<size_t>(e)] || capturers[static_cast<size_t>(e)])
            reaches[static_cast<size_t>(e)] = a.reach(e, range);
    }
    outcome.blows = a.strikeAll(strikers, used, reaches);

    // The capture units, with the ground the blows have cleared: our headquarters first, else the
    // building worth most to take; one with nothing to take strikes instead.
    std::vector<uint8_t> capturerStrikes(static_cast<size_t>(enemies), 0);
    // Refreshes the living lists first, so units of ours that fell no longer block the capture
    // units' routes.
    a.countLiving();
    for (int e = 0; e < enemies; ++e) {
        if (!capturers[static_cast<size_t>(e)] || a.unit(a.enemy, e).hp <= 0) continue;
        const std::vector<int> cells = a.reach(e, range);
        int best = -1;
        long long bestWorth = 0;
        for (int c : cells) {
            const TerrainType& row = a.row(c);
            if (!capturableBy(row, a.enemy)) continue;
            // Other buildings get their worth plus one, so a worthless capturable cell still beats
            // the starting 0; one of ours counts double.
            long long worth = a.cell(c).terrain == kHeadquartersRow[side] ? kHeadquartersWorth
                                                                          : buildingWorth(row, a.cell(c)) + 1;
            if (row.owner == side + 1) worth *= 2;
            if (worth > bestWorth) {
                bestWorth = worth;
                best = c;
            }
        }
        // With nothing to take, it may strike in the second pass if armed, from the reach just
        // computed.
        if (best < 0) {
            capturerStrikes[static_cast<size_t>(e)] = a.unit(a.enemy, e).ammo != 0 && a.typeOf(a.unit(a.enemy, e)).attack > 0;
            reaches[static_cast<size_t>(e)] = cells;
            continue;
        }
        Unit& u = a.unit(a.enemy, e);
        // Updating occupant before the next capture unit's reach keeps two of them off one cell;
        // used stops this one from striking afterwards.
        a.occupant[static_cast<size_t>(a.cellOf(u))] = -1;
        u.x = best % a.width;
        u.y = best / a.width;
        a.occupant[static_cast<size_t>(best)] = a.enemy * kUnitLimit + e;
        used[static_cast<size_t>(e)] = 1;
        // The headquarters test reads the terrain before captureCell is handed the cell to change.
        if (a.cell(best).terrain == kHeadquartersRow[side]) outcome.headquartersLost = true;
        captureCell(a.cell(best), terrainTypes, a.enemy);
        ++outcome.captures;
    }
    // Only capture units flagged above take part; the first pass's strikers are all marked used or
    // carry no flag here.
    outcome.blows += a.strikeAll(capturerStrikes, used, reaches);

    for (int s = 0; s < 2; ++s) {
        auto& list = a.board.units[static_cast<size_t>(s)];
        // Erasing waits until now because occupant stores list indices that erasing would shift.
        list.erase(std::remove_if(list.begin(), list.end(), [](const Unit& u) { return u.hp <= 0; }), list.end());
    }
    // Also set when enemyHeadquartersGone reports so for the final board.
    outcome.headquartersLost = outcome.headquartersLost || enemyHeadquartersGone(a.board.map, a.enemy);
    outcome.after = std::move(a.board);
    return outcome;
}
