// A side whose moves come from a replay instead of a person or a computer: the recorded commands
// go through the executor one by one, walking and fighting on screen as the computer's moves do,
// in the frames the original player took (the computer's own pattern for a computer's turn).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/frame_context.h"
#include "match/replay_item.h"

// Where a feed's commands come from. A replay being watched is recorded by nobody again, and its
// sides are allowed what their players were. The other machine of a match over the network is
// recorded like any side, and its moves are checked with a person's allowance whatever player it
// names: nothing from the wire may widen what the rules grant.
enum class FeedSource { Replay, OtherMachine };

struct CommandFeed {
    FeedSource source = FeedSource::Replay;
    const std::vector<ReplayItem>* items = nullptr;
    size_t next = 0;                   // the next item to play
    std::array<int, 2> types{0, 0};    // who played each side: what the rules allowed them, and their pace
    // The sides whose moves come from the feed: both for a replay, the other machine's side in a
    // match over the network.
    std::array<bool, 2> sides{true, true};
    std::string refusal;               // set when the executor refused a recorded command: play stops there
    int refusedDay = 0;
    int refusedSide = 0;

    // The next command of the replay, skipping the hashes; nullptr at its end.
    const ReplayItem* peek();
    bool stopped() const { return !refusal.empty(); }
    // What the rules allow the side's commands.
    const Allowance& allowance(int side) const;
    bool feeds(int side) const { return side >= 0 && side < 2 && sides[static_cast<size_t>(side)]; }
};

// What a player of this type was allowed by the rules.
const Allowance& allowanceOf(int playerType);

UpdateResult runReplayMode(FrameContext& f, CommandFeed& feed);
