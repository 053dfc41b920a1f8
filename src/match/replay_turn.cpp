/*
 * Plays recorded commands through the same per-frame modes as a live turn. SelectNext looks at the
 * next command. A Move starts at once, or through Plan for a computer-paced side, then steps in
 * Walk until its path is done and finishes in Act. Buys and the end of turn go to Produce, which
 * plays them in one frame. The feed's next index advances only when the executor accepts a
 * command. A refusal is stored in the feed, after which runReplayMode does nothing.
 */
#include "match/replay_turn.h"
#include "match/refusal_text.h"
#include "platform/catalog.h"

#include "config/input.h"
#include "match/executor.h"
#include "match/walk_step.h"

const ReplayItem* CommandFeed::peek() {
    while (items && next < items->size() && (*items)[next].isHash) ++next;
    return items && next < items->size() ? &(*items)[next] : nullptr;
}

// Only Computer gets the computer allowance; every other type, StrongComputer included, gets the
// player's.
const Allowance& allowanceOf(int playerType) { return playerType == Computer ? kComputerAllowance : kPlayerAllowance; }

const Allowance& CommandFeed::allowance(int side) const {
    // The other machine's side, or a side out of range, always gets the person's allowance.
    if (source == FeedSource::OtherMachine || side < 0 || side > 1) return kPlayerAllowance;
    return allowanceOf(types[static_cast<size_t>(side)]);
}

namespace {

void stopFeed(CommandFeed& feed, const ReplayItem& item, const std::string& reason) {
    feed.refusal = refusalInLanguage(reason);
    feed.refusedDay = item.day;
    feed.refusedSide = item.side;
}

// A command recorded for the other side, or on another day, does not belong here.
bool belongs(const FrameContext& f, const ReplayItem& item) {
    // Without a tally the day is not checked.
    return item.side == f.player.side && (!f.tally || item.day == f.tally->day);
}

void startNextMove(FrameContext& f, CommandFeed& feed) {
    const ReplayItem* item = feed.peek();
    if (!item) return;
    const std::string refusal = startMove(f, item->command, feed.allowance(f.player.side), true);
    if (!refusal.empty()) return stopFeed(feed, *item, refusal);
    // Advanced only after startMove accepted the command, so a refused command stays next in the
    // feed.
    ++feed.next;
    f.player.mode = Walk;
}

// The purchases that follow, and the end of the turn after them: all in one frame, as the
// computers buy.
UpdateResult buyAndEnd(FrameContext& f, CommandFeed& feed) {
    std::vector<Command> purchases;
    const ReplayItem* item = feed.peek();
    // Buys are played while they belong to this side and day; the first item that is not a Buy
    // ends the loop.
    while (item && belongs(f, *item) && item->command.kind == CommandKind::Buy) {
        const std::string refusal =
            buyUnits(f, {item->command}, feed.allowance(f.player.side));
        if (!refusal.empty()) {
            stopFeed(feed, *item, refusal);
            return Continue;
        }
        ++feed.next;
        item = feed.peek();
    }
    f.player.mode = SelectNext;
    // When no end of turn of this side follows, the mode is SelectNext and the turn goes on next
    // frame.
    if (!item || !belongs(f, *item) || item->command.kind != CommandKind::EndTurn) return Continue;
    ++feed.next;
    endTurnCommand(f);
    return TurnEnded;
}

}  // namespace

UpdateResult runReplayMode(FrameContext& f, CommandFeed& feed) {
    if (feed.stopped()) return Continue;
    Player& p = f.player;
    const bool computerPace = feed.types[static_cast<size_t>(p.side)] == Computer;
    switch (p.mode) {
        case SelectNext: {
            const ReplayItem* item = feed.peek();
            if (!item) return Continue;
            if (!belongs(f, *item)) {
                stopFeed(feed, *item, tr("手番の順が記録と合いません"));
                return Continue;
            }
            if (item->command.kind != CommandKind::Move) {
                p.mode = Produce;
                return Continue;
            }
            if (computerPace) {
                // The computer takes a frame to choose its unit and another to plan its move.
                const Command& c = item->command;
                p.selSide = c.side;
                p.selIndex = c.unit;
                p.mode = Plan;
                return Continue;
            }
            startNextMove(f, feed);
            return Continue;
        }
        case Plan:
            startNextMove(f, feed);
            return Continue;
        case Walk:
            walkOneStep(f);
            // The move is finished in the frame after its last step.
            if (f.scratch.pathRemaining == 0) p.mode = Act;
            return Continue;
        case Act: {
            const Command& move = f.scratch.move;
            const std::string refusal = finishMove(f, move.action, move.target);
            if (!refusal.empty()) {
                feed.refusal = refusal;
                // The day is 0 when there is no tally.
                feed.refusedDay = f.tally ? f.tally->day : 0;
                feed.refusedSide = p.side;
            }
            return Continue;
        }
        case Produce:
            return buyAndEnd(f, feed);
        default:
            return Continue;
    }
}
