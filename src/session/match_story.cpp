/*
 * Turns the command log into readable lines and per-day samples by carrying the commands out again
 * on a private copy of the position. startStory copies the map, units, players and tally and takes
 * the first sample. Each tellCommands call then applies commands from commandsTold onward:
 * lineBefore records the state before a command, applyCommand carries it out, and lineAfter
 * records what it changed. A DaySample is pushed whenever the tally's day changes. storyLineText
 * and storyLineCells turn a finished line into text and into cells to show. Once stopped is set,
 * nothing more is told until startStory runs again.
 */
#include "session/match_story.h"

#include <algorithm>

#include "platform/catalog.h"
#include "platform/kit.h"
#include "rules/apply_command.h"
#include "rules/unit_at.h"

namespace {

// c[0] is the column and c[1] the row; the column is checked against that row's own width.
bool onMap(const GameMap& map, Cell c) {
    return c[1] >= 0 && c[1] < mapHeight(map) && c[0] >= 0 && c[0] < static_cast<int>(map[static_cast<size_t>(c[1])].size());
}

// For an off-map cell, both the before and after values stay -1, so wearText reports no change.
GroundChange groundBefore(const GameMap& map, Cell c) {
    GroundChange g;
    g.cell = c;
    if (!onMap(map, c)) return g;
    const MapCell& cell = cellAt(map, c[0], c[1]);
    g.terrainBefore = g.terrainAfter = cell.terrain;
    g.durabilityBefore = g.durabilityAfter = cell.durability;
    return g;
}

void groundAfter(const GameMap& map, GroundChange& g) {
    if (!onMap(map, g.cell)) return;
    const MapCell& cell = cellAt(map, g.cell[0], g.cell[1]);
    g.terrainAfter = cell.terrain;
    g.durabilityAfter = cell.durability;
}

// Gives 0 when the cell is empty or holds the other side's unit, which a battle line reads as
// destroyed.
int hpOn(const UnitLists& units, Cell c, int side) {
    const UnitPlace at = unitAt(units, c);
    if (at.side != side) return 0;
    return units[static_cast<size_t>(at.side)][static_cast<size_t>(at.index)].hp;
}

// The line of a command about to be carried out, with what stands before it.
StoryLine lineBefore(const MatchStory& s, const Command& c) {
    StoryLine line;
    line.day = s.tally.day;
    line.side = c.side;
    // A side outside 0 and 1 gets a line with only the day and side filled in, of kind Move.
    if (c.side < 0 || c.side > 1) return line;
    const auto& list = s.units[static_cast<size_t>(c.side)];
    if (c.kind == CommandKind::Buy) {
        line.kind = StoryKind::Buy;
        line.unitType = c.unitType;
        line.to = c.factory;
        return line;
    }
    if (c.kind == CommandKind::EndTurn) {
        line.kind = StoryKind::TurnEnd;
        return line;
    }
    // A unit the copy does not have: the command is refused below and the story stops.
    if (c.unit < 0 || c.unit >= static_cast<int>(list.size())) return line;
    const Unit& u = list[static_cast<size_t>(c.unit)];
    line.unitType = u.type;
    line.from = {u.x, u.y};
    // to is the route's first cell; with an empty route, the unit acted where it stood.
    line.to = c.route.empty() ? line.from : c.route.front();
    line.hpBefore = line.hpAfter = u.hp;
    // Any action other than these three is told as a plain move.
    line.kind = c.action == UnitAction::Attack     ? StoryKind::Battle
                : c.action == UnitAction::Capture  ? StoryKind::Capture
                : c.action == UnitAction::BuildRepair ? StoryKind::Work
                                                      : StoryKind::Move;
    line.ground = groundBefore(s.map, line.to);
    if (line.kind == StoryKind::Battle) {
        line.target = c.target;
        line.enemyGround = groundBefore(s.map, c.target);
        // Read before the command runs, so this is the enemy's hit points before the attack.
        if (const Unit* enemy = unitOn(s.units, c.target)) {
            line.enemyType = enemy->type;
            line.enemyHpBefore = enemy->hp;
        }
    }
    return line;
}

void lineAfter(const MatchStory& s, StoryLine& line, const Command& c) {
    if (line.kind == StoryKind::Battle) {
        // The attacker is looked up at its destination after the command, so an attacker destroyed
        // there reads as 0 hit points.
        line.hpAfter = hpOn(s.units, line.to, c.side);
        line.enemyHpAfter = hpOn(s.units, line.target, 1 - c.side);
        groundAfter(s.map, line.enemyGround);
    }
    groundAfter(s.map, line.ground);
}

std::string sideName(const Players& players, int side) {
    if (side < 0 || side > 1) return "?";
    return sys::clippedText(players[static_cast<size_t>(side)].name, 16);
}

std::string unitName(const UnitTypeTable& unitTypes, int type) {
    return type >= 0 && type < static_cast<int>(unitTypes.size()) ? tr(unitTypes[static_cast<size_t>(type)].name) : "?";
}

std::string terrainName(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size()) ? tr(terrainTypes[static_cast<size_t>(row)].name) : "?";
}

