#include "match/strong_turn.h"

#include "ai/strong_plan.h"
#include "ai/strong_production.h"
#include "config/input.h"
#include "match/computer_turn.h"
#include "match/executor.h"
#include "match/walk_step.h"

namespace {

int dayOf(const FrameContext& f) { return f.tally ? f.tally->day : 1; }

// One frame of choosing: the candidate plans are played out one step a frame; once one is chosen,
// its next move sets off. A match that has left the plan (a loaded position, a refused move) is
// planned anew from where it stands.
void selectNext(FrameContext& f) {
    StrongPlanning& plan = f.scratch.strongPlan;
    const Position position = positionOf(f);
    const int day = dayOf(f);
    if (!followsPlan(plan, position, day)) startStrongPlanning(plan, position, day);
    if (!plan.ready) {
        stepStrongPlanning(plan, f.unitTypes, f.terrainTypes);
        return;
    }
    const std::optional<Command> move = nextPlannedMove(plan);
    if (!move) {
        f.player.mode = Produce;
        return;
    }
    if (!startMove(f, *move, kPlayerAllowance, true).empty()) {
        // Never expected of its own plans: the unit stays and is done for the turn.
        ++f.scratch.refusedCommands;
        f.units[static_cast<size_t>(move->side)][static_cast<size_t>(move->unit)].acted = true;
        plan = StrongPlanning{};
        return;
    }
    f.player.mode = Walk;
}

void act(FrameContext& f) {
    if (!finishMove(f, f.scratch.move.action, f.scratch.move.target).empty()) {
        ++f.scratch.refusedCommands;
        f.selectedUnit().acted = true;
        f.player.mode = SelectNext;
        f.scratch.strongPlan = StrongPlanning{};
    }
}

// The chosen plan's purchases when the match stands where the plan left it, else the usual ones.
PurchasePlan purchases(FrameContext& f) {
    const Position position = positionOf(f);
    StrongPlanning& plan = f.scratch.strongPlan;
    PurchasePlan chosen = plan.ready && followsPlan(plan, position, dayOf(f)) ? plan.bestPurchases
                                                                               : planStrongProduction(position);
    plan = StrongPlanning{};
    return chosen;
}

}  // namespace

UpdateResult runStrongComputerMode(FrameContext& f) {
    switch (f.player.mode) {
        case SelectNext:
            selectNext(f);
            break;
        case Walk:
            walkOneStep(f);
            if (f.scratch.pathRemaining == 0) f.player.mode = Act;
            break;
        case Act:
            act(f);
            break;
        case Produce:
            buyAndEndTurn(f, purchases(f), kPlayerAllowance);
            endInputFrame(f.input());
            return TurnEnded;
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
