// The mouse on every screen of the game, through the real scene loop on the headless kit in a copy
// of the game folder: one row a screen, the click made there and what must follow, so that no
// screen is left without the mouse. The map editor paints where it is clicked and dragged; a long
// map list scrolls with the wheel.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/mouse_driver.h"
#include "app/scene_loop.h"
#include "app/screens/lobby_screen.h"
#include "config/input.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "match/system_menu.h"
#include "match/turn_scratch.h"
#include "match/unit_commands.h"
#include "platform/headless.h"
#include "platform/catalog.h"
#include "platform/kit.h"
#include "key_codes.h"

namespace {

// ---- every screen by the mouse alone ------------------------------------------------------------

struct ClickCase {
    const char* what;
    std::function<void(MouseScreens&)> arrive;
    int x;
    int y;
    std::function<void(MouseScreens&)> check;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }

// Two recorded matches of a person, for the replay list: the newer, listed first, is the one
// against the computer.
void toReplays(MouseScreens& t) {
    // The replay list reads this folder, and copy_file fails when the target folder does not
    // exist, so it is made first.
    std::filesystem::create_directories("replays");
    for (const char* name : {"2026-01-01_person_against_person_outpost.vmr", "2026-01-02_person_against_computer_outpost.vmr"}) {
        // substr(11) drops the first 11 characters of the listed name, so each copy is read from
        // tests/recorded/replays under the name without that prefix; only the copy in replays
        // keeps the prefixed name.
        const std::string recorded = std::string(name).substr(11);
        // overwrite_existing keeps the copy from failing when a file of that name is already in
        // the folder.
        std::filesystem::copy_file(std::string(VORTMARK_SOURCE_DIR "/tests/recorded/replays/") + recorded,
                                   std::string("replays/") + name, std::filesystem::copy_options::overwrite_existing);
    }
    // The scene is set directly, skipping the title; three frames let the screen read the folder
    // and draw its list before the row's click.
    t.game->scene = Scene::Replay;
    t.idle(3);
}

// A save and an older autosave of the first map.
void toLoadChoice(MouseScreens& t) {
    // A match, its system menu, two Downs and Return choose the menu's third row; the copy below
    // needs that choice to have written gamedata/savedata.vmk.
    t.startMatch();
    t.red().mode = SystemMenu;
    t.frame();
    t.tap(kKeyDown);
    t.tap(kKeyDown);
    t.tap(kKeyReturn);
    std::filesystem::copy_file("gamedata/savedata.vmk", "gamedata/autosave.vmk",
                               std::filesystem::copy_options::overwrite_existing);
    // The autosave is backdated by an hour from the save's own time, making it the older of the
    // two files, the one the row expects second on the load screen.
    std::filesystem::last_write_time("gamedata/autosave.vmk",
                                     std::filesystem::last_write_time("gamedata/savedata.vmk") - std::chrono::hours(1));
    t.game->scene = Scene::LoadSave;
    t.idle(2);
}

// The rules reference over a match, opened with F1.
void toRules(MouseScreens& t) {
    // F1 must switch the scene; the ASSERT ends the row there rather than clicking on a screen
    // that never opened.
    t.startMatch();
    t.tap(kKeyF1);
    ASSERT_EQ(t.game->scene, Scene::RulesReference);
}

// A server that has nothing to list: the lobby logged in, every question answered empty.
ServerStep emptyServer(MatchSession&, NetMatch&, ServerVisit& visit, std::string&) {
    // The first call moves the visit from Connecting to Lobby and reports LoggedIn. Each later
    // call answers one queued question, oldest first, with an empty answer, and reports Waiting
    // while none is queued.
    if (visit.stage == ServerVisit::Stage::Connecting) {
        visit.stage = ServerVisit::Stage::Lobby;
        return ServerStep::LoggedIn;
    }
    if (visit.asked.empty()) return ServerStep::Waiting;
    visit.question = visit.asked.front();
    visit.asked.pop_front();
    visit.answer.clear();
    return ServerStep::Answered;
}

// The lobby's lists, a server and a name in the settings (a documentation address: the
// connection started is never read).
void toLobby(MouseScreens& t) {
    // The poll hook stands in for the server, so every step of the lobby is answered by
    // emptyServer.
    t.game->lobby.poll = emptyServer;
    t.game->settings.server = "192.0.2.10:47200";
    t.game->settings.serverName = "alice";
    // enterLobby returns the scene to move to; the ASSERT checks that it is the lobby.
    t.game->scene = enterLobby(*t.game);
    ASSERT_EQ(t.game->scene, Scene::Lobby);
    // Three frames let emptyServer log in and answer, which leaves the lobby on its lists.
    t.idle(3);
    ASSERT_EQ(t.game->lobby.mode, LobbyMode::Lists);
}

// Each ClickCase runs as its own test with a fresh fixture, so every row starts from the title of
// a new game.
class RowClicks : public MouseScreens, public ::testing::WithParamInterface<ClickCase> {};

// Where a line of text is drawn in the last frame; the test fails when it is not.
std::pair<int, int> textSpot(const std::string& text);

TEST_P(RowClicks, DecideTheRowClicked) {
    const ClickCase& c = GetParam();
    c.arrive(*this);
    // A negative x marks the row whose spot is found among the texts drawn in the last frame; +4
    // and +8 put the click just inside the text's top-left corner.
    if (c.x < 0) {
        // A spot the screen lays out from its texts: the rules reference's third tab.
        const auto [x, y] = textSpot(game->rulesReference.pages[2].title);
        click(x + 4, y + 8);
    } else {
        click(c.x, c.y);
    }
    c.check(*this);
}

// The first drawn text that matches wins. On a miss the test is marked failed but goes on, and
// {-100, -100} sends the click off the screen.
std::pair<int, int> textSpot(const std::string& text) {
    for (const headless::TextShown& t : headless::texts())
        if (t.text == text) return {t.x, t.y};
    ADD_FAILURE() << text << " is not shown";
    return {-100, -100};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RowClicks,
    ::testing::Values(
        ClickCase{"title: 設定", [](MouseScreens&) {}, 100, 12 + 20 * 3 + 8,
                  [](MouseScreens& t) { EXPECT_EQ(t.game->scene, Scene::Settings); }},
        ClickCase{"map list: the second map",
                  [](MouseScreens& t) {
                      // One frame lays out the list; the click at 40 + 20 + 8 falls 8 pixels into
                      // the second row, rows standing 20 pixels apart from 40.
                      t.game->scene = Scene::MapSelect;
                      t.frame();
                  },
                  100, 40 + 20 + 8,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::PlayerSetup);
                      GameMap expected;
                      // The map loaded is compared with 02_outpost by its width and height only.
                      ASSERT_EQ(buildMap(t.game->terrainTypes, "02_outpost", expected), 0);
                      EXPECT_EQ(mapWidth(t.game->map), mapWidth(expected));
                      EXPECT_EQ(mapHeight(t.game->map), mapHeight(expected));
                  }},
        ClickCase{"random map: the middle size",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::MapSelect;
                      // With random.active the list offers sizes instead; the second row, clicked
                      // here, is size 1.
                      t.game->mapSelect.random.active = true;
                      t.frame();
                  },
                  100, 40 + 20 + 8,
                  [](MouseScreens& t) {
                      EXPECT_TRUE(t.game->mapSelect.random.sizeChosen);
                      EXPECT_EQ(t.game->mapSelect.random.size, 1);
                  }},
        ClickCase{"random map: →: 別のマップ",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::MapSelect;
                      t.game->mapSelect.random.active = true;
                      t.game->mapSelect.random.sizeChosen = true;
                      // Seed 5 is set so that the check can see the click drew a new seed; x = 20
                      // + 8 * 13 is inside the text, at 8 pixels a character.
                      t.game->mapSelect.random.seed = 5;
                      t.frame();
                  },
                  20 + 8 * 13, 428, [](MouseScreens& t) { EXPECT_NE(t.game->mapSelect.random.seed, 5u); }},
        // The English words are longer than the Japanese: their last letter takes a click too.
        ClickCase{"random map in English: its last letter",
                  [](MouseScreens& t) {
                      // The language is set back inside check, so that the rows after this one run
                      // in Japanese again.
                      sys::setLanguage(kLanguageEnglish);
                      t.game->scene = Scene::MapSelect;
                      t.game->mapSelect.random.active = true;
                      t.game->mapSelect.random.sizeChosen = true;
                      t.game->mapSelect.random.seed = 5;
                      t.frame();
                  },
                  20 + 8 * 14 + 4, 428,
                  [](MouseScreens& t) {
                      EXPECT_NE(t.game->mapSelect.random.seed, 5u);
                      sys::setLanguage(kLanguageJapanese);
                  }},
        // A click on a value changes it, and the screen says so.
        ClickCase{"player setup: Red's funds",
                  [](MouseScreens& t) {
                      t.toSetup();
                      // The help line is checked before the click, to be sure the setup screen has
                      // been drawn.
                      EXPECT_TRUE(headless::shown("↑↓←→: 選ぶ　決定・クリック: 変える　キャンセル: マップの一覧に戻る"));
                      // The click on the funds asks for a number; the queued 4500 answers it, and
                      // the check finds it in Red's funds.
                      headless::queueLineNumber(4500);
                  },
                  250, 20 + 8, [](MouseScreens& t) { EXPECT_EQ(t.game->players[0].funds, 4500); }},
        ClickCase{"player setup: Blue's player type",
                  [](MouseScreens& t) { t.toSetup(); },
                  320, 40 + 8, [](MouseScreens& t) { EXPECT_EQ(t.game->players[1].type, StrongComputer); }},
        ClickCase{"player setup: ゲームスタート",
                  [](MouseScreens& t) { t.toSetup(); },
                  50, 60 + 8, [](MouseScreens& t) { EXPECT_EQ(t.game->scene, Scene::Match); }},
        ClickCase{"key configuration: キーコンフィグの終了",
                  [](MouseScreens& t) {
                      // With config.txt removed, its presence in the check can only come from the
                      // screen writing it as it closes.
                      std::filesystem::remove("config.txt");
                      t.game->scene = Scene::KeyConfig;
                      t.frame();
                  },
                  150, 20 + 20 * kKeyConfigRows + 8,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::Title);
                      EXPECT_TRUE(std::filesystem::exists("config.txt"));
                  }},
        // The pace's three words stand across, 速い ふつう ゆっくり: a click takes the one clicked.
        ClickCase{"settings: ふつう of the computer's pace",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::Settings;
                      // Starting from kPaceFast, a click on the middle word, at 180 + 8 * 5 + 12,
                      // must give kPaceFast + 1 and leave the screen open.
                      t.game->settings.computerPace = kPaceFast;
                      t.frame();
                  },
                  180 + 8 * 5 + 12, 20 + 20 * 2 + 8,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::Settings);
                      EXPECT_EQ(t.game->settings.computerPace, kPaceFast + 1);
                  }},
        ClickCase{"settings: 設定の終了",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::Settings;
                      // The row after the entries is ルール説明 and the one after that is 設定の終了, hence
                      // size() + 1 rows down.
                      t.frame();
                  },
                  200, 20 + 20 * (static_cast<int>(settingEntries().size()) + 1) + 8,  // below ルール説明
                  [](MouseScreens& t) { EXPECT_EQ(t.game->scene, Scene::Title); }},
        ClickCase{"settings: ルール説明",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::Settings;
                      t.frame();
                  },
                  200, 20 + 20 * static_cast<int>(settingEntries().size()) + 8,
                  [](MouseScreens& t) { EXPECT_EQ(t.game->scene, Scene::RulesReference); }},
        ClickCase{"load choice: the autosave, the second of the two", toLoadChoice, 100, 60 + 40 + 8,
                  [](MouseScreens& t) {
                      // The name "autosave" shows that the second row loaded the older file, not
                      // the save.
                      EXPECT_EQ(t.game->scene, Scene::Match);
                      EXPECT_EQ(t.game->mapName, "autosave");
                  }},
        ClickCase{"replay list: the second line", toReplays, 100, 40 + 20 + 8,
                  [](MouseScreens& t) {
                      // One click both picks the row and opens the viewer; seats[1] being Human
                      // tells which recording opened.
                      EXPECT_EQ(t.game->replayScreen.selected, 1);
                      EXPECT_TRUE(t.game->replayScreen.viewing);
                      EXPECT_EQ(t.game->replayScreen.replay.seats[1].type, Human);
                  }},
        ClickCase{"replay viewer: a click pauses",
                  [](MouseScreens& t) {
                      toReplays(t);
                      // A first click, on the first line, opens the viewer, so the case's click at
                      // (300, 200) lands on a replay already playing.
                      t.click(100, 40 + 8);
                      ASSERT_TRUE(t.game->replayScreen.viewing);
                      ASSERT_FALSE(t.game->replayScreen.paused);
                  },
                  300, 200, [](MouseScreens& t) { EXPECT_TRUE(t.game->replayScreen.paused); }},
        ClickCase{"network: ホスト（新しい対戦）",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::Network;
                      t.idle(2);
                  },
                  100, 60 + 8,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::MapSelect);
                      // The host row marks the screen as hosting before moving to the map list.
                      EXPECT_TRUE(t.game->netScreen.hosting);
                  }},
        ClickCase{"network: 参加 asks for the address",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::Network;
                      t.idle(2);
                      // The address prompt is answered at once with an empty line; the check
                      // counts the one prompt asked.
                      headless::queueLineString(2, "");
                  },
                  100, 60 + 48 + 8,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::Network);
                      EXPECT_EQ(headless::lineInputs().size(), 1u);
                  }},
        ClickCase{"network: サーバー（ロビー） asks for the server's address",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::Network;
                      t.idle(2);
                      headless::queueLineString(2, "");
                  },
                  100, 60 + 72 + 8,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::Network);
                      EXPECT_EQ(headless::lineInputs().size(), 1u);
                  }},
        ClickCase{"lobby: the title of 自分の対戦", toLobby, 180 + 16, 22 + 8,
                  [](MouseScreens& t) { EXPECT_EQ(t.game->lobby.page, LobbyPage::Mine); }},
        ClickCase{"lobby: 対戦を開く", toLobby, 100, 48 + 8,
                  [](MouseScreens& t) { EXPECT_EQ(t.game->lobby.mode, LobbyMode::Terms); }},
        ClickCase{"lobby: the terms' rated line",
                  [](MouseScreens& t) {
                      toLobby(t);
                      // The first click opens the terms, and the case's click then lands on their
                      // rated line.
                      t.click(100, 48 + 8);
                  },
                  100, 48 + 40 + 8, [](MouseScreens& t) { EXPECT_TRUE(t.game->lobby.terms.rated); }},
        // The third tab's title, wherever its page titles put it.
        ClickCase{"rules reference: the third tab", toRules, -1, -1,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.game->scene, Scene::RulesReference);
                      EXPECT_EQ(t.game->rulesReference.page, 2);
                  }},
        ClickCase{"map editor list: the first map",
                  [](MouseScreens& t) {
                      t.game->scene = Scene::MapEditor;
                      t.frame();
                  },
                  100, 40 + 20 + 8,
                  [](MouseScreens& t) {
                      // The first row opens 01_valley for editing.
                      EXPECT_EQ(t.game->mapEditor.mode, EditorMode::Editing);
                      EXPECT_EQ(t.game->mapEditor.name, "01_valley");
                  }},
        ClickCase{"map editor menu: 対称", [](MouseScreens& t) { t.startEditing(EditorMode::Menu); }, 100,
                  40 + 10 + 20 * 3 + 8,
                  [](MouseScreens& t) {
                      // A click on 対称 changes the symmetry to Point and leaves the menu open.
                      EXPECT_EQ(t.game->mapEditor.mode, EditorMode::Menu);
                      EXPECT_EQ(t.game->mapEditor.symmetry, Symmetry::Point);
                  }},
        ClickCase{"map editor palette: its third tile", [](MouseScreens& t) { t.startEditing(EditorMode::Palette); },
                  480 + 7 + 2 * 38 + 16, 36 + 16 + 16,
                  [](MouseScreens& t) {
                      // A palette tile both takes its terrain and returns to editing.
                      EXPECT_EQ(t.game->mapEditor.mode, EditorMode::Editing);
                      EXPECT_EQ(t.game->mapEditor.terrain, 2);
                  }},
        ClickCase{"command menu: 待機",
                  [](MouseScreens& t) {
                      // Two Returns select the unit at (2, 2) and confirm the cell it stands on;
                      // up to 20 frames wait for the menu. The ASSERT checks that 待機 is row 0,
                      // which the click at 40 + 16 hits in the middle.
                      t.startMatch();
                      t.game->units[0].push_back(Unit{2, 2, false, 0, 10, 99, 9, -1});
                      t.red().cursorX = 2;
                      t.red().cursorY = 2;
                      t.tap(kKeyReturn);
                      t.tap(kKeyReturn);
                      for (int i = 0; i < 20 && t.red().mode != CommandMenu; ++i) t.frame();
                      t.frame();
                      ASSERT_EQ(t.red().mode, CommandMenu);
                      ASSERT_EQ(chosenItem(t.game->scratch.menuItems, 0), WaitItem);
                  },
                  572, 40 + 16,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.red().mode, Browse);
                      EXPECT_TRUE(t.game->units[0][0].acted);
                  }},
        ClickCase{"production list: the first row",
                  [](MouseScreens& t) {
                      // Production mode is set directly with the cursor on (6, 1); the first row
                      // must produce unit type 0 on that cell.
                      t.startMatch();
                      t.red().cursorX = 6;
                      t.red().cursorY = 1;
                      t.red().mode = Production;
                      t.frame();
                  },
                  300, 64 + 16,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.red().mode, Browse);
                      ASSERT_EQ(t.game->units[0].size(), 1u);
                      EXPECT_EQ(t.game->units[0][0].type, 0);
                      EXPECT_EQ(t.game->units[0][0].x, 6);
                      EXPECT_EQ(t.game->units[0][0].y, 1);
                  }},
        ClickCase{"system menu: セーブ",
                  [](MouseScreens& t) {
                      t.startMatch();
                      t.red().mode = SystemMenu;
                      t.frame();
                  },
                  572, 40 + 32 * SaveItem + 16,
                  [](MouseScreens& t) {
                      EXPECT_EQ(t.red().mode, Browse);
                      EXPECT_TRUE(std::filesystem::exists("gamedata/savedata.vmk"));
                  }},
        ClickCase{"question: はい of タイトルに戻る",
                  [](MouseScreens& t) {
                      t.startMatch();
                      t.red().mode = SystemMenu;
                      t.frame();
                      // The question box is drawn in the window, so that a click of the headless
                      // pointer can answer it.
                      headless::answerDialogsInWindow(true);
                      // Once the box is on the screen, its はい is clicked.
                      const int opens = headless::framesPresented() + 2;
                      headless::atFrame(opens + 1, [] {
                          const auto [x, y] = textSpot("はい");
                          headless::click(x + 8, y + 8, in::kMouseLeft);
                      });
                      // A box the click does not answer is closed (answering いいえ) instead of
                      // waiting for ever.
                      headless::atFrame(opens + 60, [] { headless::requestClose(); });
                  },
                  572, 40 + 32 * ReturnToTitleItem + 16,
                  [](MouseScreens& t) { EXPECT_EQ(t.game->scene, Scene::Title); }},
        ClickCase{"victory screen",
                  [](MouseScreens& t) {
                      t.startMatch();
                      t.red().mode = Victory;
                      // Twelve frames pass before the click that must lead back to the title.
                      t.idle(12);
                  },
                  320, 240, [](MouseScreens& t) { EXPECT_EQ(t.game->scene, Scene::Title); }}));

