#include "match/wrecker_turn.h"

#include "ai/wrecker_player.h"
#include "match/planned_turn.h"

namespace {

// The wrecker plays every day alike.
std::optional<Command> nextWreckerMove(const Position& position, int) { return planWreckerMove(position); }

}  // namespace

UpdateResult runWreckerMode(FrameContext& f) {
    return runPlannedTurn(f, TurnDeciders{nextWreckerMove, planWreckerProduction});
}
