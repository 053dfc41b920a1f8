// Whole matches through the real frame loop on the headless kit, in a copy of the shipped game folder,
// driven by the default keys alone: title, map choice, player setup, then the match.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "human_match_fixture.h"
#include "match/system_menu.h"
#include "match/unit_commands.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// On the shipped 20 x 15 valley: Red's tank drives next to Blue's infantry, attacks the only
// target, and the battle plays its 150 frames before Red browses again.
TEST_F(HumanMatchScenario, SelectMoveAttackAndWatchTheBattle) {
    startHumanMatch(0);
    ASSERT_EQ(game.map.size(), 15u);
    ASSERT_EQ(game.map[0].size(), 20u);
    const int tank = 3;  // the rule table's fourth unit type
    const int infantry = 0;
    ASSERT_EQ(game.unitTypes[tank].name, "戦車");
    const UnitType& tankType = game.unitTypes[tank];
    game.units[0].push_back(Unit{7, 8, false, tank, tankType.maxHp, tankType.maxFuel, tankType.maxAmmo,
                                 tankType.images[0]});
    const UnitType& infantryType = game.unitTypes[infantry];
    game.units[1].push_back(Unit{10, 8, false, infantry, infantryType.maxHp, infantryType.maxFuel,
                                 infantryType.maxAmmo, infantryType.images[1]});

    moveUnit(7, 8, 9, 8);
    EXPECT_EQ(game.units[0][0].fuel, tankType.maxFuel - 2);
    chooseItem(AttackItem);
    // The single target was taken at once: the battle is fought as the attack is carried out (the
    // tank hurts the infantry on the road, once), and the display shows it from the next frame.
    ASSERT_EQ(current().mode, Battle);
    EXPECT_EQ(game.scratch.battleFrom, (Cell{9, 8}));
    EXPECT_EQ(game.scratch.battleTo, (Cell{10, 8}));
    EXPECT_TRUE(game.units[0][0].acted);
    ASSERT_EQ(game.units[1].size(), 1u);
    const int infantryHp = game.units[1][0].hp;
    const int tankHp = game.units[0][0].hp;
    EXPECT_LT(infantryHp, infantryType.maxHp);
    EXPECT_EQ(game.battle.before[1], infantryType.maxHp);
    EXPECT_EQ(game.battle.after[1], infantryHp);
    int battleFrames = 0;
    while (current().mode == Battle && battleFrames < 400) {
        frame();
        ++battleFrames;
        if (current().mode == Battle) {
            EXPECT_EQ(game.battle.frame, battleFrames);
        }
        ASSERT_EQ(game.units[1].size(), 1u);
        EXPECT_EQ(game.units[1][0].hp, infantryHp);
        EXPECT_EQ(game.units[0][0].hp, tankHp);
    }
    EXPECT_EQ(battleFrames, 150);
    EXPECT_EQ(current().mode, Browse);
    EXPECT_EQ(game.battle.frame, 0);
    EXPECT_EQ(game.currentSide, 0);
    // The tank has acted: it can be looked at but not moved again this turn.
    cursorTo(9, 8);
    decideInBrowse();
    ASSERT_EQ(current().mode, UnitSelected);
    cursorTo(8, 8);
    tap(kKeyReturn);
    EXPECT_EQ(current().mode, UnitSelected);
    EXPECT_EQ(game.units[0][0].x, 9);
}

