// What a frame of the side to move asked to show (match/frame_show.h), drawn over the map in the
// order it was asked: the cursor, the selected unit's range, the command and system menus, the
// production list and the battle.
#pragma once

#include "data/records.h"
#include "data/view_layout.h"
#include "match/battle_display.h"
#include "match/frame_show.h"

// player: the side whose frame it was (its cursor and menu pictures); battle: the battle
// display, whose explosion and number pictures a battle frame uses; view: where the map is.
void drawFrameShow(const FrameShow& show, const Player& player, const UnitTypeTable& unitTypes,
                   const BattleDisplay& battle, const ViewPlacement& view);
