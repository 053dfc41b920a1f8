// Replays and the autosave through the real frame loop: a person's match against the computer is
// recorded as it is played, read back, scanned and watched to the same end; the viewer pauses,
// steps by turn and hands a turn over to a new match; the autosave follows a person's turns and
// survives a writer killed at any moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/save_file.h"
#include "config/temp_folder.h"
#include "app/screens/front_end.h"
#include "session/replay_file.h"
#include "session/replay_scan.h"
#include "rules/state_hash.h"
#include "scenario/human_match_fixture.h"

namespace {

class ReplayScenario : public HumanMatchScenario {
public:
    std::vector<std::string> replayFiles() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(replayFolder(), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    uint64_t positionHash() { return matchHash(game.map, game.units, game.players, game.currentSide); }
    uint64_t hashOf(const std::string& saveText) {
        SavedMatch m;
        EXPECT_TRUE(parseSaveText(saveText, game.terrainTypes, game.unitTypes, m));
        Players players;
        for (int side = 0; side < 2; ++side) players[static_cast<size_t>(side)].funds = m.funds[side];
        return matchHash(m.map, m.units, players, m.sideToMove);
    }
    // Blue (the computer) plays until Red's turn comes back.
    void computerTurn() {
        for (int i = 0; i < 40000 && game.currentSide == 1; ++i) frame();
        ASSERT_EQ(game.currentSide, 0);
        idle(2);
    }
    // Red's infantry as far toward Blue's headquarters as it reaches, then waits.
    void walkInfantryTowardBlue() {
        const Unit& u = game.units[0][0];
        cursorTo(u.x, u.y);
        decideInBrowse();
        ASSERT_EQ(current().mode, UnitSelected);
        const Cell to = closestReachable(game.units[0][0], Cell{13, 8});
        cursorTo(to[0], to[1]);
        tap(kKeyReturn);
        for (int i = 0; i < 100 && current().mode == Moving; ++i) frame();
        ASSERT_EQ(current().mode, CommandMenu);
        frame();
        chooseItem(WaitItem);
    }
    // On the outpost, Red (a person) against the computer: infantry bought on day 1, then walked
    // toward Blue's headquarters on days 2 and 3 while the computer plays its turns; Red's turn
    // of day 4 is where the match is left for the title.
    void playPersonAgainstComputer() {
        idle(2);
        tap(kKeyReturn);
        idle(1);
        tap(kKeyDown);  // 02_outpost
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::PlayerSetup);
        idle(1);
        tap(kKeyDown);
        tap(kKeyDown);  // the start line; Blue stays the computer
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::Match);
        ASSERT_EQ(game.players[1].type, Computer);

        cursorTo(5, 1);  // Red's factory
        decideInBrowse();
        ASSERT_EQ(current().mode, Production);
        tap(kKeyReturn);  // infantry
        ASSERT_EQ(game.units[0].size(), 1u);
        endTurn();
        computerTurn();
        for (int day = 2; day <= 3; ++day) {
            walkInfantryTowardBlue();
            endTurn();
            computerTurn();
        }
        ASSERT_EQ(game.tally.day, 4);
    }
    void leaveForTheTitle() {
        idle(6);
        tap(kKeyEsc);
        headless::queueMessageAnswer(sys::kIdYes);
        chooseItem(ReturnToTitleItem);
        ASSERT_EQ(game.scene, Scene::Title);
        idle(2);
    }
    // From the title into the viewer of the newest replay.
    void openNewestReplay() {
        ASSERT_EQ(chooseNewestReplay(), "");
        ASSERT_TRUE(game.replayScreen.viewing);
    }
    // From the title to the list of replays, and decide on its first line: the message that
    // answered, "" when there was none.
    std::string chooseNewestReplay() {
        for (int i = 0; i < titleLineOf(TitleChoice::Replay); ++i) tap(kKeyDown);
        tap(kKeyReturn);
        EXPECT_EQ(game.scene, Scene::Replay);
        idle(1);
        const size_t told = headless::messages().size();
        tap(kKeyReturn);
        return headless::messages().size() > told ? headless::messages().back().text : "";
    }
    // A replay of a person's match kept in tests/recorded/replays.
    static std::string recordedReplay(const std::string& name) {
        return readWholeFile(std::string(VORTMARK_SOURCE_DIR) + "/tests/recorded/replays/" + name + ".vmr");
    }
    // text as a replay of the game's folder, under a name of the recorder's form.
    static std::string putReplay(const std::string& text, const std::string& name = "20261214-083125_02_outpost.vmr") {
        std::filesystem::create_directories(replayFolder());
        const std::string path = replayFolder() + "/" + name;
        writeWholeFile(path, text);
        return path;
    }
};