// On the shipped 15 x 10 outpost: Red buys infantry, marches it turn by turn to Blue's
// headquarters while Blue passes, captures it, wins, and goes back to the title.
TEST_F(HumanMatchScenario, WholeMatchEndsWithACaptureAndTheVictoryScreen) {
    startHumanMatch(1);
    ASSERT_EQ(game.map.size(), 10u);
    ASSERT_EQ(game.map[0].size(), 15u);
    const Cell factory{5, 1};
    const Cell blueHeadquarters{13, 8};
    ASSERT_EQ(game.map[1][1].terrain, 7);
    ASSERT_EQ(game.map[1][5].terrain, 13);
    ASSERT_EQ(game.map[8][13].terrain, 8);

    cursorTo(factory[0], factory[1]);
    decideInBrowse();
    ASSERT_EQ(current().mode, Production);
    ASSERT_TRUE(headless::shown("資金"));
    tap(kKeyReturn);  // the first row: infantry
    ASSERT_EQ(game.units[0].size(), 1u);
    EXPECT_TRUE(game.units[0][0].acted);
    EXPECT_EQ(game.players[0].funds, 10000 - game.unitTypes[0].price);
    endTurn();
    endTurn();
    // One round: Red's headquarters and factory pay 10 per point of durability.
    const int income = 10 * (game.map[1][1].durability + game.map[1][5].durability);
    EXPECT_EQ(game.players[0].funds, 10000 - game.unitTypes[0].price + income);
    EXPECT_FALSE(game.units[0][0].acted);

    int turns = 0;
    for (; turns < 12; ++turns) {
        const Unit& u = game.units[0][0];
        cursorTo(u.x, u.y);
        decideInBrowse();
        ASSERT_EQ(current().mode, UnitSelected);
        const Cell to = closestReachable(game.units[0][0], blueHeadquarters);
        ASSERT_NE(to, (Cell{u.x, u.y})) << "stuck at " << u.x << "," << u.y;
        cursorTo(to[0], to[1]);
        tap(kKeyReturn);
        for (int i = 0; i < 100 && current().mode == Moving; ++i) frame();
        ASSERT_EQ(current().mode, CommandMenu);
        frame();
        ASSERT_EQ(game.units[0][0].x, to[0]);
        if (to == blueHeadquarters) break;
        chooseItem(WaitItem);
        EXPECT_TRUE(game.units[0][0].acted);
        endTurn();
        endTurn();
    }
    ASSERT_LT(turns, 12);
    EXPECT_GE(turns, 4);  // 15 cells away at no more than 3 a turn
    chooseItem(CaptureItem);
    EXPECT_EQ(game.map[8][13].terrain, 7);
    ASSERT_EQ(current().mode, Victory);
    frame();
    EXPECT_TRUE(headless::shown("Redの勝利です"));
    EXPECT_TRUE(headless::shown("決定ボタンで次に進みます..."));
    idle(10);
    tap(kKeyReturn);
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.currentSide, 0);
    idle(1);
    EXPECT_TRUE(headless::shown("ゲームスタート"));
    keepReplay("person_against_person_outpost");
}

}  // namespace

namespace {

// Save in the middle of Blue's turn, leave for the title, load: the match goes on with Blue to
// move, the same units, funds and player types, and the sides' names as they were.
TEST_F(HumanMatchScenario, SavedMatchResumesFromTheTitle) {
    startHumanMatch(1);
    cursorTo(5, 1);  // Red's factory on the outpost
    decideInBrowse();
    ASSERT_EQ(current().mode, Production);
    tap(kKeyReturn);
    ASSERT_EQ(game.units[0].size(), 1u);
    endTurn();
    game.players[1].name = "青軍";
    const Unit bought = game.units[0][0];
    const int redFunds = game.players[0].funds;
    const int blueFunds = game.players[1].funds;

    idle(6);
    tap(kKeyEsc);
    chooseItem(SaveItem);
    ASSERT_TRUE(headless::messages().empty()) << headless::messages().front().text;
    ASSERT_TRUE(std::filesystem::exists(folder->file("gamedata/savedata.vmk")));
    tap(kKeyEsc);
    headless::queueMessageAnswer(sys::kIdYes);
    chooseItem(ReturnToTitleItem);
    ASSERT_EQ(game.scene, Scene::Title);

    idle(2);
    tap(kKeyDown);  // "セーブデータのロード"
    frame({kKeyReturn});
    ASSERT_EQ(game.scene, Scene::LoadSave);
    // Blue's turn left an autosave too: the choice comes up with the save, the newer, highlighted.
    frame();
    ASSERT_EQ(game.scene, Scene::LoadSave);
    EXPECT_EQ(game.loadChoice.selected, 0);
    tap(kKeyReturn);
    frame();
    ASSERT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(game.currentSide, 1);
    ASSERT_EQ(game.units[0].size(), 1u);
    EXPECT_EQ(game.units[0][0].x, bought.x);
    EXPECT_EQ(game.units[0][0].y, bought.y);
    EXPECT_EQ(game.units[0][0].type, bought.type);
    EXPECT_FALSE(game.units[0][0].acted);  // Red's turn had ended before the save
    EXPECT_EQ(game.units[0][0].image, game.unitTypes[bought.type].images[0]);
    EXPECT_EQ(game.players[0].funds, redFunds);
    EXPECT_EQ(game.players[1].funds, blueFunds);
    EXPECT_EQ(game.players[1].type, Human);
    EXPECT_EQ(game.players[1].name, "青軍");  // the names are kept in the save
    frame();
    EXPECT_EQ(current().mode, Browse);  // Blue goes on playing
}

// A damaged save is refused with its message and the title comes back; nothing of it is kept.
TEST_F(HumanMatchScenario, DamagedSaveLeavesForTheTitle) {
    std::ofstream(folder->file("gamedata/savedata.vmk")) << "0\r\n3 2\r\n 0  1\r\n";
    idle(2);
    tap(kKeyDown);
    frame({kKeyReturn});
    ASSERT_EQ(game.scene, Scene::LoadSave);
    frame();
    EXPECT_EQ(game.scene, Scene::Title);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, "セーブファイルの読み込みに失敗しました");
    EXPECT_TRUE(game.map.empty());
    EXPECT_TRUE(game.units[0].empty() && game.units[1].empty());
}

}  // namespace

