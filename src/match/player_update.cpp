// One frame of the side whose turn it is: sample its input, run its mode, report the result.
#include "ai/computer_turn.h"
#include "ai/strong_turn.h"
#include "config/input.h"
#include "match/frame_context.h"
#include "match/human_turn.h"
#include "rules/battle_display.h"
#include "rules/victory.h"

namespace {

UpdateResult battleFrame(FrameContext& f) {
    TurnScratch& s = f.scratch;
    bool skip = isPressed(f.input(), Decide);
    if (showBattle(f.battle, f.units, f.map, f.unitTypes, f.terrainTypes, skip, s.battleFrom[0], s.battleFrom[1],
                   s.battleTo[0], s.battleTo[1]) == 1) {
        // Browse and SelectNext share the value 0.
        f.player.mode = f.player.checkVictory(f.map) ? Victory : Browse;
    }
    endInputFrame(f.input());
    return Continue;
}

UpdateResult victoryFrame(FrameContext& f) {
    drawVictoryScreen(f.player.name);
    if (isPressed(f.input(), Decide) && f.elapsed() >= 150) {
        f.player.mode = 0;
        f.stamp();
        endInputFrame(f.input());
        return ToTitle;
    }
    endInputFrame(f.input());
    return Continue;
}

}  // namespace

UpdateResult Player::update(UnitLists& units, GameMap& map, const UnitTypeTable& unitTypes,
                            const TerrainTable& terrainTypes, Players& players, int viewX, int viewY,
                            TurnScratch& scratch, BattleDisplay& battle, MatchTally* tally, Notices* notices) {
    sampleInput(*input);
    FrameContext f{*this, units, map, unitTypes, terrainTypes, players, viewX, viewY, scratch, battle, sys::ticks(),
                   tally, notices};
    if (type != Human && type != Computer && type != StrongComputer) {
        endInputFrame(*input);
        return Continue;
    }
    if (mode == Battle) return battleFrame(f);
    if (mode == Victory) return victoryFrame(f);
    if (type == Human) return runHumanMode(f);
    if (type == StrongComputer) return runStrongComputerMode(f);
    return runComputerMode(f);
}
