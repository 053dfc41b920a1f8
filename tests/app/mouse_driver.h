// A game started on the headless kit in a copy of the game folder, driven frame by frame through
// the real scene loop with keys and the mouse: what the tests of the screens and menus share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "config/input.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

class MouseScreens : public ::testing::Test {
public:
    void SetUp() override {
        headless::use();
        headless::setAutoAdvance(16);
        game = std::make_unique<Game>();
        ASSERT_EQ(startUp(*game), 0);
        ASSERT_TRUE(runFrame(*game));
    }
    void TearDown() override { shutDown(*game); }

    void frame() { ASSERT_TRUE(runFrame(*game)); }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    void tap(int key) {
        headless::setKey(key, true);
        frame();
        headless::clearKeys();
        frame();
    }
    // A left click takes two frames: its press, then its release.
    void click(int x, int y) {
        headless::click(x, y, in::kMouseLeft);
        frame();
        frame();
    }
    // A match on the first map with Red to move, its cursor in the top left corner.
    void startMatch() {
        newMatch(game->units, game->map, game->players, game->images, game->inputs);
        ASSERT_EQ(buildMap(game->terrainTypes, "01_valley", game->map), 0);
        game->currentSide = 0;
        game->scene = Scene::Match;
        idle(6);
    }
    // The player setup of a new match on the first map, as the title and the map list leave it.
    void toSetup() {
        newMatch(game->units, game->map, game->players, game->images, game->inputs);
        ASSERT_EQ(buildMap(game->terrainTypes, "01_valley", game->map), 0);
        game->scene = Scene::PlayerSetup;
        frame();
    }
    Player& red() { return game->players[0]; }
    // A map of plains open in the editor.
    void startEditing(EditorMode mode) {
        game->scene = Scene::MapEditor;
        game->mapEditor.started = true;
        game->mapEditor.grid = Grid(15, std::vector<int>(20, 0));
        game->mapEditor.mode = mode;
        frame();
    }

    GameFolderCopy folder;
    std::unique_ptr<Game> game;
};
