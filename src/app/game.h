// Everything the entry point owns for the whole run: the tables, the match containers, the
// input records and bindings, the pictures, and the state each screen keeps between frames.
#pragma once

#include <array>
#include <memory>

#include "app/computer_pace.h"
#include "app/map_editor.h"
#include "app/map_scrolling.h"
#include "app/map_select.h"
#include "app/load_choice.h"
#include "app/map_view.h"
#include "app/net_screen.h"
#include "app/player_setup.h"
#include "app/rules_reference.h"
#include "app/replay_screen.h"
#include "app/scene.h"
#include "app/scene_sounds.h"
#include "app/settings_screen.h"
#include "app/title_menu.h"
#include "app/turn_banner.h"
#include "app/key_config_screen.h"
#include "config/settings.h"
#include "data/match_tally.h"
#include "data/records.h"
#include "match/notices.h"
#include "session/replay_recorder.h"
#include "match/replay_turn.h"
#include "match/turn_scratch.h"
#include "match/battle_display.h"


struct Game {
    TerrainTable terrainTypes;
    UnitTypeTable unitTypes;
    GameMap map;
    UnitLists units;
    std::array<PlayerInput, 2> inputs;
    Players players;
    BindingTable bindings{};
    Settings settings;
    ImageBank images;
    Scene scene = Scene::Title;
    int currentSide = 0;

    TitleMenuState title;
    MapSelectState mapSelect;
    PlayerSetupState playerSetup;
    MapView mapView;
    MapDrag mapDrag;
    KeyConfigState keyConfig;
    SettingsScreenState settingsScreen;
    MapEditorState mapEditor;
    RulesReferenceState rulesReference;
    ReplayScreenState replayScreen;
    LoadChoiceState loadChoice;
    TurnScratch scratch;
    // The match as data: the name its replay gives the map, every command carried out whole, the
    // replay being written, and the replay playing it when one is.
    std::string mapName;
    std::vector<Command> commandLog;
    std::vector<uint64_t> turnHashes;  // the state hash as each turn of the match ended
    size_t commandsSeen = 0;           // of the log, by the frames that looked for ends of turn
    ReplayRecorder recorder;
    bool recorderFailureTold = false;  // the player knows the replay's file could not be written
    CommandFeed* feed = nullptr;
    NetScreenState netScreen;
    std::shared_ptr<NetMatch> net;  // a match over the network, while there is one
    BattleDisplay battle;
    MatchTally tally;
    Notices notices;
    TurnBanner banner;
    ComputerPace pace;
    SoundWatch soundWatch;

    Game() = default;
    // Players point at the input records and the picture lists: the game never moves.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};
