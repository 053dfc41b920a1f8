// The turn of a computer whose decider picks the next unit itself (the strong computer and the
// rush), with the same pace and look as the computer: one frame to choose, one per cell walked,
// one to act (and the battle shown); then its purchases and the end of the turn.
#pragma once

#include <functional>
#include <optional>

#include "ai/production_planning.h"
#include "match/frame_context.h"
#include "rules/command_check.h"

struct TurnDeciders {
    // The next unit's whole move on the day given; empty once every unit has acted.
    std::function<std::optional<Command>(const Position& position, int day)> nextMove;
    // The purchases at the end of the turn of the day given.
    std::function<PurchasePlan(const Position& position, int day)> purchases;
};

UpdateResult runPlannedTurn(FrameContext& f, const TurnDeciders& deciders);