// The whole record: read back, scanned without frames and watched in the viewer, every way ends
// where the match was left, and each turn's hash agrees.
TEST_F(ReplayScenario, APersonsMatchIsRecordedAndReplaysToTheSameEnd) {
    playPersonAgainstComputer();
    const uint64_t left = positionHash();
    const std::string leftPosition =
        formatSaveFile(game.players, game.map, game.terrainTypes, game.units, game.currentSide, &game.tally);
    leaveForTheTitle();

    const std::vector<std::string> files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("_02_outpost.vmr"), std::string::npos) << files[0];
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(replayFolder() + "/" + files[0], replay, error)) << error;
    EXPECT_EQ(replay.mapName, "02_outpost");
    EXPECT_EQ(replay.seats[0].type, Human);
    EXPECT_EQ(replay.seats[1].type, Computer);
    EXPECT_EQ(replay.tablesHash, tablesHash(game.unitTypes, game.terrainTypes));
    EXPECT_EQ(replay.winner, -1);
    const long hashes = std::count_if(replay.items.begin(), replay.items.end(), [](const ReplayItem& i) { return i.isHash; });
    EXPECT_EQ(hashes, 6);  // three days of both sides
    ASSERT_FALSE(replay.items.empty());
    EXPECT_EQ(replay.items[0].command.kind, CommandKind::Buy);

    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error)) << error;
    EXPECT_EQ(scan.stop, "");
    EXPECT_EQ(scan.turns.size(), 7u);
    EXPECT_EQ(scan.end, leftPosition);

    openNewestReplay();
    for (int i = 0; i < 60000 && game.replayScreen.feed.peek(); ++i) frame();
    idle(200);  // the last walk and the end of the turn
    EXPECT_EQ(game.replayScreen.stopped, "");
    EXPECT_EQ(game.tally.day, 4);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(positionHash(), left);
    EXPECT_TRUE(headless::shown("4日目 Redのターン　終わり"));
    // Watching records nothing.
    EXPECT_EQ(replayFiles().size(), 1u);
    keepReplay("person_against_computer_outpost");
}

// Decide pauses, Right and Left step by whole turns to the recorded positions, and from a paused
// turn start ここから続ける is a new match of the same players, recorded anew.
TEST_F(ReplayScenario, TheViewerPausesStepsByTurnAndContinuesFromOne) {
    playPersonAgainstComputer();
    leaveForTheTitle();
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(replayFolder() + "/" + replayFiles()[0], replay, error)) << error;
    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error)) << error;

    openNewestReplay();
    ReplayScreenState& viewer = game.replayScreen;
    tap(kKeyReturn);
    ASSERT_TRUE(viewer.paused);
    const uint64_t still = positionHash();
    idle(30);
    EXPECT_EQ(positionHash(), still);
    EXPECT_TRUE(headless::shown("1日目 Redのターン　一時停止"));

    tap(kKeyRight);
    EXPECT_EQ(viewer.turn, 1);
    EXPECT_EQ(game.currentSide, 1);
    EXPECT_EQ(positionHash(), hashOf(scan.turns[1].position));
    tap(kKeyRight);
    tap(kKeyRight);
    EXPECT_EQ(viewer.turn, 3);
    EXPECT_EQ(game.tally.day, 2);
    EXPECT_EQ(game.currentSide, 1);
    tap(kKeyLeft);
    EXPECT_EQ(viewer.turn, 2);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(positionHash(), hashOf(scan.turns[2].position));

    // Resumed, Red's recorded turn plays on and Blue's turn follows.
    tap(kKeyReturn);
    ASSERT_FALSE(viewer.paused);
    for (int i = 0; i < 20000 && viewer.turn == 2; ++i) frame();
    EXPECT_EQ(viewer.turn, 3);
    EXPECT_EQ(viewer.stopped, "");

    tap(kKeyReturn);  // paused in Blue's turn, then back to Red's day 2
    ASSERT_TRUE(viewer.paused);
    tap(kKeyLeft);
    ASSERT_TRUE(viewer.atTurnStart);
    tap(kKeyDown);
    EXPECT_TRUE(viewer.continueChosen);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(game.feed, nullptr);
    EXPECT_EQ(game.tally.day, 2);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(game.players[0].type, Human);
    EXPECT_EQ(game.players[1].type, Computer);
    EXPECT_EQ(positionHash(), hashOf(scan.turns[2].position));
    frame();
    EXPECT_EQ(replayFiles().size(), 2u);
    // Red plays this turn differently: the infantry stays and the turn is ended at once.
    endTurn();
    computerTurn();
    EXPECT_EQ(game.tally.day, 3);
}

