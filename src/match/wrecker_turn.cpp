/*
 * Both turns hand runPlannedTurn a pair of deciders, one for the next move and one for the
 * purchases, each given the position and the day. The wrecker ignores the day. A Scripted player's
 * plan is parsed afresh on every frame, and both lambdas read it by reference during that call.
 */
#include "match/wrecker_turn.h"

#include "ai/wrecker_player.h"
#include "match/planned_turn.h"

namespace {

// The wrecker plays every day alike.
std::optional<Command> nextWreckerMove(const Position& position, int) { return planWreckerMove(position); }

}  // namespace

UpdateResult runWreckerMode(FrameContext& f) {
    return runPlannedTurn(f, TurnDeciders{nextWreckerMove, [](const Position& position, int) {
                                              return planWreckerProduction(position);
                                          }});
}

UpdateResult runScriptedMode(FrameContext& f) {
    SparringPlan plan;
    // An unreadable plan string falls back to a default-constructed SparringPlan.
    if (!parseSparringPlan(f.player.sparringPlan, plan)) plan = SparringPlan{};
    return runPlannedTurn(f, TurnDeciders{[&](const Position& position, int) { return planSparringMove(position, plan); },
                                          [&](const Position& position, int day) {
                                              return planSparringProduction(position, day, plan);
                                          }});
}
