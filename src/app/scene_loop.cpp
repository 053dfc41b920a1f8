#include "app/scene_loop.h"
#include "platform/catalog.h"

#include <filesystem>
#include "match/player_update.h"

#include "app/dialog.h"
#include "app/hud/frame_show_draw.h"
#include "app/hud/map_scrolling.h"
#include "session/running_match.h"
#include "app/hud/match_buttons.h"
#include "app/hud/match_overlays.h"
#include "config/input.h"
#include "config/key_bindings.h"
#include "config/atomic_file.h"
#include "config/save_file.h"
#include "config/save_slots.h"
#include "config/settings.h"
#include "data/images.h"
#include "data/load_problems.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "rules/actions.h"
#include "rules/state_hash.h"
#include "data/rule_tables.h"
#include "data/sounds.h"
#include "platform/game_folders.h"
#include "platform/kit.h"
#include "rules/victory.h"

namespace {

void resetAllInputs(Game& game) {
    for (PlayerInput& input : game.inputs) resetInput(input);
}

}  // namespace

// Scene 100: the map view, then the update of the side whose turn it is, then what is drawn over
// both so a player can follow the match.
void runMatchFrame(Game& game) {
    const Scene afterNetwork = keepNetworkMatch(game);
    if (afterNetwork != Scene::Match) {
        stopRecording(game.recorder);
        game.currentSide = 0;
        resetAllInputs(game);
        game.scene = afterNetwork;
        leftServerMatch(game);
        return;
    }
    Player& p = game.players[static_cast<size_t>(game.currentSide)];
    if (!moveViewByMinimap(game)) scrollMatchView(game.mapView, game.mapDrag, game.map, p);
    const Cell view = game.mapView.draw(game.units, game.map, p.cursorX, p.cursorY, &game.unitTypes);
    const int now = sys::ticks();
    const MatchStep step = stepMatch(game, MatchFrameView{view[0], view[1], game.mapView.left, game.mapView.top}, now, [&] {
        drawFrameShow(game.show, p, game.unitTypes, game.battle, game.mapView.placement());
        drawMatchOverlays(game, game.mapView.placement(), now);
    });
    if (step == MatchStep::Over) {
        leaveMatch(game);
        // A match the editor started goes back to the map it was trying.
        game.scene = game.mapEditor.trying ? Scene::MapEditor : Scene::Title;
        game.mapEditor.trying = false;
        leftServerMatch(game);
    }
}

void showMatchStill(Game& game) {
    const Player& p = game.players[static_cast<size_t>(game.currentSide)];
    game.mapView.draw(game.units, game.map, p.cursorX, p.cursorY, &game.unitTypes);
    drawMatchOverlays(game, game.mapView.placement(), sys::ticks());
}