TEST_F(MouseScreens, MovingOntoALineHighlightsItAndAStillPointerLeavesItToTheKeys) {
    // One frame lays out the title before its texts are searched.
    frame();
    // The fifth line, リプレイ, heads the second column.
    const auto [x, y] = textSpot("リプレイ");
    // The pointer moved onto リプレイ lights it, item 4 counted from 0.
    headless::movePointer(x + 10, y + 8);
    frame();
    EXPECT_EQ(game->title.titleItem, 4);
    // A key then moves the highlight from where the pointer left it, and hides the pointer.
    tap(kKeyUp);
    idle(3);
    EXPECT_EQ(game->title.titleItem, 3);
    EXPECT_FALSE(headless::pointerShown());
    // Outside every line, moving changes nothing.
    headless::movePointer(400, 300);
    frame();
    EXPECT_EQ(game->title.titleItem, 3);
    EXPECT_TRUE(headless::pointerShown());
}

// The computer's pace shows its three words on its line, fast to slow as Left and Right go, in
// either language; the chosen one is lit.
TEST_F(MouseScreens, ThePacesReadFastNormalSlowFromLeftToRight) {
    for (const int language : {kLanguageJapanese, kLanguageEnglish}) {
        // The pace's words must stand on one line, each to the right of the one before, in both
        // languages.
        sys::setLanguage(language);
        game->settings.computerPace = kPaceNormal;
        game->scene = Scene::Settings;
        idle(2);
        // The pace is the third line of the settings, 20 pixels a line from 20.
        const int paceY = 20 + 20 * 2;
        int lastX = -1;
        for (const char* word : {"速い", "ふつう", "ゆっくり"}) {
            const auto [x, y] = textSpot(tr(word));
            EXPECT_EQ(y, paceY) << tr(word);
            EXPECT_GT(x, lastX) << tr(word) << " stands left of the one before it";
            lastX = x;
        }
        // Esc leaves the settings, so that the next language's pass enters and draws them anew.
        tap(kKeyEsc);
    }
    // The language is set back to Japanese for the tests that follow.
    sys::setLanguage(kLanguageJapanese);
}

