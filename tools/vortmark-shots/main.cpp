// vortmark-shots GAME_DIR OUT_DIR
//
// Plays through the main screens of the game on the headless kit, the way a person would with
// the keyboard, in the language GAME_DIR/settings.txt chooses (the other settings stay the
// defaults, so the pictures do not follow a player's volume or pace), and saves a PNG of each into
// OUT_DIR, with NAME.txt beside NAME.png: the texts drawn on that screen, one a line, in the order
// drawn (a text of several lines keeps its line ends escaped as \n). The screens: the title, the map choice, the player
// setup, a match with its status strip, a unit's range, the attack forecast, the production
// list, a battle, the computer's turn with a notice, a victory, the replay list and viewer, the
// load line's choice, a small map framed in the middle of the screen, the rules reference, the
// turn's money on the banner, a battle shown on the map, the key configuration, the settings,
// the map editor and its menu, the random map of the map list, the network menu and the host's
// waiting, the match server's lobby (its public matches, the player's own, the ladder, the terms
// of a match to open) and a match on a server. The game folder is copied
// first, so nothing in it is touched. `make screenshots`
// runs it into docs/screenshots/.
//
// A text that runs out of the box it was meant to fit (gfx::TextBox; the screen when none) is named
// on standard error with its screen, and the exit status is then 1, the pictures written all the
// same.
//
// The match is played on 01_valley; before the first turn a few units of both sides are placed
// on it (some of them hurt), so the screens show a battle in progress rather than an empty map.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/scene_loop.h"
#include "app/screens/key_config_screen.h"
#include "app/screens/title_menu.h"
#include "match/system_menu.h"
#include "match/unit_commands.h"
#include "config/settings.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

struct Run {
    Game game;
    std::string out;
    int saved = 0;
    bool failed = false;
    // Every text of a screen that runs out of the box it was meant to fit, named by its screen.
    std::vector<std::string> overflows;
};

// One pass of the frame loop with exactly these keys down.
void frame(Run& run, std::initializer_list<int> keys = {}) {
    headless::clearKeys();
    for (int k : keys) headless::setKey(k, true);
    if (!runFrame(run.game)) run.failed = true;
}

void frames(Run& run, int count) {
    for (int i = 0; i < count; ++i) frame(run);
}

// The key of an action on the keyboard, as bound (config.txt holds the defaults here).
int keyOf(const Run& run, int action) { return run.game.bindings[0].entries[static_cast<size_t>(action)]; }

// The key of an action pressed for one frame and let go in the next.
void tap(Run& run, int action) {
    frame(run, {keyOf(run, action)});
    frame(run);
}

// The texts of the frame, one a line.
std::string textsShown() {
    std::string lines;
    for (const headless::TextShown& t : headless::texts()) {
        for (char c : t.text) {
            if (c == '\n') lines += "\\n";
            else if (c != '\r') lines += c;
        }
        lines += '\n';
    }
    return lines;
}

void shot(Run& run, const std::string& name) {
    const std::string path = run.out + "/" + name + ".png";
    const std::string textPath = run.out + "/" + name + ".txt";
    bool written = headless::savePng(path);
    if (FILE* f = written ? std::fopen(textPath.c_str(), "wb") : nullptr) {
        const std::string lines = textsShown();
        written = std::fwrite(lines.data(), 1, lines.size(), f) == lines.size();
        written = std::fclose(f) == 0 && written;
    } else {
        written = false;
    }
    if (!written) {
        std::fprintf(stderr, "vortmark-shots: cannot write %s and its texts\n", path.c_str());
        run.failed = true;
        return;
    }
    ++run.saved;
    for (const headless::TextShown& t : headless::overflows())
        run.overflows.push_back(name + ": " + headless::describeOverflow(t));
}