// J picks a day and the viewer stands at the start of its first turn, still paused; faster speeds
// play the same turns in fewer frames and to the same positions.
TEST_F(ReplayScenario, TheViewerJumpsToTheStartOfAChosenDayAndPlaysAtItsSpeed) {
    putReplay(recordedReplay("person_against_computer_outpost"));
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(replayFolder() + "/" + replayFiles()[0], replay, error)) << error;
    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error)) << error;
    ASSERT_GE(scan.turns.back().day, 3);
    const int dayThree = turnStartingDay(scan, 3);
    ASSERT_GT(dayThree, 0);
    EXPECT_EQ(scan.turns[static_cast<size_t>(dayThree)].day, 3);
    EXPECT_EQ(scan.turns[static_cast<size_t>(dayThree) - 1].day, 2);
    EXPECT_EQ(turnStartingDay(scan, 0), 0);
    EXPECT_EQ(turnStartingDay(scan, 1000), static_cast<int>(scan.turns.size()) - 1);

    idle(2);
    openNewestReplay();
    ReplayScreenState& viewer = game.replayScreen;
    tap(kKeyReturn);
    ASSERT_TRUE(viewer.paused);
    tap(kKeyJ);
    ASSERT_TRUE(viewer.picking);
    EXPECT_EQ(viewer.pickedDay, 1);
    tap(kKeyRight);
    tap(kKeyRight);
    EXPECT_EQ(viewer.pickedDay, 3);
    tap(kKeyReturn);
    EXPECT_FALSE(viewer.picking);
    EXPECT_TRUE(viewer.paused);
    EXPECT_EQ(viewer.turn, dayThree);
    EXPECT_EQ(game.tally.day, 3);
    EXPECT_EQ(game.currentSide, scan.turns[static_cast<size_t>(dayThree)].side);
    EXPECT_EQ(positionHash(), hashOf(scan.turns[static_cast<size_t>(dayThree)].position));
    // Cancel leaves the picker without moving.
    tap(kKeyJ);
    tap(kKeyLeft);
    tap(kKeyEsc);
    EXPECT_FALSE(viewer.picking);
    EXPECT_EQ(viewer.turn, dayThree);

    // Days 1 and 2 played at each speed from the start: the frames they take fall as the speed
    // rises, and every turn ends where it was recorded.
    std::vector<int> framesTaken;
    for (size_t speed = 0; speed < kReplaySpeeds.size(); ++speed) {
        tap(kKeyJ);
        tap(kKeyLeft);
        tap(kKeyLeft);
        tap(kKeyReturn);
        ASSERT_EQ(viewer.turn, 0);
        viewer.speed = static_cast<int>(speed);
        frame({kKeyReturn});  // play
        ASSERT_FALSE(viewer.paused);
        int frames = 1;
        while (viewer.turn < dayThree && frames < 40000) {
            frame();
            ++frames;
        }
        EXPECT_GE(viewer.turn, dayThree);
        EXPECT_EQ(viewer.stopped, "");
        tap(kKeyReturn);  // pause
        ASSERT_TRUE(viewer.paused);
        framesTaken.push_back(frames);
    }
    for (size_t speed = 1; speed < framesTaken.size(); ++speed)
        EXPECT_LT(framesTaken[speed], framesTaken[speed - 1]) << "speed " << kReplaySpeeds[speed];
    // FastMove steps through the speeds, back to the first after the last.
    viewer.speed = 0;
    for (size_t k = 1; k <= kReplaySpeeds.size(); ++k) {
        tap(kKeyShift);
        EXPECT_EQ(viewer.speed, static_cast<int>(k % kReplaySpeeds.size()));
    }
}

