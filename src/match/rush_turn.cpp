/*
 * Plays a rush computer's turn through the shared planned-turn driver, handing it the rush move
 * and production planners, which both ignore the day argument.
 */
#include "match/rush_turn.h"

#include "ai/rush_player.h"
#include "match/planned_turn.h"

namespace {

// The rush plays every day alike.
std::optional<Command> nextRushMove(const Position& position, int) { return planRushMove(position); }

}  // namespace

UpdateResult runRushMode(FrameContext& f) {
    return runPlannedTurn(f, TurnDeciders{nextRushMove, [](const Position& position, int) {
                                              return planRushProduction(position);
                                          }});
}