TEST_F(MouseScreens, ARightClickGoesBackAsCancelDoes) {
    game->scene = Scene::MapSelect;
    frame();
    // A right click anywhere cancels, as the key would; from the map list that leads back to the
    // title.
    headless::click(300, 300, in::kMouseRight);
    idle(2);
    EXPECT_EQ(game->scene, Scene::Title);
}

TEST_F(MouseScreens, TheWheelScrollsALongMapListNeverPastItsEnds) {
    // Thirty copies join the maps already in the folder, 36 names in all, as the ASSERT demands.
    for (int i = 0; i < 30; ++i)
        std::filesystem::copy_file("mapdata/01_valley.vmk", "mapdata/copy_" + std::to_string(10 + i) + ".vmk");
    game->scene = Scene::MapSelect;
    frame();
    const int count = static_cast<int>(game->mapSelect.names.size());
    ASSERT_EQ(count, 36);
    // The pointer rests on the sixth visible row, index 5; one wheel step down scrolls three
    // names, and the highlight stays under the pointer: 3 + 5 = 8.
    headless::movePointer(100, 40 + 20 * 5 + 8);
    headless::turnWheel(0, -1);
    frame();
    EXPECT_EQ(game->mapSelect.firstShown, 3);
    EXPECT_EQ(game->mapSelect.selected, 3 + 5) << "the highlight is on the name under the pointer";
    // Ten steps overshoot, so the list stops where its last 22 names fill it: 36 - 22 = 14.
    headless::turnWheel(0, -10);
    frame();
    EXPECT_EQ(game->mapSelect.firstShown, count - 22);
    // Twenty steps up stop at the top, and the highlight is again the pointer's row, 5.
    headless::turnWheel(0, 20);
    frame();
    EXPECT_EQ(game->mapSelect.firstShown, 0);
    EXPECT_EQ(game->mapSelect.selected, 5);
}

