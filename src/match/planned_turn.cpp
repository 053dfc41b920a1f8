/*
 * Runs a planned computer turn as a small state machine. SelectNext asks the decider for a move
 * and starts it, Walk steps it and Act carries out its action. When no move is left, Produce buys
 * and ends the turn in the same frame.
 */
#include "match/planned_turn.h"

#include "config/input.h"
#include "match/computer_turn.h"
#include "match/executor.h"
#include "match/walk_step.h"

namespace {

// Chooses the next unit and what it does, and sets it walking; with every unit done, the
// purchases come next.
void selectAndPlan(FrameContext& f, const TurnDeciders& deciders) {
    // Without a tally the day is taken as 1.
    const std::optional<Command> move = deciders.nextMove(positionOf(f), f.tally ? f.tally->day : 1);
    if (!move) {
        f.player.mode = Produce;
        return;
    }
    // A non-empty result from startMove means the move was refused; the mode is left as it was
    // here.
    if (!startMove(f, *move, kPlayerAllowance, true).empty()) return giveUpMove(f, move->side, move->unit);
    f.player.mode = Walk;
}

}  // namespace

UpdateResult runPlannedTurn(FrameContext& f, const TurnDeciders& deciders) {
    switch (f.player.mode) {
        case SelectNext:
            selectAndPlan(f, deciders);
            break;
        case Walk:
            walkToTheAction(f);
            break;
        case Act:
            actWhereTheWalkEnded(f);
            break;
        case Produce:
            // The turn ends in this frame, so the input frame is closed before returning
            // TurnEnded.
            buyAndEndTurn(f, deciders.purchases(positionOf(f), f.tally ? f.tally->day : 1), kPlayerAllowance);
            endInputFrame(f.input());
            return TurnEnded;
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