namespace {

void startNewMatch(Game& game) { resetMatch(game); }

// Runs the current scene for one frame; false when the program must end at once.
bool runScene(Game& game) {
    switch (game.scene) {
        case Scene::Title: {
            checkServerMoves(game);
            const TitleChoice choice = runTitleMenu(game.title, game.inputs[0]);
            if (choice == TitleChoice::Quit) return false;
            if (choice == TitleChoice::Settings) game.scene = Scene::Settings;
            if (choice == TitleChoice::MapEditor) game.scene = Scene::MapEditor;
            if (choice != TitleChoice::None) {
                game.netScreen.hosting = game.playerSetup.hosting = false;
                game.lobby.opening = false;
            }
            if (choice == TitleChoice::Replay || choice == TitleChoice::Network) {
                startNewMatch(game);
                game.scene = choice == TitleChoice::Replay ? Scene::Replay : Scene::Network;
            }
            if (choice == TitleChoice::NewGame || choice == TitleChoice::LoadSave || choice == TitleChoice::KeyConfig) {
                startNewMatch(game);
                if (choice == TitleChoice::NewGame) offerLastPlayers(game.playerSetup, game.players);
                game.scene = choice == TitleChoice::NewGame    ? Scene::MapSelect
                             : choice == TitleChoice::LoadSave ? Scene::LoadSave
                                                               : Scene::KeyConfig;
            }
            return true;
        }
        case Scene::MapSelect: {
            const Scene next = runMapSelectScreen(game.mapSelect, game.map, game.terrainTypes, game.inputs[0]);
            if (next == Scene::Quit) return false;
            if (next == Scene::PlayerSetup) {
                nameSetupMap(game.playerSetup, game.mapSelect.chosenName, game.map);
                game.playerSetup.hosting = game.netScreen.hosting;
                // The replay of the match is named by its map.
                game.mapName = game.mapSelect.chosen;
            }
            game.scene = next;
            return true;
        }
        case Scene::PlayerSetup: {
            Scene next = runPlayerSetupScreen(game.playerSetup, game.players, game.inputs[0]);
            if (next == Scene::Quit) return false;
            if (next == Scene::Match) {
                game.banner.pending = true;
                // Kept in the saves, so the load screen can name the map.
                game.tally.mapName = game.mapName;
            }
            // A hosted match waits for its joiner before it begins.
            if (next == Scene::Match && game.netScreen.hosting)
                next = game.lobby.opening ? startServerOpen(game) : startHosting(game);
            // Cancel on the setup of a map the editor is trying goes back to the editor.
            if (next == Scene::MapSelect && game.mapEditor.trying) {
                game.mapEditor.trying = false;
                next = Scene::MapEditor;
            }
            game.scene = next;
            return true;
        }
        case Scene::LoadSave: {
            // With an autosave there too, the player chooses which to load.
            std::string path = savePath();
            std::error_code ec;
            if (std::filesystem::exists(autosavePath(), ec) ||
                !listSlots(game.terrainTypes, game.unitTypes).empty()) {
                const Scene next = runLoadChoice(game.loadChoice, game.terrainTypes, game.unitTypes, game.bindings, path);
                if (path.empty()) {
                    game.scene = next;
                    return true;
                }
            }
            int side =
                readSaveFile(game.players, game.map, game.terrainTypes, game.units, game.unitTypes, game.tally, path);
            // The replay of a loaded match is named by its map, when the save knows it.
            game.mapName = !game.tally.mapName.empty() ? game.tally.mapName : path == savePath() ? "save" : "autosave";
            if (side < 0) {
                game.scene = Scene::Title;
            } else {
                game.currentSide = side;
                cursorsToHeadquarters(game);
                game.banner.pending = true;
                // ホスト（セーブデータから）: the loaded match waits for its joiner.
                game.scene = game.netScreen.hosting ? startHosting(game) : Scene::Match;
            }
            return true;
        }
        case Scene::Match:
            runMatchFrame(game);
            return true;
        case Scene::Network:
            game.scene = runNetScreen(game);
            return true;
        case Scene::Lobby:
            game.scene = runLobbyScreen(game);
            return true;
        case Scene::Replay:
            game.scene = runReplayScreen(game);
            return true;
        case Scene::KeyConfig:
            game.scene = runKeyConfigScreen(game.keyConfig, game.inputs, game.bindings);
            return true;
        case Scene::Settings:
            game.scene = runSettingsScreen(game.settingsScreen, game.settings, game.bindings);
            return true;
        case Scene::Graphs:
            game.scene = runGraphs(game);
            return true;
        case Scene::SaveSlot:
            game.scene = runSlotSave(game);
            return true;
        case Scene::TurnLog:
            game.scene = runTurnLog(game);
            return true;
        case Scene::RulesReference:
            game.scene = runRulesReference(game.rulesReference, game.unitTypes, game.terrainTypes, game.bindings);
            return true;
        case Scene::MapEditor: {
            const Scene next = runMapEditor(game.mapEditor, game.terrainTypes, game.images.cursor, game.inputs[0]);
            if (next == Scene::PlayerSetup) {
                // 試しに遊ぶ: a new match on the map as it stands, set up as usual.
                startNewMatch(game);
                buildMapFromGrid(game.terrainTypes, game.mapEditor.grid, game.map);
                nameSetupMap(game.playerSetup, game.mapEditor.name.empty() ? tr("新しいマップ") : game.mapEditor.name,
                             game.map);
                game.mapName = game.mapEditor.name.empty() ? "editor" : game.mapEditor.name;
            }
            // Maps saved in the editor are in the map list from its next visit on.
            if (next == Scene::Title) forgetMapList(game.mapSelect);
            game.scene = next;
            return true;
        }
        default:
            // An unknown scene shows an empty frame and stays.
            return true;
    }
}

}  // namespace

int startUp(Game& game) {
    sys::windowed(1);
    sys::setTitle("Vortmark");
    if (sys::init() == -1) return -1;
    gfx::setTarget(-2);
    // The messages of the start-up already speak the player's language; a catalog that cannot be
    // read is told when the settings are applied below.
    sys::setLanguage(languageInSettingsFile());
    if (loadTables(game.unitTypes, game.terrainTypes) != 0) {
        // A table that cannot be read ends the program before any frame is shown.
        sys::end();
        return -1;
    }
    LoadProblems problems = loadImages(game.terrainTypes, game.unitTypes, game.images);
    appendProblems(problems, checkLaterPictures());
    appendProblems(problems, loadSounds());
    appendProblems(problems, fontProblems());
    setDefaultBindings(game.inputs, game.bindings);
    // Without a font the game's own dialogs could not show the names: the system's box does.
    const bool lettersDrawn = !gfx::fontInUse().path.empty();
    if (!lettersDrawn) reportLoadProblems(problems);
    // From here on the window can show the game's own dialogs.
    useWindowDialogs(game.bindings);
    keepNetworkAliveEveryFrame(game);
    if (lettersDrawn) reportLoadProblems(problems);
    // An installed game's first start finds no config.txt in the player's folder: it gets the
    // default bindings, as make run gives the checkout's game/, not the notice of a missing file.
    std::error_code ec;
    if (gameFolders().installed && !std::filesystem::exists(keyBindingsPath(), ec)) writeConfigFile(game.bindings);
    readConfigFile(game.bindings);
    readSettingsFile(game.settings);
    fitWindowScale(game.settings);
    applySettings(game.settings);
    // How many matches on the server wait for the player is told on the title once it is known.
    startServerMovesCheck(game);
    if (sys::pump() == -1) return 1;
    return 0;
}