// Cells are named as the editor and the rules reference count them, from 1.
std::string cellName(Cell c) { return trFormat("(%d,%d)", c[0] + 1, c[1] + 1); }

// "耐久 20→15" for ground that wore, "道路に" for ground that was wrecked into another; "" for
// ground that did not change.
std::string wearText(const GroundChange& g, const TerrainTable& terrainTypes) {
    // A terrain change takes precedence over wear. Example: same terrain with durability 20 then
    // 15 gives the durability text; a wall wrecked into road gives the terrain text.
    if (g.terrainBefore != g.terrainAfter)
        return trFormat("%sが%sに", terrainName(terrainTypes, g.terrainBefore).c_str(),
                        terrainName(terrainTypes, g.terrainAfter).c_str());
    if (g.durabilityBefore != g.durabilityAfter)
        return trFormat("%s 耐久%d→%d", terrainName(terrainTypes, g.terrainAfter).c_str(), g.durabilityBefore,
                        g.durabilityAfter);
    return "";
}

}  // namespace

// Worth is the sum over units of price × hp / maxHp. Example: price 1000, hp 7, maxHp 10 adds 700.
// A unit type with maxHp 0 counts at full price, and units of unknown type are skipped. The sum is
// kept in a long and capped at 2,000,000,000 to fit an int. Cells whose terrain owner is 1 or 2
// count as buildings for side 0 or 1.
DaySample samplePosition(const GameMap& map, const UnitLists& units, const Players& players,
                         const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes) {
    DaySample d;
    for (size_t side = 0; side < 2; ++side) {
        d.funds[side] = players[side].funds;
        d.units[side] = static_cast<int>(units[side].size());
        long worth = 0;
        for (const Unit& u : units[side]) {
            if (u.type < 0 || u.type >= static_cast<int>(unitTypes.size())) continue;
            const UnitType& t = unitTypes[static_cast<size_t>(u.type)];
            worth += t.maxHp > 0 ? static_cast<long>(t.price) * u.hp / t.maxHp : t.price;
        }
        d.worth[side] = static_cast<int>(std::min<long>(worth, 2000000000L));
    }
    for (const auto& row : map)
        for (const MapCell& cell : row) {
            if (cell.terrain < 0 || cell.terrain >= static_cast<int>(terrainTypes.size())) continue;
            const int owner = terrainTypes[static_cast<size_t>(cell.terrain)].owner;
            if (owner == 1 || owner == 2) ++d.buildings[static_cast<size_t>(owner - 1)];
        }
    return d;
}

namespace {

// Adds the story's own day and attack counts to the position sample.
DaySample sampleNow(const MatchStory& s, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes) {
    DaySample d = samplePosition(s.map, s.units, s.players, terrainTypes, unitTypes);
    d.day = s.tally.day;
    d.blows = s.blows;
    return d;
}

}  // namespace

