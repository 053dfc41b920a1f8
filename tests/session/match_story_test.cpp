// The match told back from its command log: each command's line on a small match, and the daily
// samples of a recorded match against the positions its replay passes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/save_file.h"
#include "match/match_fixture.h"
#include "rules/combat.h"
#include "session/match_story.h"
#include "session/replay_file.h"
#include "session/replay_scan.h"
#include "data/rule_tables.h"
#include <map>

namespace {

// Builds a map indexed map[y][x] with one cell per character: the terrain row is looked up from
// the character with rowForCode, and the durability is that terrain's full value. The row count
// follows the string count, and each row is as long as its own string.
GameMap mapOf(const std::vector<std::string>& rows, const TerrainTable& terrain) {
    GameMap map;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        std::vector<MapCell> row;
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
            const int t = rowForCode(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            row.push_back(MapCell{x, y, t, terrain[static_cast<size_t>(t)].durability, -1});
        }
        map.push_back(row);
    }
    return map;
}

// hp defaults to 10, which the expected lines below read as a unit at full health (HP10→).
Unit unit(int x, int y, int type, int hp = 10) { return Unit{x, y, false, type, hp, 50, 5, -1}; }

// The routes in these tests list the cell reached first and the unit's own cell last, so a
// one-cell route leaves the unit where it stands. The action defaults to Wait and the target to
// {-1, -1}.
Command move(int side, int index, Route route, UnitAction action = UnitAction::Wait, Cell target = {-1, -1}) {
    Command c;
    c.kind = CommandKind::Move;
    c.side = side;
    c.unit = index;
    c.route = std::move(route);
    c.action = action;
    c.target = target;
    return c;
}

// A Buy command only names the side, the unit type and the factory cell. The price appears only in
// the told line.
Command buy(int side, int type, Cell factory) {
    Command c;
    c.kind = CommandKind::Buy;
    c.side = side;
    c.unitType = type;
    c.factory = factory;
    return c;
}

Command endTurn(int side) {
    Command c;
    c.kind = CommandKind::EndTurn;
    c.side = side;
    return c;
}

