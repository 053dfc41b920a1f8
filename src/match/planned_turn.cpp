#include "match/planned_turn.h"

#include "config/input.h"
#include "match/computer_turn.h"
#include "match/executor.h"
#include "match/walk_step.h"

namespace {

// Chooses the next unit and what it does, and sets it walking; with every unit done, the
// purchases come next.
void selectAndPlan(FrameContext& f, const TurnDeciders& deciders) {
    const std::optional<Command> move = deciders.nextMove(positionOf(f), f.tally ? f.tally->day : 1);
    if (!move) {
        f.player.mode = Produce;
        return;
    }
    if (!startMove(f, *move, kPlayerAllowance, true).empty()) {
        // Never expected of its own plans: the unit stays and is done for the turn.
        ++f.scratch.refusedCommands;
        f.units[static_cast<size_t>(move->side)][static_cast<size_t>(move->unit)].acted = true;
        return;
    }
    f.player.mode = Walk;
}

void act(FrameContext& f) {
    if (!finishMove(f, f.scratch.move.action, f.scratch.move.target).empty()) {
        ++f.scratch.refusedCommands;
        f.selectedUnit().acted = true;
        f.player.mode = SelectNext;
    }
}

}  // namespace

UpdateResult runPlannedTurn(FrameContext& f, const TurnDeciders& deciders) {
    switch (f.player.mode) {
        case SelectNext:
            selectAndPlan(f, deciders);
            break;
        case Walk:
            walkOneStep(f);
            if (f.scratch.pathRemaining == 0) f.player.mode = Act;
            break;
        case Act:
            act(f);
            break;
        case Produce:
            buyAndEndTurn(f, deciders.purchases(positionOf(f), f.tally ? f.tally->day : 1), kPlayerAllowance);
            endInputFrame(f.input());
            return TurnEnded;
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
