#include "match/strong_turn.h"

#include "ai/strong_move.h"
#include "ai/strong_production.h"
#include "match/planned_turn.h"

UpdateResult runStrongComputerMode(FrameContext& f) {
    return runPlannedTurn(f, TurnDeciders{planStrongMove, planStrongProduction});
}
