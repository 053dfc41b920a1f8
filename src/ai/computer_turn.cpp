/*
 * Runs the computer's turn as a state machine on player.mode, one step per call. SelectNext picks
 * a unit, Plan computes its reach and a plan, Walk moves one step per frame, and Act carries out
 * its role before returning to SelectNext. When no unit is left to act, Produce buys units and
 * reports TurnEnded.
 */
#include "ai/computer_turn.h"

#include "ai/production_planning.h"
#include "ai/unit_tactics.h"
#include "config/input.h"
#include "data/sounds.h"
#include "rules/move_range.h"
#include "match/walk_step.h"

namespace {

// Picks the first unit in list order that has not acted and records its start cell in savedX and
// savedY.
void selectNext(FrameContext& f) {
    Player& p = f.player;
    const auto& own = f.units[static_cast<size_t>(p.side)];
    for (size_t i = 0; i < own.size(); ++i) {
        if (own[i].acted) continue;
        p.selSide = p.side;
        p.selIndex = static_cast<int>(i);
        p.savedX = own[i].x;
        p.savedY = own[i].y;
        p.mode = Plan;
        return;
    }
    p.mode = Produce;
}

void plan(FrameContext& f) {
    Player& p = f.player;
    const Unit& u = f.selectedUnit();
    const UnitType& t = f.unitTypes[static_cast<size_t>(u.type)];
    // The reach is limited by the unit's current fuel and starts from its cell. Its cost grid is
    // kept in p.reachable for the role planners.
    MoveRange range(p.side, t.moveType, f.units, f.map, f.terrainTypes, u.fuel, -1, u.x, u.y);
    p.reachable = range.costGrid();
    switch (t.role) {
        case 0:
            planCombat(f);
            break;
        case 1:
            planCapture(f);
            break;
        case 2:
            planBuildRepair(f);
            break;
        default:
            // A unit of no known role stays where it is and only waits.
            f.scratch.path.assign(1, Cell{u.x, u.y});
            f.scratch.pathRemaining = 1;
            break;
    }
    p.mode = Walk;
}

// Unlike the human walk, the computer acts in the frame of its last step.
void walk(FrameContext& f) {
    walkOneStep(f);
    // The next call then runs act.
    if (f.scratch.pathRemaining == 0) f.player.mode = Act;
}

void act(FrameContext& f) {
    switch (f.unitTypes[static_cast<size_t>(f.selectedUnit().type)].role) {
        case 0:
            attackAction(f);
            break;
        case 1:
            captureAction(f);
            break;
        case 2:
            buildRepairAction(f);
            break;
        default:
            // Marking the unit as acted keeps selectNext from choosing the same unit again
            // forever.
            f.selectedUnit().acted = true;
            f.player.mode = SelectNext;
            break;
    }
}

}  // namespace

UpdateResult runComputerMode(FrameContext& f) {
    switch (f.player.mode) {
        case SelectNext:
            selectNext(f);
            break;
        case Plan:
            plan(f);
            break;
        case Walk:
            walk(f);
            break;
        case Act:
            act(f);
            break;
        case Produce: {
            // The unit count is taken before buying so a purchase can be detected afterwards.
            const size_t unitsBefore = f.units[static_cast<size_t>(f.player.side)].size();
            planProduction(f.units, f.map, f.unitTypes, f.terrainTypes, f.player);
            // One sound for the whole row of purchases made in this frame.
            if (f.units[static_cast<size_t>(f.player.side)].size() > unitsBefore) playSound(Sound::Purchase);
            // The mode is reset so the next turn begins by selecting a unit. endInputFrame is
            // called here because the return skips the shared call below.
            f.player.mode = SelectNext;
            endInputFrame(f.input());
            return TurnEnded;
        }
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
