/*
 * Drives a computer side's turn as a state machine on player.mode, one step per call: select the
 * next unit, plan and start its move, walk, act. Once every unit has acted it buys units and ends
 * the turn. A refused move marks the unit acted, so selection moves past it instead of retrying
 * it.
 */
#include "match/computer_turn.h"

#include "ai/production_planning.h"
#include "ai/unit_tactics.h"
#include "config/input.h"
#include "match/executor.h"
#include "match/walk_step.h"

namespace {

void selectNext(FrameContext& f) {
    Player& p = f.player;
    const auto& own = f.units[static_cast<size_t>(p.side)];
    // Units are taken in list order, first the one not yet acted. The saved cell is where it stood
    // before walking.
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
    const Command move = planComputerMove(positionOf(f), f.player.selIndex);
    // With actionKnown set, both the route and the action at its end are checked before the unit
    // moves.
    if (!startMove(f, move, kComputerAllowance, true).empty()) return giveUpMove(f, f.player.selSide, f.player.selIndex);
    f.player.mode = Walk;
}

}  // namespace

void giveUpMove(FrameContext& f, int side, int unit) {
    ++f.scratch.refusedCommands;
    f.units[static_cast<size_t>(side)][static_cast<size_t>(unit)].acted = true;
    f.player.mode = SelectNext;
}

void walkToTheAction(FrameContext& f) {
    walkOneStep(f);
    // Act is reached on the next call, so the action comes a frame after the last step.
    if (f.scratch.pathRemaining == 0) f.player.mode = Act;
}

void actWhereTheWalkEnded(FrameContext& f) {
    // On success finishMove sets the mode itself.
    if (!finishMove(f, f.scratch.move.action, f.scratch.move.target).empty())
        giveUpMove(f, f.player.selSide, f.player.selIndex);
}

void buyAndEndTurn(FrameContext& f, const PurchasePlan& plan, const Allowance& allowance) {
    // {-1, -1} means no factory was looked at, and the cursor stays put.
    if (plan.cursor != Cell{-1, -1}) {
        f.player.cursorX = plan.cursor[0];
        f.player.cursorY = plan.cursor[1];
    }
    // Refused purchases count once however many there were, and the turn ends anyway.
    if (!buyUnits(f, plan.purchases, allowance).empty()) ++f.scratch.refusedCommands;
    endTurnCommand(f);
    f.player.mode = SelectNext;
}

UpdateResult runComputerMode(FrameContext& f) {
    switch (f.player.mode) {
        case SelectNext:
            selectNext(f);
            break;
        case Plan:
            plan(f);
            break;
        case Walk:
            walkToTheAction(f);
            break;
        case Act:
            actWhereTheWalkEnded(f);
            break;
        case Produce:
            buyAndEndTurn(f, planProduction(positionOf(f)), kComputerAllowance);
            endInputFrame(f.input());
            return TurnEnded;
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
