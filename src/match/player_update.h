// One frame of the side whose turn it is: sample its input, run its mode, report the result.
#pragma once

#include "config/settings.h"
#include "data/match_tally.h"
#include "data/records.h"
#include "match/battle_display.h"
#include "match/notices.h"
#include "match/turn_scratch.h"

struct CommandFeed;

// The tally goes into a save; the notices hear of saves and refused purchases; the log keeps every
// command carried out whole. Any may be absent. screenOrigin is the pixel where the window's cell
// (viewX, viewY) is drawn; the settings, when given, choose how battles are shown and whether
// ending a turn asks first. With a feed, the side plays the feed's commands and no key reaches it.
// What the frame shows goes into show, for the screen to draw (the match draws nothing).
UpdateResult updateSide(Player& player, UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes,
                        const TerrainTable& terrainTypes, Players& players, int viewX, int viewY, TurnScratch& scratch,
                        BattleDisplay& battle, MatchTally* tally = nullptr, Notices* notices = nullptr,
                        Cell screenOrigin = {0, 0}, const Settings* settings = nullptr,
                        std::vector<Command>* commandLog = nullptr, CommandFeed* feed = nullptr,
                        FrameShow* show = nullptr);