// G in the viewer plots the replay from its start up to the turn shown: each day begun so far,
// each point the position its turn started from.
TEST_F(ReplayScenario, TheViewersPlotsReachTheTurnItStandsOn) {
    putReplay(recordedReplay("person_against_computer_outpost"));
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(replayFolder() + "/" + replayFiles()[0], replay, error)) << error;
    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error)) << error;
    idle(2);
    openNewestReplay();
    tap(kKeyReturn);  // paused
    jumpToDay(game, game.replayScreen, 3);
    const TurnStart& dayThree = scan.turns[static_cast<size_t>(game.replayScreen.turn)];
    ASSERT_EQ(dayThree.day, 3);
    tap(kKeyG);
    ASSERT_EQ(game.scene, Scene::Graphs);
    std::vector<int> days;
    const std::array<GraphSeries, kGraphCount> graphs = matchGraphs(plottedStory(game), days);
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3}));
    SavedMatch at;
    ASSERT_TRUE(parseSaveText(dayThree.position, game.terrainTypes, game.unitTypes, at));
    for (size_t side = 0; side < 2; ++side) {
        EXPECT_EQ(graphs[0].values[side].back(), at.funds[side]);
        EXPECT_EQ(graphs[2].values[side].back(), static_cast<int>(at.units[side].size()));
    }
    EXPECT_TRUE(headless::shown("戦況の推移"));
    tap(kKeyG);
    EXPECT_EQ(game.scene, Scene::Replay);
    EXPECT_TRUE(game.replayScreen.viewing);
}

// A replay played with other rule tables, or damaged, is refused with its message in the viewer's
// list and the list stays; a command changed in the file stops play at the turn it changed.
TEST_F(ReplayScenario, ARefusedOrChangedReplayIsToldAndNeverPlayedOn) {
    playPersonAgainstComputer();
    leaveForTheTitle();
    const std::string path = replayFolder() + "/" + replayFiles()[0];
    std::string text;
    text = readWholeFile(path);

    // Other tables: the tables line of another hash.
    const size_t tables = text.find("tables ");
    ASSERT_NE(tables, std::string::npos);
    std::string otherTables = text;
    otherTables.replace(tables + 7, 16, "0123456789abcdef");
    writeWholeFile(path, otherTables);
    for (int i = 0; i < titleLineOf(TitleChoice::Replay); ++i) tap(kKeyDown);
    tap(kKeyReturn);
    idle(1);
    const size_t told = headless::messages().size();
    tap(kKeyReturn);
    EXPECT_FALSE(game.replayScreen.viewing);
    ASSERT_EQ(headless::messages().size(), told + 1);
    EXPECT_EQ(headless::messages().back().text, "このリプレイは別のルール表で遊ばれたもので、再生できません");
    tap(kKeyEsc);
    ASSERT_EQ(game.scene, Scene::Title);

    // The infantry of day 1 changed for the next type: Red's turn ends elsewhere than recorded.
    std::string changed = text;
    const size_t buy = changed.find("c 1 0 buy 0 ");
    ASSERT_NE(buy, std::string::npos);
    changed.replace(buy, 12, "c 1 0 buy 1 ");
    writeWholeFile(path, changed);
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(path, replay, error)) << error;
    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error));
    EXPECT_EQ(scan.stop, "記録と局面が違います");
    EXPECT_EQ(scan.stopDay, 1);
    EXPECT_EQ(scan.stopSide, 0);
    openNewestReplay();
    for (int i = 0; i < 5000 && game.replayScreen.stopped.empty(); ++i) frame();
    EXPECT_EQ(game.replayScreen.stopped, "1日目 Redのターンの終わりが記録と違います");
    EXPECT_EQ(game.tally.day, 1);
    // Stopped is stopped: Decide does not play past it.
    tap(kKeyReturn);
    const uint64_t held = positionHash();
    idle(30);
    EXPECT_EQ(positionHash(), held);
}