namespace {

// The same road with a joypad alone: button 1 decides, the d-pad moves.
TEST_F(HumanMatchScenario, AJoypadAloneReachesTheMatch) {
    constexpr uint32_t kPadUp = 8, kPadDown = 1, kPadRight = 4, kButton1 = 16;
    auto press = [&](uint32_t bits) {
        headless::setPad(1, bits);
        frame();
        headless::setPad(1, 0);
        frame();
    };
    idle(2);
    press(kButton1);
    ASSERT_EQ(game.scene, Scene::MapSelect);
    press(kPadDown);
    press(kButton1);
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    ASSERT_EQ(game.map.size(), 10u);  // the second map, the 15 x 10 outpost
    press(kPadUp);
    press(kButton1);
    ASSERT_EQ(game.scene, Scene::Match);
    idle(6);
    press(kPadRight);
    EXPECT_EQ(game.players[0].cursorX, 1);
}

}  // namespace

namespace {

// The default setup: Red is a person, Blue the computer. Red ends its turn; Blue buys and plays
// on its own, hands the turn back, and Red plays again.
TEST_F(HumanMatchScenario, TheComputerTakesItsTurnAndHandsBack) {
    idle(2);
    tap(kKeyReturn);
    tap(kKeyDown);  // the outpost
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    idle(1);
    tap(kKeyUp);  // the start line
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Match);
    ASSERT_EQ(game.players[1].type, Computer);

    endTurn();
    ASSERT_EQ(game.currentSide, 1);
    for (int i = 0; i < 5000 && game.currentSide == 1; ++i) frame();
    ASSERT_EQ(game.currentSide, 0);
    EXPECT_FALSE(game.units[1].empty());  // it bought at its factory
    EXPECT_LT(game.players[1].funds, 10000 + 1000);
    for (const Unit& u : game.units[1]) EXPECT_FALSE(u.acted);  // flags cleared at the hand-over

    for (int turn = 0; turn < 3; ++turn) {
        endTurn();
        for (int i = 0; i < 5000 && game.currentSide == 1; ++i) frame();
        ASSERT_EQ(game.currentSide, 0) << "turn " << turn;
    }
    bool moved = false;
    for (const Unit& u : game.units[1]) moved = moved || !(u.x == 9 && u.y == 8);
    EXPECT_TRUE(moved) << "the computer's units left their factory";
}

}  // namespace

namespace {

// A busy machine: every frame takes 180 ms, and the player's taps begin and end between two
// frames. Each tap acts once, in order, and a key held down still repeats at its own pace.
TEST_F(HumanMatchScenario, EveryTapOfASlowFrameActsOnceInOrder) {
    startHumanMatch(0);
    headless::setAutoAdvance(180);
    idle(2);
    headless::tapKey(kKeyEsc);
    idle(1);
    ASSERT_EQ(current().mode, SystemMenu);
    // Down, Down, Return all within one frame: the third item, the save.
    headless::tapKey(kKeyDown);
    headless::tapKey(kKeyDown);
    headless::tapKey(kKeyReturn);
    idle(6);
    EXPECT_EQ(current().mode, Browse);
    EXPECT_TRUE(std::filesystem::exists(folder->file("gamedata/savedata.vmk")));
    EXPECT_TRUE(headless::messages().empty());

    // A tap on the map moves the cursor once, however long the frames.
    const int x = current().cursorX;
    headless::tapKey(kKeyRight);
    idle(4);
    EXPECT_EQ(current().cursorX, x + 1);

    // Held from its press, with 16 ms frames: the cursor steps at once and then whenever 150 ms
    // have passed since its last step, that is on every tenth frame.
    headless::setAutoAdvance(16);
    idle(12);
    const int held = current().cursorX;
    std::vector<int> stepFrames;
    headless::tapKey(kKeyRight);
    for (int f = 0; f < 25; ++f) {
        frame({kKeyRight});
        if (current().cursorX != held + static_cast<int>(stepFrames.size())) stepFrames.push_back(f);
    }
    EXPECT_EQ(stepFrames, (std::vector<int>{0, 10, 20}));
}

}  // namespace

