// The computer's turn, one step per frame: pick the next unit, plan its move, walk, act; then buy
// units and end the turn. Its decisions come from ai/ as commands; the executor carries them out.
#pragma once

#include "match/frame_context.h"

UpdateResult runComputerMode(FrameContext& f);

struct PurchasePlan;
struct Allowance;
// The last step of either computer's turn: the cursor to the factory last looked at, the
// purchases through the executor, and the end of the turn.
void buyAndEndTurn(FrameContext& f, const PurchasePlan& plan, const Allowance& allowance);