struct DamagedReplay {
    const char* what;
    std::string (*damage)(const std::string& text);
};

void PrintTo(const DamagedReplay& d, std::ostream* os) { *os << d.what; }

class DamagedReplayTest : public ReplayScenario, public ::testing::WithParamInterface<DamagedReplay> {};

// Every damaged file is refused whole, and choosing it in the list says why instead of playing.
TEST_P(DamagedReplayTest, IsRefusedWhole) {
    const std::string path = putReplay(GetParam().damage(recordedReplay("person_against_computer_outpost")));
    Replay replay;
    std::string error;
    EXPECT_FALSE(readReplayFile(path, replay, error));
    ASSERT_NE(error, "");
    idle(2);
    EXPECT_EQ(chooseNewestReplay(), error);
    EXPECT_FALSE(game.replayScreen.viewing);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, DamagedReplayTest,
    ::testing::Values(
        DamagedReplay{"cut inside the start position",
                      [](const std::string& t) { return t.substr(0, t.find("end\n") - 20); }},
        DamagedReplay{"cut inside a player line",
                      [](const std::string& t) { return t.substr(0, t.find("player 1") + 4); }},
        DamagedReplay{"a line of noise",
                      [](const std::string& t) { return t + "\x01\x02 ???\n"; }},
        DamagedReplay{"an unknown version",
                      [](const std::string& t) { return "vortmark-replay 9" + t.substr(t.find('\n')); }},
        DamagedReplay{"a unit number out of range",
                      [](const std::string& t) {
                          std::string d = t;
                          const size_t move = d.find(" move ");
                          return d.replace(move + 6, d.find(' ', move + 6) - move - 6, "99999");
                      }}),
    [](const ::testing::TestParamInfo<DamagedReplay>& info) { return "case" + std::to_string(info.index); });

// Red won the person's match on the outpost with the capture of day 7, its last command.
std::string beforeResult(const std::string& won, const std::string& lines) {
    return won.substr(0, won.rfind("result ")) + lines + won.substr(won.rfind("result "));
}
std::string withoutResult(const std::string& won) { return won.substr(0, won.rfind("result ")); }
std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

struct ReplayEnd {
    const char* what;
    const char* recorded;  // the replay of tests/recorded/replays it changes
    std::string (*change)(const std::string& text);
    const char* refusal;   // "" when it plays
};

void PrintTo(const ReplayEnd& e, std::ostream* os) { *os << e.what; }

class ReplayEndTest : public ReplayScenario, public ::testing::WithParamInterface<ReplayEnd> {};

// A replay proves its end as it proves its turns: nothing after the command that won, and a
// result line that names the winner the match reached. The scan refuses what disagrees, and so
// does the viewer, with the scan's words.
TEST_P(ReplayEndTest, IsPlayedOnlyWhenTheMatchEndsAsRecorded) {
    const ReplayEnd& end = GetParam();
    const std::string path = putReplay(end.change(recordedReplay(end.recorded)));
    Replay replay;
    std::string error;
    ReplayScan scan;
    const bool plays =
        readReplayFile(path, replay, error) && scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error);
    idle(2);
    const std::string told = chooseNewestReplay();
    if (std::string(end.refusal).empty()) {
        EXPECT_TRUE(plays) << error;
        EXPECT_EQ(told, "");
        EXPECT_TRUE(game.replayScreen.viewing);
        return;
    }
    EXPECT_FALSE(plays);
    EXPECT_NE(error.find(end.refusal), std::string::npos) << error;
    EXPECT_EQ(told, error);
    EXPECT_FALSE(game.replayScreen.viewing);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ReplayEndTest,
    ::testing::Values(
        ReplayEnd{"a won match as recorded", "person_against_person_outpost",
                  [](const std::string& t) { return t; }, ""},
        ReplayEnd{"a won match whose result line was never written", "person_against_person_outpost",
                  [](const std::string& t) { return withoutResult(t); }, ""},
        ReplayEnd{"a command after the one that won", "person_against_person_outpost",
                  [](const std::string& t) { return beforeResult(t, "c 7 1 end\n"); },
                  "勝敗が決まった後にも記録が1行あります"},
        ReplayEnd{"a hash after the command that won", "person_against_person_outpost",
                  [](const std::string& t) { return beforeResult(t, "h 7 0 0123456789abcdef\n"); },
                  "勝敗が決まった後にも記録が1行あります"},
        ReplayEnd{"a hundred thousand lines after the win, no result line", "person_against_person_outpost",
                  [](const std::string& t) { return withoutResult(t) + repeated("c 7 1 end\n", 100000); },
                  "勝敗が決まった後にも記録が100000行あります"},
        ReplayEnd{"a line after the result line", "person_against_person_outpost",
                  [](const std::string& t) { return t + "c 8 1 end\n"; }, "勝敗の後に行があります"},
        ReplayEnd{"a hash after the last turn of an unfinished match", "person_against_computer_outpost",
                  [](const std::string& t) { return t + "h 3 1 0123456789abcdef\n"; },
                  "どのターンの終わりでもない局面の印が1行あります"},
        ReplayEnd{"a result naming the loser", "person_against_person_outpost",
                  [](const std::string& t) { return withoutResult(t) + "result 1\n"; },
                  "記録はBlueの勝ちとしていますが、再生した対戦はRedの勝ちです"},
        ReplayEnd{"a result of a match that reached no winner", "person_against_computer_outpost",
                  [](const std::string& t) { return t + "result 0\n"; },
                  "記録はRedの勝ちとしていますが、再生した対戦は決着していません"}),
    [](const ::testing::TestParamInfo<ReplayEnd>& info) { return "case" + std::to_string(info.index); });