namespace {

// Blue set to the strong computer in player setup plays its turns; the match saved from Red's
// system menu keeps it, and after loading from the title Blue goes on playing as before.
TEST_F(HumanMatchScenario, TheStrongComputerIsChosenPlaysAndSurvivesASave) {
    idle(2);
    tap(kKeyReturn);
    tap(kKeyDown);  // the outpost
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::PlayerSetup);
    idle(1);
    tap(kKeyDown);  // side 1's name
    tap(kKeyLeft);  // its type
    tap(kKeyReturn);
    ASSERT_EQ(game.players[1].type, StrongComputer);
    idle(1);
    EXPECT_TRUE(headless::shown("コンピュータ(強)"));
    tap(kKeyDown);  // the start line
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Match);

    auto blueTurn = [&](const char* when) {
        endTurn();
        for (int i = 0; i < 5000 && game.currentSide == 1; ++i) frame();
        ASSERT_EQ(game.currentSide, 0) << when;
    };
    blueTurn("first turn");
    ASSERT_FALSE(game.units[1].empty());  // it bought at its factory
    const int bought = static_cast<int>(game.units[1].size());
    blueTurn("second turn");

    idle(6);
    tap(kKeyEsc);
    chooseItem(SaveItem);
    ASSERT_TRUE(headless::messages().empty());
    tap(kKeyEsc);
    headless::queueMessageAnswer(sys::kIdYes);
    chooseItem(ReturnToTitleItem);
    ASSERT_EQ(game.scene, Scene::Title);
    idle(2);
    tap(kKeyDown);  // "セーブデータのロード"
    frame({kKeyReturn});
    frame();
    tap(kKeyReturn);  // the save, newer than the autosave of Red's turn
    frame();
    ASSERT_EQ(game.scene, Scene::Match);
    ASSERT_EQ(game.players[1].type, StrongComputer);
    ASSERT_GE(static_cast<int>(game.units[1].size()), bought);

    const std::vector<Unit> before = game.units[1];
    blueTurn("turn after loading");
    bool moved = game.units[1].size() != before.size();
    for (size_t i = 0; i < before.size() && i < game.units[1].size(); ++i)
        moved = moved || game.units[1][i].x != before[i].x || game.units[1][i].y != before[i].y;
    EXPECT_TRUE(moved) << "Blue played its turn after the load";
    keepReplay("person_against_strong_after_a_load");
}

}  // namespace

namespace {

// The dialogs in the window, answered as a player would: a failed save from the joypad, then
// the question before the title from the keyboard, first with its default いいえ, then はい.
TEST_F(HumanMatchScenario, DialogsInTheWindowAnswerFromTheJoypadAndTheKeyboard) {
    headless::answerDialogsInWindow(true);
    startHumanMatch(0);
    // Whatever goes wrong below, a dialog left open ends with the window instead of hanging.
    headless::atFrame(headless::framesPresented() + 500, [] { headless::requestClose(); });
    // A folder where the save's temporary file goes: the save cannot be written.
    std::filesystem::create_directory(folder->file("gamedata/savedata.vmk.tmp"));
    auto openItem = [&](int bit, std::function<void()> answer) {
        idle(6);
        tap(kKeyEsc);
        ASSERT_EQ(current().mode, SystemMenu);
        for (int i = 0; i < bit; ++i) tap(kKeyDown);  // all four items are offered
        headless::atFrame(headless::framesPresented() + 1, answer);
        frame({kKeyReturn});
        frame();
    };

    openItem(SaveItem, [] { headless::tapPad(1, 16); });
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0].text, "セーブに失敗しました");
    EXPECT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(current().mode, Browse);

    openItem(ReturnToTitleItem, [] { headless::tapKey(kKeyReturn); });
    ASSERT_EQ(headless::messages().size(), 2u);
    EXPECT_EQ(headless::messages()[1].caption, "確認");
    EXPECT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(current().mode, Browse);

    openItem(ReturnToTitleItem, [] {
        headless::tapKey(kKeyLeft);
        headless::tapKey(kKeyReturn);
    });
    EXPECT_EQ(headless::messages().size(), 3u);
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_GT(headless::framesPresented(), 0);
    EXPECT_EQ(sys::pump(), 0) << "the window is still open";
}

}  // namespace

