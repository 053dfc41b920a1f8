// What one frame of a side's update works with, handed to each step of the frame.
#pragma once

#include "data/match_tally.h"
#include "data/records.h"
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

    PlayerInput& input() { return *player.input; }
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
};



inline gfx::Color whiteColor() { return gfx::color(255, 255, 255); }
inline gfx::Color blackColor() { return gfx::color(0, 0, 0); }