struct TornReplay {
    const char* what;
    const char* recorded;
    std::string (*tear)(const std::string& text);
};

void PrintTo(const TornReplay& t, std::ostream* os) { *os << t.what; }

class TornReplayTest : public ReplayScenario, public ::testing::WithParamInterface<TornReplay> {};

// A replay torn mid-line by a crash plays to its last whole line, every turn up to there checked,
// and the viewer says where the record ends.
TEST_P(TornReplayTest, PlaysToItsLastWholeLineAndSaysWhereItEnds) {
    const std::string text = GetParam().tear(recordedReplay(GetParam().recorded));
    ASSERT_NE(text.back(), '\n');
    const std::string path = putReplay(text);
    const int tornLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    Replay replay;
    std::string error;
    ASSERT_TRUE(readReplayFile(path, replay, error)) << error;
    EXPECT_EQ(replay.cutLine, tornLine);
    // Exactly the items of the whole lines before it.
    Replay whole;
    ASSERT_TRUE(parseReplay(text.substr(0, text.rfind('\n') + 1), whole, error)) << error;
    EXPECT_EQ(replay.items.size(), whole.items.size());
    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error)) << error;
    EXPECT_EQ(scan.stop, "");

    idle(2);
    openNewestReplay();
    const std::string told = "記録はここまで（" + std::to_string(tornLine) + "行目が途中で切れています）";
    for (int i = 0; i < 60000 && !headless::shown(told); ++i) frame();
    EXPECT_TRUE(headless::shown(told));
    EXPECT_EQ(game.replayScreen.stopped, "");
    EXPECT_EQ(positionHash(), hashOf(scan.end));
}

INSTANTIATE_TEST_SUITE_P(
    Torn, TornReplayTest,
    ::testing::Values(
        TornReplay{"inside the last route", "person_against_computer_outpost",
                   [](const std::string& t) {
                       const size_t move = t.rfind(" move ");
                       return t.substr(0, t.find(',', move) + 1);
                   }},
        TornReplay{"inside the last hash", "person_against_computer_outpost",
                   [](const std::string& t) { return t.substr(0, t.rfind("\nh ") + 10); }},
        TornReplay{"inside the result line", "person_against_person_outpost",
                   [](const std::string& t) { return t.substr(0, t.size() - 3); }}),
    [](const ::testing::TestParamInfo<TornReplay>& info) { return "case" + std::to_string(info.index); });

// The bytes this process has read so far, as Linux counts them; -1 where nothing counts them.
long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// The drawn line of the replay list that holds text: its colour, 0 when none does.
uint32_t colourOfLineWith(const std::string& text) {
    for (const headless::TextShown& t : headless::texts())
        if (t.x == 20 && t.text.find(text) != std::string::npos) return t.color;
    return 0;
}

