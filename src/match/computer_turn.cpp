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
    if (!startMove(f, move, kComputerAllowance, true).empty()) {
        // Never expected of the computer's own plans: the unit stays and is done for the turn.
        ++f.scratch.refusedCommands;
        f.selectedUnit().acted = true;
        f.player.mode = SelectNext;
        return;
    }
    f.player.mode = Walk;
}

// Unlike the person's walk, the computer acts in the frame after its last step.
void walk(FrameContext& f) {
    walkOneStep(f);
    if (f.scratch.pathRemaining == 0) f.player.mode = Act;
}

void act(FrameContext& f) {
    if (!finishMove(f, f.scratch.move.action, f.scratch.move.target).empty()) {
        ++f.scratch.refusedCommands;
        f.selectedUnit().acted = true;
        f.player.mode = SelectNext;
    }
}

}  // namespace

void buyAndEndTurn(FrameContext& f, const PurchasePlan& plan, const Allowance& allowance) {
    if (plan.cursor != Cell{-1, -1}) {
        f.player.cursorX = plan.cursor[0];
        f.player.cursorY = plan.cursor[1];
    }
    if (!buyUnits(f, plan.purchases, allowance).empty()) ++f.scratch.refusedCommands;
    endTurn(f);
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
            walk(f);
            break;
        case Act:
            act(f);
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
