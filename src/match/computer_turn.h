// The computer's turn, one step per frame: pick the next unit, plan its move, walk, act; then buy
// units and end the turn. Its decisions come from ai/ as commands; the executor carries them out.
#pragma once

#include "match/frame_context.h"

UpdateResult runComputerMode(FrameContext& f);

struct PurchasePlan;
struct Allowance;
// The steps every computer's turn shares (the strong computer's and the rush's run them too):
// A move of its own that the executor refused, never expected: counted, and the unit stays, done
// for the turn.
void giveUpMove(FrameContext& f, int side, int unit);
// One cell of the walk; unlike a person's, the action comes in the frame after the last step.
void walkToTheAction(FrameContext& f);
// The action where the walk ended.
void actWhereTheWalkEnded(FrameContext& f);
// The last step: the cursor to the factory last looked at, the purchases through the executor,
// and the end of the turn.
void buyAndEndTurn(FrameContext& f, const PurchasePlan& plan, const Allowance& allowance);
