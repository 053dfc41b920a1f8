// Whole matches through the real frame loop on the headless kit, in a copy of the shipped game
// folder, driven by the default keys alone: title, map choice, player setup, then the match.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "app/game.h"
#include "app/game_folder.h"
#include "app/scene_loop.h"
#include "match/system_menu.h"
#include "match/unit_commands.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "key_codes.h"

class HumanMatchScenario : public ::testing::Test {
public:
    void SetUp() override {
        folder = std::make_unique<GameFolderCopy>(true);
        headless::use();
        ASSERT_EQ(startUp(game), 0);
    }
    void TearDown() override {
        shutDown(game);
        folder.reset();
    }

    void frame(const std::vector<int>& keys = {}) {
        headless::clearKeys();
        for (int k : keys) headless::setKey(k, true);
        ASSERT_TRUE(runFrame(game));
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) frame();
    }
    void tap(int key) {
        frame({key});
        frame();
    }
    Player& current() { return game.players[static_cast<size_t>(game.currentSide)]; }

    // Title, the map at rank mapRank of the sorted list, both sides human, into the match.
    void startHumanMatch(int mapRank) {
        idle(2);
        ASSERT_TRUE(headless::shown("ゲームスタート"));
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::MapSelect);
        idle(1);
        for (int i = 0; i < mapRank; ++i) tap(kKeyDown);
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::PlayerSetup);
        idle(1);
        tap(kKeyDown);   // side 1's name
        tap(kKeyRight);  // its funds
        tap(kKeyRight);  // its type
        tap(kKeyReturn);  // the strong computer
        tap(kKeyReturn);  // a person
        ASSERT_EQ(game.players[1].type, Human);
        tap(kKeyDown);  // the start line
        tap(kKeyReturn);
        ASSERT_EQ(game.scene, Scene::Match);
        ASSERT_EQ(game.currentSide, 0);
    }

    void cursorTo(int x, int y) {
        for (int guard = 0; guard < 400 && (current().cursorX != x || current().cursorY != y); ++guard) {
            if (current().cursorX < x) tap(kKeyRight);
            else if (current().cursorX > x) tap(kKeyLeft);
            else if (current().cursorY < y) tap(kKeyDown);
            else tap(kKeyUp);
        }
        ASSERT_EQ(current().cursorX, x);
        ASSERT_EQ(current().cursorY, y);
    }
    // A decide in Browse counts only 80 ms after the last cursor step.
    void decideInBrowse() {
        idle(6);
        tap(kKeyReturn);
    }
    // The highlighted item of the open menu moved to the given bit, then chosen.
    void chooseItem(int bit) {
        const int items = game.scratch.menuItems;
        ASSERT_TRUE((items >> bit) & 1) << "item " << bit << " not offered in " << items;
        int rank = 0;
        for (int b = 0; b < bit; ++b) rank += (items >> b) & 1;
        for (int i = 0; i < rank; ++i) tap(kKeyDown);
        tap(kKeyReturn);
    }
    void endTurn() {
        const int side = game.currentSide;
        idle(6);
        tap(kKeyEsc);
        ASSERT_EQ(current().mode, SystemMenu);
        tap(kKeyReturn);
        ASSERT_EQ(game.currentSide, 1 - side);
        ASSERT_EQ(game.players[static_cast<size_t>(side)].mode, Browse);
    }
    // Selects the unit under (x, y), walks it to (tx, ty) and waits for the command menu.
    void moveUnit(int x, int y, int tx, int ty) {
        cursorTo(x, y);
        decideInBrowse();
        ASSERT_EQ(current().mode, UnitSelected);
        cursorTo(tx, ty);
        tap(kKeyReturn);
        for (int i = 0; i < 100 && current().mode == Moving; ++i) frame();
        ASSERT_EQ(current().mode, CommandMenu);
        frame();  // the menu's first frame builds its items
        ASSERT_NE(game.scratch.menuItems, 0);
    }
    bool occupied(int x, int y) const {
        for (const auto& list : game.units)
            for (const Unit& u : list)
                if (u.x == x && u.y == y) return true;
        return false;
    }
    // The reachable free cell closest to the goal (the unit's own cell counts as free).
    Cell closestReachable(const Unit& u, Cell goal) {
        Cell best{u.x, u.y};
        int bestDistance = std::abs(u.x - goal[0]) + std::abs(u.y - goal[1]);
        const Grid& reach = current().reachable;
        for (int y = 0; y < static_cast<int>(reach.size()); ++y) {
            for (int x = 0; x < static_cast<int>(reach[static_cast<size_t>(y)].size()); ++x) {
                if (!reach[static_cast<size_t>(y)][static_cast<size_t>(x)] || occupied(x, y)) continue;
                const int d = std::abs(x - goal[0]) + std::abs(y - goal[1]);
                if (d < bestDistance) {
                    best = {x, y};
                    bestDistance = d;
                }
            }
        }
        return best;
    }

    // make record-results keeps the replay of a person's match played here (the newest of the
    // folder) as name.vmr in the folder VORTMARK_KEEP_REPLAYS names; otherwise nothing happens.
    void keepReplay(const std::string& name) {
        const char* keep = std::getenv("VORTMARK_KEEP_REPLAYS");
        if (!keep) return;
        namespace fs = std::filesystem;
        fs::path newest;
        for (const auto& entry : fs::directory_iterator("replays"))
            if (newest.empty() || entry.path().filename() > newest.filename()) newest = entry.path();
        ASSERT_FALSE(newest.empty());
        fs::copy_file(newest, fs::path(keep) / (name + ".vmr"), fs::copy_options::overwrite_existing);
    }

    Game game;
    std::unique_ptr<GameFolderCopy> folder;
};