void startStory(MatchStory& story, const GameMap& map, const UnitLists& units, const Players& players, int sideToMove,
                const MatchTally& tally, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes) {
    // Clears every earlier line, sample, count and the stopped flag.
    story = MatchStory{};
    story.started = true;
    story.map = map;
    story.units = units;
    story.players = players;
    // The copy plays no part in the match: it answers no input and draws nothing.
    for (Player& p : story.players) {
        p.input = nullptr;
        p.reachable.clear();
    }
    story.sideToMove = sideToMove;
    story.tally = tally;
    story.now = sampleNow(story, terrainTypes, unitTypes);
    // The first entry of days is the starting position, even if the story starts partway through a
    // day.
    story.days.push_back(story.now);
}

void tellCommands(MatchStory& s, const std::vector<Command>& log, const UnitTypeTable& unitTypes,
                  const TerrainTable& terrainTypes) {
    if (!s.started) return;
    // A log shorter than what was told belongs to another match: the story cannot follow it.
    if (log.size() < s.commandsTold) s.stopped = true;
    while (!s.stopped && s.commandsTold < log.size()) {
        const Command& c = log[s.commandsTold];
        StoryLine line = lineBefore(s, c);
        // Earnings, funds and list sizes are captured before the command; their differences
        // afterwards give the line's income, cost and the tally's list changes.
        const std::array<int, 2> earned = s.tally.earned;
        const std::array<int, 2> funds{s.players[0].funds, s.players[1].funds};
        const std::array<size_t, 2> sizes{s.units[0].size(), s.units[1].size()};
        std::vector<int> hpBefore;
        const int nextSide = 1 - s.sideToMove;
        // At an end of turn, the next side's hit points are kept by list index, so repairs can be
        // counted afterwards.
        if (c.kind == CommandKind::EndTurn && nextSide >= 0 && nextSide < 2)
            for (const Unit& u : s.units[static_cast<size_t>(nextSide)]) hpBefore.push_back(u.hp);
        MatchPosition position{s.map, s.units, s.players, s.sideToMove, s.tally, unitTypes, terrainTypes};
        int winner = -1;
        // Every command of the log was carried out already: the widest allowance refuses none of them.
        if (!applyCommand(position, c, kComputerAllowance, winner).empty()) {
            s.stopped = true;
            break;
        }
        tallyListChanges(s.tally, sizes, s.units);
        ++s.commandsTold;
        lineAfter(s, line, c);
        // won holds only when the winner applyCommand reports is the side that gave the command.
        line.won = winner == c.side;
        if (c.kind == CommandKind::Buy || line.kind == StoryKind::Work)
            line.cost = funds[static_cast<size_t>(c.side)] - s.players[static_cast<size_t>(c.side)].funds;
        if (line.kind == StoryKind::Battle) ++s.blows[static_cast<size_t>(c.side)];
        if (c.kind == CommandKind::EndTurn) {
            for (size_t side = 0; side < 2; ++side) line.income[side] = s.tally.earned[side] - earned[side];
            if (nextSide >= 0 && nextSide < 2) {
                const auto& units = s.units[static_cast<size_t>(nextSide)];
                // A unit counts as repaired when its hit points at the same index rose; indexes
                // past the shorter list are ignored.
                for (size_t i = 0; i < units.size() && i < hpBefore.size(); ++i)
                    if (units[i].hp > hpBefore[i]) ++line.repaired;
                // Service cost is funds before plus income minus funds after. Example: 3000 + 2000
                // − 4600 gives 400.
                line.serviceCost = funds[static_cast<size_t>(nextSide)] + line.income[static_cast<size_t>(nextSide)] -
                                   s.players[static_cast<size_t>(nextSide)].funds;
            }
        }
        s.lines.push_back(line);
        // A new day's sample carries the income of the end of turn that began it.
        if (s.tally.day != s.days.back().day) {
            DaySample start = sampleNow(s, terrainTypes, unitTypes);
            for (size_t side = 0; side < 2; ++side) start.income[side] = line.income[side];
            s.days.push_back(start);
        }
    }
    // sampleNow leaves income at zero, so the latest day's income is copied in.
    s.now = sampleNow(s, terrainTypes, unitTypes);
    s.now.income = s.days.back().income;
}