namespace {

// What a short match sounds like, heard through the headless kit's log: the title theme, the
// front-end's steps, the match loop of each side and the jingle of each turn, a person's
// cursor, choices, walk and attack (the battle's shots and hit in step with its frames), and
// the computer's turn. Frames count from the first frame of the title.
TEST_F(HumanMatchScenario, AShortMatchIsHeardInOrderFrameByFrame) {
    const int first = headless::framesPresented();
    startHumanMatch(0);
    const UnitType& tank = game.unitTypes[3];
    const UnitType& infantry = game.unitTypes[0];
    game.units[0].push_back(Unit{2, 1, false, 3, tank.maxHp, tank.maxFuel, tank.maxAmmo, tank.images[0]});
    game.units[1].push_back(Unit{5, 1, false, 0, infantry.maxHp, infantry.maxFuel, infantry.maxAmmo, infantry.images[1]});
    cursorTo(2, 1);  // from the top left corner: three steps
    decideInBrowse();
    cursorTo(4, 1);
    tap(kKeyReturn);
    for (int i = 0; i < 10 && current().mode == Moving; ++i) frame();
    frame();
    chooseItem(AttackItem);
    for (int i = 0; i < 200 && current().mode == Battle; ++i) frame();
    ASSERT_EQ(current().mode, Browse);
    ASSERT_EQ(game.units[1].size(), 1u);
    ASSERT_LT(game.units[1][0].hp, infantry.maxHp);
    game.players[1].type = Computer;
    // A step a frame, so the frames below follow the computer's own steps.
    game.settings.computerPace = kPaceFast;
    endTurn();
    for (int i = 0; i < 2000 && game.currentSide == 1; ++i) frame();
    ASSERT_EQ(game.currentSide, 0);

    struct Heard {
        int frame;
        const char* sound;  // music marked as a loop or played once
    };
    const std::vector<Heard> expected{
        {0, "loop title"},
        {2, "decide"},        // the title's start line (a tap: key down, then up in the next frame)
        {5, "decide"},        // the first map
        {8, "menu"},          // player setup: side 1's name, funds, type
        {10, "menu"},
        {12, "menu"},
        {14, "decide"},       // its type: the strong computer
        {16, "decide"},       // and on to a person
        {18, "menu"},         // the start line
        {20, "decide"},
        {20, "loop match_red"},
        {20, "turn"},
        {22, "cursor"},       // right, right, down to the tank
        {24, "cursor"},
        {26, "cursor"},
        {34, "decide"},       // the tank chosen, 80 ms after the last step
        {36, "cursor"},
        {38, "cursor"},
        {40, "decide"},       // walk to (4, 1): the start cell at 41, the first step at 42
        {42, "step_wheels"},
        {46, "decide"},       // attack; the only target is taken at 47, the battle starts at 48
        {58, "shot_wheels"},  // battle frame 10: the tank fires
        {78, "shot_foot"},    // battle frame 30: the infantry answers
        {108, "hit"},         // battle frame 60: losses, nobody destroyed
        {204, "menu"},        // the system menu
        {206, "decide"},      // end of turn
        {206, "loop match_blue"},
        {206, "turn"},
        {210, "step_foot"},   // the computer: choose, plan, the start cell, one step
        {211, "capture"},     // it acts in the frame after its last step
        {213, "purchase"},    // its factory buys, and the turn comes back
        {213, "loop match_red"},
        {213, "turn"},
    };
    std::vector<std::string> heard, wanted;
    for (const headless::SoundPlayed& s : headless::sounds())
        heard.push_back(std::to_string(s.frame - first) + " " + (s.music ? (s.loops ? "loop " : "once ") : "") + s.name);
    for (const Heard& h : expected) wanted.push_back(std::to_string(h.frame) + " " + h.sound);
    EXPECT_EQ(heard, wanted);
}

}  // namespace
