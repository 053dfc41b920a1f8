// What one frame of a side's update works with, handed to each step of the frame.
#pragma once

#include "config/settings.h"
#include "data/match_tally.h"
#include "data/records.h"
#include "data/view_layout.h"
#include "match/frame_show.h"
#include "match/notices.h"
#include "match/turn_scratch.h"
#include "platform/kit.h"

struct BattleDisplay;

struct FrameContext {
    Player& player;
    UnitLists& units;
    GameMap& map;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
    Players& players;
    int viewX;
    int viewY;
    TurnScratch& scratch;
    BattleDisplay& battle;
    int now;
    // The match's tally (kept in a save) and the notices shown over the map; absent when the
    // caller keeps neither.
    MatchTally* tally = nullptr;
    Notices* notices = nullptr;
    // Where the commands carried out whole are kept, when the caller keeps them.
    std::vector<Command>* commandLog = nullptr;
    // Pixel of the window's top left cell (viewX, viewY): not (0, 0) for a map drawn framed in
    // the middle of the screen.
    int left = 0;
    int top = 0;
    // The player's choices that change how a turn is shown or asked; absent, the game's defaults.
    const Settings* settings = nullptr;
    // What the frame shows, for the screen to draw after it; absent when nothing is drawn.
    FrameShow* show = nullptr;

    PlayerInput& input() { return *player.input; }
    ViewPlacement view() const { return {viewX, viewY, left, top}; }
    // The screen column (0 to 19) of the cursor: menus and panels keep to the other half.
    int cursorScreenColumn() const { return view().screenColumn(player.cursorX); }
    Unit& selectedUnit() {
        return units[static_cast<size_t>(player.selSide)][static_cast<size_t>(player.selIndex)];
    }
    const Unit& selectedUnitConst() const {
        return units[static_cast<size_t>(player.selSide)][static_cast<size_t>(player.selIndex)];
    }
    void stamp() { player.lastActionTime = now; }
    int elapsed() const { return elapsedSince(now, player.lastActionTime); }
    void notify(const std::string& text) {
        if (notices) postNotice(*notices, text, now);
    }
    void showThis(ShownItem item) {
        if (show) show->items.push_back(std::move(item));
    }
};


