// Everything the entry point owns for the whole run: the match (session/match_session.h: the
// tables, the position, the input records and bindings, the pictures) and the state each screen
// keeps between frames.
#pragma once

#include <array>
#include <memory>

#include "app/editor/map_editor.h"
#include "app/hud/map_scrolling.h"
#include "app/hud/minimap.h"
#include "app/hud/hover_info.h"
#include "app/screens/map_select.h"
#include "app/screens/load_choice.h"
#include "app/hud/map_view.h"
#include "app/screens/lobby_screen.h"
#include "app/screens/net_screen.h"
#include "app/screens/player_setup.h"
#include "app/reference/rules_reference.h"
#include "app/screens/replay_screen.h"
#include "app/scene.h"
#include "app/scene_sounds.h"
#include "app/screens/settings_screen.h"
#include "app/screens/slot_save_screen.h"
#include "app/screens/graphs_screen.h"
#include "app/screens/title_menu.h"
#include "app/screens/turn_log_screen.h"
#include "app/hud/turn_banner.h"
#include "app/screens/key_config_screen.h"
#include "session/match_session.h"


struct Game : MatchSession {
    Scene scene = Scene::Title;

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
    NetScreenState netScreen;
    LobbyState lobby;
    TurnLogState turnLog;
    SlotSaveState slotSave;
    MinimapState minimap;
    HoverState hover;
    GraphsState graphs;
    SoundWatch soundWatch;
};