// The told lines give cells one-based as (x+1,y+1): the infantry standing at (3,0) is written
// (4,1).
TEST(MatchStory, EachCommandOfTheLogBecomesItsLine) {
    const TerrainTable terrain = testTerrain();
    const UnitTypeTable types = testUnitTypes();
    GameMap map = mapOf({"A...cB", "X.....", "....D."}, terrain);
    map[2][4].durability = 20;  // Blue's city, worn
    UnitLists units;
    units[0] = {unit(3, 0, Infantry), unit(2, 2, Tank)};
    units[1] = {unit(4, 2, Engineer), unit(3, 2, Infantry)};
    Players players;
    for (int side = 0; side < 2; ++side) {
        players[static_cast<size_t>(side)].side = side;
        players[static_cast<size_t>(side)].funds = 5000;
    }
    players[0].name = "赤";
    players[1].name = "青";
    // The battle's numbers come from the combat rules themselves, from the tank at (2,2) against
    // the infantry at (3,2). The expected line therefore follows any change to the tables. The
    // assertion ensures the blow does harm, so the line shows a real drop in HP.
    const CombatForecast blow = forecastCombat(units, map, types, terrain, 2, 2, 3, 2);
    ASSERT_GT(blow.defenderLoss, 0);

    struct Case {
        Command command;
        std::string line;
    };
    const std::vector<Case> cases{
        {move(0, 0, {{4, 0}, {3, 0}}, UnitAction::Capture), "赤 歩兵 (4,1)→(5,1) 都市を占領"},
        {move(0, 1, {{2, 2}}, UnitAction::Attack, {3, 2}),
         "赤 戦車 (3,3) 攻撃 歩兵(4,3) HP10→" + std::to_string(10 - blow.defenderLoss) + "、戦車 HP10→" +
             std::to_string(10 - blow.attackerLoss)},
        {buy(0, Infantry, {0, 1}), "赤 歩兵を生産 (1,2)（1000）"},
        {endTurn(0), "赤 ターン終了"},
        {move(1, 0, {{4, 2}}, UnitAction::BuildRepair), "青 工兵 (5,3) 都市を修理 耐久20→30（200）"},
        // Red holds its headquarters (50), the city it took (30) and its factory (30); Blue its
        // headquarters and the mended city.
        {endTurn(1), "青 ターン終了　収入 赤+1100 青+800"},
        {move(0, 2, {{1, 1}, {0, 1}}), "赤 歩兵 (1,2)→(2,2) 待機"},
    };
    // The telling starts with side 0 to move and an empty tally, so the first day sample is taken
    // from this position.
    MatchStory story;
    startStory(story, map, units, players, 0, MatchTally{}, terrain, types);
    std::vector<Command> log;
    // The log grows by one command per case, and tellCommands is handed the whole log each time.
    // The line count must equal the log length after every call, so no earlier command is told
    // twice. The newest line belongs to the command just added.
    for (const Case& c : cases) {
        log.push_back(c.command);
        tellCommands(story, log, types, terrain);
        // The case's expected line is streamed as the failure message, to show which step stopped.
        ASSERT_FALSE(story.stopped) << c.line;
        ASSERT_EQ(story.lines.size(), log.size());
        EXPECT_EQ(storyLineText(story.lines.back(), players, types, terrain), c.line);
    }
    // The battle's line marks the attacked cell first, then the attacker.
    EXPECT_EQ(storyLineCells(story.lines[1]), (std::vector<Cell>{{3, 2}, {2, 2}}));
    // Day 2 began with Blue's end of turn: its sample holds the income paid and the blow struck.
    ASSERT_EQ(story.days.size(), 2u);
    // days[0] is the sample from the start, and days[1] the one taken when Blue's end of turn
    // opened day 2. Red's single attack is the only blow counted. Red's building count of 3
    // includes the city it captured.
    EXPECT_EQ(story.days[1].day, 2);
    EXPECT_EQ(story.days[1].income, (std::array<int, 2>{1100, 800}));
    EXPECT_EQ(story.days[1].blows, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(story.days[1].buildings, (std::array<int, 2>{3, 2}));
}

TEST(MatchStory, ABattleThatWrecksTheGroundAndDestroysAUnitSaysSo) {
    const TerrainTable terrain = testTerrain();
    const UnitTypeTable types = testUnitTypes();
    GameMap map = mapOf({"A.D...", ".....B"}, terrain);
    // At durability 1, a single blow on this city is enough to leave ruins, as the test expects.
    map[0][2].durability = 1;  // Blue's city, about to fall to ruins
    UnitLists units;
    units[0] = {unit(1, 0, Tank)};
    units[1] = {unit(2, 0, Infantry, 1)};
    Players players;
    players[0].name = "赤";
    players[1].name = "青";
    MatchStory story;
    startStory(story, map, units, players, 0, MatchTally{}, terrain, types);
    // The tank attacks from where it stands, the one-cell route, at the infantry on the city next
    // to it. That infantry has 1 HP.
    const std::vector<Command> log{move(0, 0, {{1, 0}}, UnitAction::Attack, {2, 0})};
    tellCommands(story, log, types, terrain);
    ASSERT_EQ(story.lines.size(), 1u);
    const StoryLine& line = story.lines[0];
    EXPECT_EQ(line.enemyHpAfter, 0);
    EXPECT_EQ(line.enemyGround.terrainAfter, Ruins);
    const std::string text = storyLineText(line, players, types, terrain);
    // The infantry at (2,0) is written one-based as (3,1), and its HP ends at 0.
    EXPECT_NE(text.find("歩兵(3,1) HP1→0"), std::string::npos) << text;
    EXPECT_NE(text.find("都市が廃墟に"), std::string::npos) << text;
}

// A log the story cannot follow (a command its copy refuses) stops the telling there.
TEST(MatchStory, ACommandTheCopyRefusesStopsTheStory) {
    const TerrainTable terrain = testTerrain();
    const UnitTypeTable types = testUnitTypes();
    MatchStory story;
    startStory(story, mapOf({"A....B"}, terrain), UnitLists{}, Players{}, 0, MatchTally{}, terrain, types);
    // With no units and default players, the only command is a Buy at (3,0), which the story's
    // copy refuses. Being stopped with no lines means a refused command leaves no line of its own.
    tellCommands(story, {buy(0, Infantry, {3, 0})}, types, terrain);
    EXPECT_TRUE(story.stopped);
    EXPECT_TRUE(story.lines.empty());
}

// Each day of a recorded match: the sample the story took as the day began against the position
// the replay's own run reaches at the start of that day, counted here from the position itself.
TEST(MatchStory, TheDailySamplesOfARecordedMatchEqualItsPositionsAtEachDaysStart) {
    UnitTypeTable types;
    TerrainTable terrain;
    std::vector<TableProblem> problems;
    // Reads the game's real tables from the source tree. Any reported problem fails the test
    // before a replay is read.
    readTables(std::string(VORTMARK_SOURCE_DIR) + "/game/gamedata", types, terrain, problems);
    ASSERT_TRUE(problems.empty());
    int daysChecked = 0;
    for (const char* file : {"person_against_computer_outpost.vmr", "person_against_person_outpost.vmr",
                             "person_against_strong_after_a_load.vmr"}) {
        SCOPED_TRACE(file);
        Replay replay;
        std::string error;
        ASSERT_TRUE(readReplayFile(std::string(VORTMARK_SOURCE_DIR) + "/tests/recorded/replays/" + file, replay, error))
            << error;
        ReplayScan scan;
        ASSERT_TRUE(scanReplay(replay, types, terrain, scan, error)) << error;
        // An empty stop is required, because the story below is told over the full log.
        ASSERT_TRUE(scan.stop.empty());

        SavedMatch start;
        ASSERT_TRUE(parseSaveText(replay.start, terrain, types, start));
        Players players;
        for (int side = 0; side < 2; ++side) {
            // Only side and funds are set, from the saved start position; the names stay empty.
            players[static_cast<size_t>(side)].side = side;
            players[static_cast<size_t>(side)].funds = start.funds[side];
        }
        MatchStory story;
        startStory(story, start.map, start.units, players, start.sideToMove, start.tally, terrain, types);
        std::vector<Command> log;
        // Hash items are checks, not moves, so only commands make up the story's log.
        for (const ReplayItem& item : replay.items)
            if (!item.isHash) log.push_back(item.command);
        tellCommands(story, log, types, terrain);
        ASSERT_FALSE(story.stopped);

        // The attacks of each side before each day, counted from the commands.
        std::map<int, std::array<int, 2>> blowsBefore;
        std::array<int, 2> blows{0, 0};
        int day = start.tally.day;
        for (const ReplayItem& item : replay.items) {
            if (item.isHash) continue;
            for (int d = day + 1; d <= item.day; ++d) blowsBefore[d] = blows;
            day = item.day;
            if (item.command.kind == CommandKind::Move && item.command.action == UnitAction::Attack)
                ++blows[static_cast<size_t>(item.command.side)];
        }

        int checked = 0;
        std::array<int, 2> earnedBefore = start.tally.earned;
        // Only a turn whose day differs from the one before it starts a new day. Its position is
        // compared with the sample for that day, and the last sample with a matching day is the
        // one used.
        for (size_t t = 1; t < scan.turns.size(); ++t) {
            if (scan.turns[t].day == scan.turns[t - 1].day) continue;
            SavedMatch at;
            ASSERT_TRUE(parseSaveText(scan.turns[t].position, terrain, types, at));
            const DaySample* sample = nullptr;
            for (const DaySample& d : story.days)
                if (d.day == at.tally.day) sample = &d;
            ASSERT_NE(sample, nullptr) << "day " << at.tally.day;
            for (size_t side = 0; side < 2; ++side) {
                EXPECT_EQ(sample->funds[side], at.funds[side]) << "day " << at.tally.day;
                EXPECT_EQ(sample->units[side], static_cast<int>(at.units[side].size()));
                int buildings = 0;
                for (const auto& row : at.map)
                    for (const MapCell& cell : row)
                        if (terrain[static_cast<size_t>(cell.terrain)].owner == static_cast<int>(side) + 1) ++buildings;
                EXPECT_EQ(sample->buildings[side], buildings);
                int worth = 0;
                for (const Unit& u : at.units[side]) {
                    const UnitType& type = types[static_cast<size_t>(u.type)];
                    // Worth is the price scaled by the remaining HP, truncated per unit before
                    // summing. For example, price 1000 at hp 5 of maxHp 10 adds 500.
                    worth += type.price * u.hp / type.maxHp;
                }
                EXPECT_EQ(sample->worth[side], worth);
                // Earned is cumulative, so the day's income is the difference from the previous
                // day start, beginning from the start tally.
                EXPECT_EQ(sample->income[side], at.tally.earned[side] - earnedBefore[side]);
                EXPECT_EQ(sample->blows[side], blowsBefore[at.tally.day][side]);
            }
            earnedBefore = at.tally.earned;
            ++checked;
        }
        // There is one more sample than checked days. The sample taken when the story starts has
        // no earlier turn to begin a new day.
        EXPECT_EQ(story.days.size(), static_cast<size_t>(checked) + 1);
        daysChecked += checked;
    }
    // Across the three recordings, at least five day starts must have been compared.
    EXPECT_GE(daysChecked, 5);
}

}  // namespace
