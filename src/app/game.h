// Everything the entry point owns for the whole run: the match (session/match_session.h: the
// tables, the position, the input records and bindings, the pictures) and the state each screen
// keeps between frames.
#pragma once

#include <array>
#include <memory>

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
    SoundWatch soundWatch;
};