// The list shows each replay from its header and last line alone, so files of tens of megabytes
// list at once; one over the size limit is dimmed and says why when chosen, never read; only the
// replay opened is read whole. The long files are sparse: a header, a hole, a last line.
// The viewer keeps every turn's position: a replay whose positions would pass the bound is refused
// before they fill the memory (a file of a million short turns on a large map would).
TEST_F(ReplayScenario, AReplayWhosePositionsPassTheBoundIsRefusedWhole) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(recordedReplay("person_against_computer_outpost"), replay, error)) << error;
    ReplayScan scan;
    ASSERT_TRUE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error)) << error;
    ASSERT_GT(scan.turns.size(), 4u);
    EXPECT_FALSE(scanReplay(replay, game.unitTypes, game.terrainTypes, scan, error, 3 * replay.start.size()));
    EXPECT_EQ(error, "リプレイが長すぎて開けません");
}

// Each line of the list says who played each side: a person, the computer or the strong computer.
TEST_F(ReplayScenario, TheListSaysWhoPlayedEachSide) {
    const std::string won = recordedReplay("person_against_person_outpost");
    const std::string blueLine = "player 1 0 Blue\n";
    ASSERT_NE(won.find(blueLine), std::string::npos);
    struct Case {
        int blueType;
        const char* names;
    };
    const Case cases[] = {{Human, "Red[人間] 対 Blue[人間]"}, {Computer, "Red[人間] 対 Blue[CPU]"},
                          {StrongComputer, "Red[人間] 対 Blue[CPU強]"}};
    for (const Case& c : cases) {
        std::string text = won;
        text.replace(text.find(blueLine), blueLine.size(), "player 1 " + std::to_string(c.blueType) + " Blue\n");
        putReplay(text, "2026121" + std::to_string(c.blueType) + "-000000_02_outpost.vmr");
    }
    // A match played over the network is told by its file's name, the header being as any other's.
    putReplay(won, "20261209-000000_02_outpost@net.vmr");
    idle(2);
    for (int i = 0; i < titleLineOf(TitleChoice::Replay); ++i) tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Replay);
    idle(2);
    const std::vector<ReplayEntry>& entries = game.replayScreen.entries;
    ASSERT_EQ(entries.size(), 4u);
    // Newest first: the strong computer's, the computer's, the person's, the network's.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].names, cases[2 - i].names);
        EXPECT_EQ(entries[i].result, "Redの勝ち");
    }
    EXPECT_EQ(entries[3].result, "Redの勝ち（ネット対戦）");
    EXPECT_NE(colourOfLineWith("Red[人間] 対 Blue[CPU強]"), 0u) << "the line is drawn";
}

