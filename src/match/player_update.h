// One frame of the side whose turn it is: sample its input, run its mode, report the result.
#pragma once

#include "data/match_tally.h"
#include "data/records.h"
#include "match/battle_display.h"
#include "match/notices.h"
#include "match/turn_scratch.h"

// The tally goes into a save; the notices hear of saves and refused purchases. Either may be absent.
UpdateResult updateSide(Player& player, UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes,
                        const TerrainTable& terrainTypes, Players& players, int viewX, int viewY, TurnScratch& scratch,
                        BattleDisplay& battle, MatchTally* tally = nullptr, Notices* notices = nullptr);
