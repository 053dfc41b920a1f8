// One frame of the side whose turn it is: sample its input, run its mode, report the result.
#pragma once

#include "config/settings.h"
#include "data/match_tally.h"
#include "data/records.h"
#include "data/view_layout.h"
#include "match/battle_display.h"
#include "match/notices.h"
#include "match/turn_scratch.h"

struct CommandFeed;

// What a frame of the side to move works with: the match's position and tables, the turn's
// scratch and battle, where the map is on the screen, and what the caller keeps. The tally goes
// into a save; the notices hear of saves and refused purchases; the log keeps every command
// carried out whole; the settings choose how battles are shown and whether ending a turn asks
// first; with a feed, the side plays the feed's commands and no key reaches it; what the frame
// shows goes into show, for the screen to draw (the match draws nothing). Any of those may be
// absent.
struct SideFrame {
    UnitLists& units;
    GameMap& map;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
    Players& players;
    TurnScratch& scratch;
    BattleDisplay& battle;
    ViewPlacement view{};
    MatchTally* tally = nullptr;
    Notices* notices = nullptr;
    const Settings* settings = nullptr;
    std::vector<Command>* commandLog = nullptr;
    CommandFeed* feed = nullptr;
    FrameShow* show = nullptr;
};

UpdateResult updateSide(Player& player, const SideFrame& frame);
