// What each computer unit does: where it goes (plan) and what it does there (action), by role.
// Every rule is a scan in a fixed order with a fixed tie-break, so the same match plays the
// same way every time.
#pragma once

#include "match/frame_context.h"

// Plans leave the route in the scratch path (destination first) and its length in pathRemaining.
void planCombat(FrameContext& f);
void planCapture(FrameContext& f);
void planBuildRepair(FrameContext& f);

// Actions mark the unit as having acted and choose the next mode.
void attackAction(FrameContext& f);
void captureAction(FrameContext& f);
void buildRepairAction(FrameContext& f);

// The strike test of the attack action: at least 10 means the strike takes a hit point.
int strikeScore(const Unit& attacker, const Unit& defender, const UnitTypeTable& unitTypes,
                const TerrainTable& terrainTypes, const GameMap& map);
