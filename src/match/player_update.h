// One frame of the side whose turn it is: sample its input, run its mode, report the result.
#pragma once

#include "data/match_tally.h"
#include "data/records.h"
#include "match/battle_display.h"
#include "match/notices.h"
#include "match/turn_scratch.h"

struct CommandFeed;

// The tally goes into a save; the notices hear of saves and refused purchases; the log keeps every
// command carried out whole. Any may be absent. With a feed, the side plays the feed's commands
// and no key reaches it.
UpdateResult updateSide(Player& player, UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes,
                        const TerrainTable& terrainTypes, Players& players, int viewX, int viewY, TurnScratch& scratch,
                        BattleDisplay& battle, MatchTally* tally = nullptr, Notices* notices = nullptr,
                        std::vector<Command>* commandLog = nullptr, CommandFeed* feed = nullptr);