namespace {

// F11 and Alt+Return switch the display in the kit, on any screen; the choice is kept for the
// next start.
void keepDisplayChoice(Game& game) {
    const int shown = sys::fullscreen() ? kDisplayFullscreen : kDisplayWindow;
    if (shown == game.settings.display) return;
    game.settings.display = shown;
    writeSettingsFile(game.settings);
}

}  // namespace

bool runFrame(Game& game) {
    gfx::clear();
    takeMuteKey(game.bindings, game.soundWatch);
    toggleMinimapOnKey(game);
    const bool rulesAsked = takeRulesKey(game.rulesReference, game.bindings);
    const bool logAsked = takeTurnLogKey(game.turnLog, game.bindings) || logButtonClicked(game);
    const bool slotAsked = (takeSlotSaveKey(game.slotSave, game.bindings) || slotButtonClicked(game)) && slotSaveAllowed(game);
    const bool graphsAsked = takeGraphsKey(game.graphs, game.bindings) || graphsButtonClicked(game) || victoryPageTurned(game);
    const Scene sceneBefore = game.scene;
    const bool logsHere = sceneBefore == Scene::Match || (sceneBefore == Scene::Replay && game.replayScreen.viewing);
    if (!runScene(game)) return false;
    // G, joypad button 9, the グラフ button, or Right and Left on the victory screen: the plots.
    if (graphsAsked && logsHere && game.scene == sceneBefore && !logAsked) {
        game.scene = Scene::Graphs;
        openGraphs(game, sceneBefore);
    }
    // S, joypad button 7 or the 保存… button in a person's own turn: the slots from the next frame on.
    if (slotAsked && sceneBefore == Scene::Match && game.scene == Scene::Match && !logAsked) game.scene = Scene::SaveSlot;
    // L, joypad button 5 or the ログ button in a match or a replay being watched show the log from
    // the next frame on.
    if (logAsked && logsHere && game.scene == sceneBefore) {
        game.scene = Scene::TurnLog;
        openTurnLog(game.turnLog, sceneBefore, game);
    }
    // F1 in a match shows the rules from the next frame on; the match waits behind them as it is.
    if (rulesAsked && sceneBefore == Scene::Match && game.scene == Scene::Match && !logAsked && !slotAsked)
        game.scene = Scene::RulesReference;
    if (game.scene == Scene::RulesReference && sceneBefore != Scene::RulesReference)
        openRulesReference(game.rulesReference, sceneBefore);
    // The key that left a screen is still down when the next one first looks: it must be let go
    // before it counts there (Decide on the settings screen's last line must not start a game).
    if (game.scene != sceneBefore) resetAllInputs(game);
    // A match begins when it is first shown, not when it comes back from the rules or the log.
    if (game.scene == Scene::Match && sceneBefore != Scene::Match && sceneBefore != Scene::RulesReference &&
        sceneBefore != Scene::TurnLog && sceneBefore != Scene::SaveSlot && sceneBefore != Scene::Graphs)
        beginMatch(game);
    // The rules are read to the music of the screen they were opened from.
    const Scene heard = game.scene == Scene::RulesReference ? game.rulesReference.returnTo
                        : game.scene == Scene::TurnLog      ? game.turnLog.returnTo
                        : game.scene == Scene::SaveSlot     ? Scene::Match
                        : game.scene == Scene::Graphs       ? game.graphs.returnTo
                                                            : game.scene;
    playSceneSounds(heard, game.players, game.currentSide, game.soundWatch);
    gfx::present();
    const bool open = sys::pump() != -1;
    if (open) keepDisplayChoice(game);
    return open;
}

void shutDown(Game&) { sys::end(); }

int runProgram() {
    Game game;
    int started = startUp(game);
    if (started == -1) return -1;
    if (started == 0) {
        while (runFrame(game)) {
        }
    }
    shutDown(game);
    return 0;
}