TEST_F(ReplayScenario, TheListReadsHeadersOnlyAndDimsAReplayTooLargeToPlay) {
    if (bytesReadSoFar() < 0) GTEST_SKIP() << "this system does not count the bytes a process reads";
    const std::string won = recordedReplay("person_against_person_outpost");
    const std::string header = won.substr(0, won.find("start\n") + 6);
    auto sparse = [&](const std::string& name, uintmax_t size, const std::string& lastLine) {
        const std::string path = putReplay(header, name);
        std::filesystem::resize_file(path, size - lastLine.size());
        std::ofstream(path, std::ios::binary | std::ios::app) << lastLine;
        return path;
    };
    putReplay(won, "20261214-083123_02_outpost.vmr");
    const std::string longOne = sparse("20261215-000000_01_valley.vmr", 40u << 20, "\nresult 1\n");
    sparse("20261216-000000_03_twin_rivers.vmr", kLargestReplay + (1u << 20), "\n");
    putReplay("not a replay\n", "20261217-000000_noise.vmr");
    idle(2);

    const long long beforeList = bytesReadSoFar();
    for (int i = 0; i < titleLineOf(TitleChoice::Replay); ++i) tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Replay);
    idle(1);
    const std::vector<ReplayEntry>& entries = game.replayScreen.entries;
    ASSERT_EQ(entries.size(), 4u);
    for (const ReplayEntry& e : entries) EXPECT_TRUE(e.read) << e.file;
    EXPECT_LT(bytesReadSoFar() - beforeList, 1 << 20);

    EXPECT_EQ(entries[0].damage, "リプレイファイルではありません");
    EXPECT_EQ(entries[1].damage, "リプレイファイルが大きすぎます（65 MB、再生できるのは 64 MB まで）");
    EXPECT_EQ(entries[1].names, "Red[人間] 対 Blue[人間]");
    EXPECT_EQ(entries[2].damage, "");
    EXPECT_EQ(entries[2].result, "Blueの勝ち");
    EXPECT_EQ(entries[3].result, "Redの勝ち");
    // The oversized one dimmed with its header, the long one as any other.
    const uint32_t dimmed = gfx::color(128, 128, 128);
    EXPECT_EQ(colourOfLineWith("noise.vmr"), dimmed);
    EXPECT_EQ(colourOfLineWith("02_outpost  Red[人間] 対 Blue[人間]  途中まで"), dimmed);
    EXPECT_EQ(colourOfLineWith("Blueの勝ち"), white());

    // Chosen, the oversized one says why and is not read.
    tap(kKeyDown);
    const long long beforeChoice = bytesReadSoFar();
    const size_t told = headless::messages().size();
    tap(kKeyReturn);
    ASSERT_EQ(headless::messages().size(), told + 1);
    EXPECT_EQ(headless::messages().back().text, entries[1].damage);
    EXPECT_FALSE(game.replayScreen.viewing);
    EXPECT_LT(bytesReadSoFar() - beforeChoice, 1 << 20);

    // The long one is read whole when opened: its hole is no start position.
    tap(kKeyDown);
    const long long beforeOpen = bytesReadSoFar();
    tap(kKeyReturn);
    ASSERT_EQ(headless::messages().size(), told + 2);
    Replay replay;
    std::string error;
    EXPECT_FALSE(readReplayFile(longOne, replay, error));
    EXPECT_EQ(headless::messages().back().text, error);
    EXPECT_FALSE(game.replayScreen.viewing);
    EXPECT_GE(bytesReadSoFar() - beforeOpen, 40 << 20);
}

// A person's turn begins with an autosave of its position; the load line offers it beside the save
// and it loads into that turn.
TEST_F(ReplayScenario, TheAutosaveKeepsEachPersonsTurnAndLoads) {
    playPersonAgainstComputer();
    const uint64_t turnStart = positionHash();
    ASSERT_TRUE(std::filesystem::exists(autosavePath()));
    SavedMatch autosave;
    std::string text;
    text = readWholeFile(autosavePath());
    ASSERT_TRUE(parseSaveText(text, game.terrainTypes, game.unitTypes, autosave));
    EXPECT_EQ(autosave.tally.day, 4);
    EXPECT_EQ(autosave.sideToMove, 0);
    EXPECT_EQ(hashOf(text), turnStart);

    // Red moves on, then leaves without saving: the autosave still holds the turn's start.
    walkInfantryTowardBlue();
    ASSERT_NE(positionHash(), turnStart);
    leaveForTheTitle();

    tap(kKeyDown);  // セーブデータのロード
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::LoadSave);
    EXPECT_TRUE(headless::shown("自動セーブ（新しい方）"));
    EXPECT_TRUE(headless::shown("ありません"));  // no save was made
    EXPECT_EQ(game.loadChoice.selected, 1);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(game.tally.day, 4);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(positionHash(), turnStart);
}

// A writer killed at any moment leaves the last whole autosave: a child process writes autosaves
// of changing funds without pause and is killed after a growing delay, again and again.
TEST_F(ReplayScenario, AKilledWriterNeverLeavesATornAutosave) {
    playPersonAgainstComputer();
    const int funds = game.players[0].funds;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) {
                game.players[0].funds = funds + n % 1000;
                autosaveForAPerson(game);
            }
        }
        usleep(static_cast<useconds_t>(300 + 700 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string text;
        text = readWholeFile(autosavePath());
        SavedMatch m;
        ASSERT_TRUE(parseSaveText(text, game.terrainTypes, game.unitTypes, m)) << "round " << round;
        EXPECT_GE(m.funds[0], funds);
        EXPECT_LT(m.funds[0], funds + 1000);
        EXPECT_EQ(m.tally.day, 4);
    }
}

}  // namespace