TEST_F(MouseScreens, TheEditorPaintsWhereItIsClickedAndAlongADragInOneStep) {
    startEditing(EditorMode::Editing);
    MapEditorState& e = game->mapEditor;
    // Terrain 2 tells painted cells from the plains' 0.
    e.terrain = 2;
    // A click paints the cell under it.
    click(3 * 32 + 16, 4 * 32 + 16);
    // The grid is indexed [y][x]; a click also moves the cursor to its cell.
    EXPECT_EQ(e.grid[4][3], 2);
    EXPECT_EQ(e.cursor, (Cell{3, 4}));
    // Held and dragged, it paints every cell on its way, however quick the hand.
    headless::movePointer(1 * 32 + 16, 1 * 32 + 16);
    // The button is held while the pointer jumps to (6, 1), then to (6, 3), one frame each; the
    // cells between the sampled points must be painted too.
    headless::pressButton(in::kMouseLeft, 1 * 32 + 16, 1 * 32 + 16);
    frame();
    headless::movePointer(6 * 32 + 16, 1 * 32 + 16);
    frame();
    headless::movePointer(6 * 32 + 16, 3 * 32 + 16);
    frame();
    headless::releaseButton(in::kMouseLeft, 6 * 32 + 16, 3 * 32 + 16);
    frame();
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(e.grid[1][static_cast<size_t>(x)], 2) << x;
    for (int y = 2; y <= 3; ++y) EXPECT_EQ(e.grid[static_cast<size_t>(y)][6], 2) << y;
    // (5, 2) lies on neither straight leg, so it stays unpainted.
    EXPECT_EQ(e.grid[2][5], 0);
    // Each press-to-release is one step of history: the click and the drag make two.
    EXPECT_EQ(e.history.done.size(), 2u) << "the click and the drag, one step each";
    // Moving without a button paints nothing.
    headless::movePointer(10 * 32 + 16, 10 * 32 + 16);
    frame();
    EXPECT_EQ(e.grid[10][10], 0);
    EXPECT_EQ(e.cursor, (Cell{10, 10}));
    // A click on the palette takes its terrain; a right click opens the menu.
    click(480 + 7 + 16, 36 + 16 + 16);
    EXPECT_EQ(e.terrain, 0);
    // A right click in the editor opens its menu, two frames later.
    headless::click(100, 100, in::kMouseRight);
    idle(2);
    EXPECT_EQ(e.mode, EditorMode::Menu);
}

}  // namespace