void place(Game& game, int side, int type, int x, int y, int hp) {
    const UnitType& t = game.unitTypes[static_cast<size_t>(type)];
    game.units[static_cast<size_t>(side)].push_back(
        Unit{x, y, false, type, hp, t.maxFuel, t.maxAmmo, t.images[static_cast<size_t>(side)]});
}

void cursorTo(Game& game, int x, int y) {
    Player& p = game.players[static_cast<size_t>(game.currentSide)];
    p.cursorX = x;
    p.cursorY = y;
}

// Unit types of the shipped table.
enum Kind { Infantry = 0, Engineer = 1, Scout = 2, Tank = 3, Helicopter = 4, HeavyTank = 5 };

void frontEnd(Run& run) {
    frames(run, 2);
    shot(run, "title");
    for (int i = 0; i < 2; ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    shot(run, "key_config");
    for (int i = 0; i < kKeyConfigRows; ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    for (int i = 0; i < 3; ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    shot(run, "settings");
    tap(run, Cancel);
    frames(run, 2);
}

// The map editor on 03_twin_rivers mirrored top to bottom: a road painted across, its mirror
// image painted with it. Left without saving.
void editor(Run& run) {
    Game& game = run.game;
    for (int i = 0; i < titleLineOf(TitleChoice::MapEditor); ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    for (int i = 0; i < 3; ++i) tap(run, Down);  // 新しいマップ, 01_valley, 02_outpost, 03_twin_rivers
    tap(run, Decide);
    frames(run, 2);
    tap(run, Cancel);  // the menu: 対称 is its fourth line, and left of なし is 上下
    for (int i = 0; i < 3; ++i) tap(run, Down);
    tap(run, Left);
    tap(run, Cancel);
    for (int i = 0; i < 4; ++i) tap(run, Down);
    for (int i = 0; i < 2; ++i) tap(run, Right);
    tap(run, FastMove);  // the palette, on the plains
    for (int i = 0; i < 3; ++i) tap(run, Right);  // plains, forest, mountain, road
    tap(run, Decide);
    frame(run, {keyOf(run, Decide)});
    for (int i = 0; i < 5; ++i) {
        frame(run, {keyOf(run, Decide), keyOf(run, Right)});
        frame(run, {keyOf(run, Decide)});
    }
    frame(run);
    frames(run, 2);
    shot(run, "map_editor");
    tap(run, Cancel);
    frames(run, 2);
    shot(run, "map_editor_menu");
    for (int i = 0; i < 8; ++i) tap(run, Down);  // エディタの終了, and yes, without saving
    headless::queueMessageAnswer(sys::kIdYes);
    tap(run, Decide);
    frames(run, 2);
    tap(run, Cancel);
    frames(run, 2);
    if (game.scene != Scene::Title) run.failed = true;
}

// The same match as one on a match server would show it: the opponent, their rating and the time
// left to move along the bottom (the server itself is not needed for the picture).
void serverMatch(Run& run) {
    Game& game = run.game;
    game.net = std::make_shared<NetMatch>();
    game.net->localSide = 0;
    game.net->remoteSide = 1;
    game.net->order.viaServer = true;
    ServerMatchFacts& f = game.lobby.facts;
    f.onServer = true;
    f.opponent = "bob";
    f.rating = 1500;
    f.days = 2;
    f.sideSeen = game.currentSide;
    f.deadline = std::chrono::steady_clock::now() + std::chrono::hours(29);
    f.clockKnown = true;
    frames(run, 2);
    shot(run, "server_match");
    game.net.reset();
    forgetFacts(f);
}

void match(Run& run) {
    Game& game = run.game;
    tap(run, Decide);  // every choice leaves the title on its first line, ゲームスタート
    tap(run, Up);      // ランダムマップ, on a seed of our own so the picture stays the same
    tap(run, Decide);
    game.mapSelect.random.seed = 20261214;
    tap(run, Down);  // 中 32×24
    tap(run, Decide);
    frames(run, 2);
    shot(run, "random_map");
    tap(run, Cancel);  // back to the sizes, back to the list, down to the first map
    tap(run, Cancel);
    tap(run, Down);
    tap(run, Down);  // the second map, to show the preview and the counts
    frames(run, 2);
    shot(run, "map_select");
    tap(run, Up);
    tap(run, Decide);
    frames(run, 2);
    shot(run, "setup");
    tap(run, Up);  // to ゲームスタート
    // A few units of each side in the middle of the valley, some of them hurt.
    place(game, 0, Tank, 8, 5, 10);
    place(game, 0, Infantry, 12, 6, 4);
    place(game, 0, Scout, 5, 8, 10);
    place(game, 0, Infantry, 3, 3, 10);
    place(game, 1, Infantry, 10, 6, 7);
    place(game, 1, Tank, 9, 7, 10);
    place(game, 1, Infantry, 12, 4, 10);
    place(game, 1, HeavyTank, 15, 9, 6);
    place(game, 1, Scout, 16, 11, 10);
    tap(run, Decide);
    frames(run, 10);
    shot(run, "turn_banner");
    frames(run, 80);
    cursorTo(game, 3, 3);
    frames(run, 2);
    shot(run, "match");
    serverMatch(run);

    cursorTo(game, 8, 5);
    frames(run, 6);
    tap(run, Decide);
    frames(run, 2);
    cursorTo(game, 9, 6);
    frames(run, 2);
    shot(run, "range");
    tap(run, Decide);
    // 攻撃 is the first item here, so the panel shows as soon as the menu opens.
    frames(run, 20);
    shot(run, "forecast");
    // The same walk by the mouse: the menu and the forecast open beside the clicked cell.
    tap(run, Cancel);
    frames(run, 2);
    headless::click(9 * 32 + 16, 6 * 32 + 16, in::kMouseLeft);
    frames(run, 20);
    shot(run, "forecast_by_mouse");
    tap(run, Decide);  // 攻撃: two targets, the choice starts on the first
    frames(run, 2);
    tap(run, Decide);
    frames(run, 60);
    shot(run, "battle");
    frames(run, 120);

    cursorTo(game, 6, 1);
    frames(run, 6);
    tap(run, Decide);
    frames(run, 2);
    tap(run, Down);
    tap(run, Down);
    frames(run, 2);
    shot(run, "production");
    tap(run, Cancel);
    frames(run, 6);

    // End of the turn, with units still waiting: yes to the question. The computer plays Blue at
    // the normal pace.
    tap(run, Cancel);
    headless::queueMessageAnswer(sys::kIdYes);
    tap(run, Decide);
    bool told = false;
    for (int i = 0; i < 20000 && game.currentSide == 1 && !run.failed; ++i) {
        frame(run);
        if (!told && !game.notices.list.empty() &&
            sys::ticks() - game.notices.list.back().postedAt > 300) {
            shot(run, "computer_turn");
            told = true;
        }
    }
    frames(run, 90);
    // What the computer did, in the log opened with L: its last battle chosen.
    frame(run, {kTurnLogKey});
    frames(run, 2);
    for (size_t i = game.story.lines.size(); i-- > 0;)
        if (game.story.lines[i].kind == StoryKind::Battle) {
            const int steps = static_cast<int>(game.story.lines.size() - 1 - i);
            for (int k = 0; k < steps; ++k) tap(run, Up);
            break;
        }
    frames(run, 2);
    shot(run, "turn_log");
    frame(run, {kTurnLogKey});
    frames(run, 2);
    // A named save under the map and the day, then the slots' screen with it.
    frame(run, {kSlotSaveKey});
    frame(run);
    headless::queueLineString(1, "");
    tap(run, Decide);
    frames(run, 2);
    frame(run, {kSlotSaveKey});
    frame(run);
    tap(run, Down);
    frames(run, 2);
    shot(run, "save_slots");
    tap(run, Cancel);
    frames(run, 2);

    // Red's infantry next to Blue's headquarters takes it.
    place(game, 0, Infantry, 17, 12, 10);
    cursorTo(game, 17, 12);
    frames(run, 6);
    tap(run, Decide);
    cursorTo(game, 18, 13);
    frames(run, 6);
    tap(run, Decide);
    frames(run, 10);
    tap(run, Decide);  // 占領, the first item
    frames(run, 30);
    shot(run, "victory");
    // The match in plots, the victory screen's second page.
    frame(run, {kGraphsKey});
    frames(run, 2);
    shot(run, "graphs");
    frame(run, {kGraphsKey});
    frames(run, 2);
}

// A second match on 02_outpost, smaller than the screen: it stands framed in the middle, the strip
// and the banner above and below it. Then F1 and the rules reference.
void smallMap(Run& run) {
    Game& game = run.game;
    tap(run, Decide);  // ゲームスタート; the list still has 01_valley highlighted
    tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    tap(run, Up);  // to ゲームスタート
    place(game, 0, Tank, 4, 3, 10);
    place(game, 0, Infantry, 7, 0, 6);
    place(game, 1, Infantry, 9, 2, 10);
    place(game, 1, Tank, 10, 4, 8);
    // Hurt and short of fuel on Red's headquarters: supplied and repaired at Red's next turn.
    place(game, 0, Infantry, 1, 1, 4);
    game.units[0].back().fuel = 50;
    tap(run, Decide);
    frames(run, 20);
    cursorTo(game, 4, 3);
    frames(run, 2);
    shot(run, "small_map");
    frames(run, 80);
    frame(run, {59});  // F1
    frames(run, 2);
    shot(run, "rules_units");
    for (int i = 0; i < 3; ++i) tap(run, Right);
    frames(run, 2);
    shot(run, "rules_rules");
    tap(run, Cancel);
    frames(run, 2);
    if (game.scene != Scene::Match) run.failed = true;

    // The turn ended (yes to the question), Blue's played; Red's next banner tells the money.
    tap(run, Cancel);
    headless::queueMessageAnswer(sys::kIdYes);
    tap(run, Decide);
    for (int i = 0; i < 20000 && game.currentSide == 1 && !run.failed; ++i) frame(run);
    frames(run, 10);
    shot(run, "turn_money");

    // With the battle scenes left out, Red's tank attacks Blue's beside it: the blow on the map.
    game.settings.battleScenes = kBattleScenesNone;
    cursorTo(game, 4, 3);
    frames(run, 6);
    tap(run, Decide);
    frames(run, 2);
    tap(run, Decide);  // where it stands
    frames(run, 10);
    tap(run, Decide);  // 攻撃, the first item; the one target
    frames(run, 13);
    shot(run, "battle_on_map");
    frames(run, 60);
}

// After the victory, back on the title: the replay of that match in the list and in the viewer,
// paused at the start of a turn with ここから続ける offered; then the load line's choice between the
// save and the autosave of Red's turn.
void replays(Run& run) {
    tap(run, Decide);
    frames(run, 2);
    for (int i = 0; i < titleLineOf(TitleChoice::Replay); ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    shot(run, "replay_list");
    tap(run, Decide);
    frames(run, 120);
    shot(run, "replay");
    tap(run, Decide);  // pause
    tap(run, Right);
    tap(run, Down);
    frames(run, 2);
    shot(run, "replay_paused");
    // The day picker, two days on, and the viewer at four times the speed.
    frame(run, {kJumpKey});
    frame(run);
    tap(run, Right);
    frames(run, 2);
    shot(run, "replay_day");
    tap(run, Cancel);
    tap(run, Cancel);
    tap(run, Cancel);
    frames(run, 2);
    tap(run, Down);  // セーブデータのロード
    tap(run, Decide);
    frames(run, 2);
    shot(run, "load_choice");
    tap(run, Cancel);
    frames(run, 2);
}

// ネット対戦: its three ways, then a new match hosted on 02_outpost, waiting with its code (on
// this machine's loopback alone), and given up.
void network(Run& run) {
    run.game.netScreen.listenAddress = "127.0.0.1";
    run.game.netScreen.listenPort = 0;
    // The gallery shows an example address, the same on every machine that makes it.
    run.game.netScreen.localAddresses = [] { return std::vector<std::string>{"192.168.1.20"}; };
    for (int i = 0; i < titleLineOf(TitleChoice::Network); ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    shot(run, "network");
    tap(run, Decide);  // ホスト（新しい対戦）
    frames(run, 2);
    tap(run, Down);  // 02_outpost
    tap(run, Decide);
    frames(run, 2);
    tap(run, Down);
    tap(run, Down);  // the start line
    tap(run, Decide);
    frames(run, 2);
    shot(run, "network_host");
    tap(run, Cancel);
    frames(run, 2);
}

// What the example server of the gallery answers: two public matches, four of the player's own
// (one to move, one waiting for the opponent's move, one opened, one over) and a ladder.
ServerStep galleryServer(MatchSession&, NetMatch&, ServerVisit& visit, std::string&) {
    if (visit.stage == ServerVisit::Stage::Connecting) {
        visit.stage = ServerVisit::Stage::Lobby;
        visit.rating = 1532;
        visit.games = 7;
        return ServerStep::LoggedIn;
    }
    if (visit.asked.empty()) return ServerStep::Waiting;
    visit.question = visit.asked.front();
    visit.asked.pop_front();
    if (visit.question == "list")
        visit.answer = "PUBLIC01\t02_outpost\tbob\t1500\t3\tunrated\nLIVEGAME\t01_valley\tcarol\t1612\tlive\trated\n";
    else if (visit.question == "mine")
        visit.answer = "MYMATCH1\tdave\tplaying\t0\t4\t0\t151200\t-1\t2\nMYMATCH2\tbob\tplaying\t1\t2\t0\t40000\t-1\t1\n"
                       "OPENED01\t-\twaiting\t0\t1\t0\t-1\t-1\t3\nOLDMATCH\tcarol\tover\t0\t12\t1\t-1\t0\t0\n";
    else
        visit.answer = "1\tcarol\t1612\t14\n2\tdave\t1548\t9\n3\talice\t1532\t7\n4\tbob\t1500\t1\n";
    return ServerStep::Answered;
}

// ネット対戦's サーバー: the lobby's three pages and the terms of a match to open, answered by the
// example server; the address (a documentation one) and the name as a player types them once.
void lobby(Run& run) {
    Game& game = run.game;
    game.lobby.poll = galleryServer;
    game.settings.server = "192.0.2.10:47200";
    game.settings.serverName = "alice";
    for (int i = 0; i < titleLineOf(TitleChoice::Network); ++i) tap(run, Down);
    tap(run, Decide);
    frames(run, 2);
    for (int i = 0; i < 3; ++i) tap(run, Down);
    tap(run, Decide);  // サーバー（ロビー）
    frames(run, 4);
    for (int i = 0; i < 4; ++i) tap(run, Down);  // the second match listed, its map's preview
    frames(run, 2);
    shot(run, "lobby");
    tap(run, Right);
    frames(run, 2);
    shot(run, "lobby_mine");
    tap(run, Right);
    frames(run, 2);
    shot(run, "lobby_ladder");
    tap(run, Right);
    tap(run, Decide);  // 対戦を開く
    tap(run, Down);
    tap(run, Right);
    tap(run, Right);  // two days to move
    frames(run, 2);
    shot(run, "lobby_terms");
    tap(run, Cancel);
    tap(run, Cancel);
    tap(run, Cancel);
    frames(run, 2);
}

// A match on a random map of the largest size, far larger than the screen: the minimap in its corner,
// with the units of both sides and the view's frame.
void largeMap(Run& run) {
    Game& game = run.game;
    // From the match the last pictures were taken in, back to the title.
    frames(run, 6);
    tap(run, Cancel);
    for (int i = 0; i < 6 && chosenItem(game.scratch.menuItems, game.scratch.menuSelection) != ReturnToTitleItem; ++i)
        tap(run, Down);
    headless::queueMessageAnswer(sys::kIdYes);
    tap(run, Decide);
    frames(run, 2);
    if (game.scene != Scene::Title) run.failed = true;
    tap(run, Decide);  // ゲームスタート
    frames(run, 2);
    for (int i = 0; i < 40 && game.mapSelect.selected != -1; ++i) tap(run, Up);
    tap(run, Decide);
    game.mapSelect.random.seed = 20261214;
    tap(run, Down);  // 大 48×36: the middle size is still highlighted from the first visit
    tap(run, Decide);
    frames(run, 2);
    tap(run, Decide);  // このマップで遊ぶ
    frames(run, 2);
    tap(run, Up);  // ゲームスタート
    place(game, 0, Tank, 6, 6, 10);
    place(game, 0, Infantry, 9, 8, 10);
    place(game, 1, Infantry, 24, 15, 10);
    place(game, 1, Tank, 22, 18, 10);
    tap(run, Decide);
    frames(run, 120);
    cursorTo(game, 12, 10);
    frames(run, 4);
    shot(run, "minimap");
}

bool copyGame(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (const char* folder : {"gamedata", "mapdata", "img", "sound"}) {
        fs::copy(from / folder, to / folder, fs::copy_options::recursive, ec);
        if (ec) return false;
    }
    // The catalogs, when the game folder has them (the build's own serve otherwise).
    if (fs::is_directory(from / "locale", ec)) fs::copy(from / "locale", to / "locale", fs::copy_options::recursive, ec);
    fs::remove(to / "gamedata" / "savedata.vmk", ec);
    // Only the language of the game folder's settings: everything else at its default.
    Settings settings;
    settings.language = languageInSettingsFile((from / kSettingsFile).string());
    const std::string text = formatSettings(settings);
    if (FILE* f = std::fopen((to / kSettingsFile).string().c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vortmark-shots GAME_DIR OUT_DIR\n");
        return 2;
    }
    std::error_code ec;
    const fs::path game = fs::absolute(argv[1], ec);
    const fs::path out = fs::absolute(argv[2], ec);
    fs::create_directories(out, ec);
    const fs::path work = fs::temp_directory_path(ec) / ("vortmark-shots-" + std::to_string(::getpid()));
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec || !copyGame(game, work)) {
        std::fprintf(stderr, "vortmark-shots: cannot copy %s\n", argv[1]);
        return 2;
    }
    fs::current_path(work, ec);
    // The keyboard's default bindings, as `make run` writes them on a first start.
    if (FILE* f = std::fopen("config.txt", "wb")) {
        std::fputs("208 203 205 200 28 1 42\r\n1 2 4 8 16 32 64\r\n1 2 4 8 16 32 64\r\n", f);
        std::fclose(f);
    }

    Run run;
    run.out = out.string();
    headless::use();
    headless::setAutoAdvance(16);
    if (startUp(run.game) != 0) {
        std::fprintf(stderr, "vortmark-shots: the game could not start in %s\n", argv[1]);
        return 2;
    }
    frontEnd(run);
    editor(run);
    match(run);
    replays(run);
    network(run);
    lobby(run);
    smallMap(run);
    largeMap(run);
    shutDown(run.game);
    fs::current_path(out, ec);
    fs::remove_all(work, ec);
    std::printf("%d screenshots in %s\n", run.saved, run.out.c_str());
    // The pictures are kept either way, so the fault can be seen.
    for (const std::string& line : run.overflows) std::fprintf(stderr, "text out of its box: %s\n", line.c_str());
    return run.failed || !run.overflows.empty() ? 1 : 0;
}