std::string storyLineText(const StoryLine& l, const Players& players, const UnitTypeTable& unitTypes,
                          const TerrainTable& terrainTypes) {
    const std::string who = sideName(players, l.side);
    const std::string unit = unitName(unitTypes, l.unitType);
    // A unit that did not move is named by one cell; otherwise by from→to.
    const std::string walk = l.from == l.to ? cellName(l.to) : cellName(l.from) + "→" + cellName(l.to);
    std::string text;
    switch (l.kind) {
        case StoryKind::Move:
            text = trFormat("%s %s %s 待機", who.c_str(), unit.c_str(), walk.c_str());
            break;
        case StoryKind::Battle: {
            text = trFormat("%s %s %s 攻撃 %s%s HP%d→%d、%s HP%d→%d", who.c_str(), unit.c_str(), walk.c_str(),
                            unitName(unitTypes, l.enemyType).c_str(), cellName(l.target).c_str(), l.enemyHpBefore,
                            l.enemyHpAfter, unit.c_str(), l.hpBefore, l.hpAfter);
            // The enemy's ground is told before the attacker's, and ground that did not change
            // adds nothing.
            for (const GroundChange* g : {&l.enemyGround, &l.ground}) {
                const std::string wear = wearText(*g, terrainTypes);
                if (!wear.empty()) text += tr("、") + wear;
            }
            break;
        }
        case StoryKind::Capture:
            text = trFormat("%s %s %s %sを占領", who.c_str(), unit.c_str(), walk.c_str(),
                            terrainName(terrainTypes, l.ground.terrainBefore).c_str());
            break;
        case StoryKind::Work:
            // A change of terrain means something was built; the same terrain means it was
            // repaired.
            text = l.ground.terrainBefore != l.ground.terrainAfter
                       ? trFormat("%s %s %s %sを建設（%d）", who.c_str(), unit.c_str(), walk.c_str(),
                                  terrainName(terrainTypes, l.ground.terrainAfter).c_str(), l.cost)
                       : trFormat("%s %s %s %sを修理 耐久%d→%d（%d）", who.c_str(), unit.c_str(), walk.c_str(),
                                  terrainName(terrainTypes, l.ground.terrainAfter).c_str(), l.ground.durabilityBefore,
                                  l.ground.durabilityAfter, l.cost);
            break;
        case StoryKind::Buy:
            text = trFormat("%s %sを生産 %s（%d）", who.c_str(), unit.c_str(), cellName(l.to).c_str(), l.cost);
            break;
        case StoryKind::TurnEnd: {
            text = trFormat("%s ターン終了", who.c_str());
            // The side after the one ending its turn is the one whose units were serviced.
            const int next = 1 - l.side;
            if (l.income[0] != 0 || l.income[1] != 0)
                text += trFormat("　収入 %s+%d %s+%d", sideName(players, 0).c_str(), l.income[0],
                                 sideName(players, 1).c_str(), l.income[1]);
            if (l.repaired > 0)
                text += trFormat("　%s %d部隊を補給・修理（%d）", sideName(players, next).c_str(), l.repaired, l.serviceCost);
            break;
        }
    }
    // The win mark is added to a line of any kind.
    if (l.won) text += tr("　勝利");
    return text;
}

std::vector<Cell> storyLineCells(const StoryLine& l) {
    switch (l.kind) {
        case StoryKind::Battle:
            // The attacked cell comes first, so the view goes to the target; a unit that moved
            // before attacking adds its origin last.
            return l.from == l.to ? std::vector<Cell>{l.target, l.to} : std::vector<Cell>{l.target, l.to, l.from};
        case StoryKind::Buy:
            return {l.to};
        case StoryKind::TurnEnd:
            return {};
        default:
            return l.from == l.to ? std::vector<Cell>{l.to} : std::vector<Cell>{l.to, l.from};
    }
}
