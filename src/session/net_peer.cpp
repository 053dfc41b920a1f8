/*
 * Checks what the other machine sends during a match against the order a match keeps, before any
 * of it is played. takePeerMessages drains the inbox one message at a time through takeMessage. It
 * queues the other side's commands for the caller and stores each turn's mark in NetPeerOrder, the
 * state shared across calls, so the same order must be passed every time. takeWelcomeHashes fills
 * that order from the joiner's welcome record first, so the record's marks count as turns already
 * reached.
 */
#include "session/net_peer.h"

#include <algorithm>

#include "session/net_message.h"
#include "session/server_protocol.h"
#include "platform/catalog.h"

// Two turns per day, side 0 first: day 3 side 1 is turn 7, and the next turn, day 4 side 0, is 8,
// so consecutive turns differ by one.
int turnNumber(int day, int side) { return 2 * day + side; }

namespace {

NetIntake fault(std::string& error, const std::string& why) {
    error = why;
    return NetIntake::Fault;
}

// The mark that comes next must be that of the turn after the last one marked.
bool nextTurnsMark(const NetPeerOrder& order, const ReplayItem& item) {
    // hashes holds one mark per turn from firstTurn on: with firstTurn 2 and three marks held, the
    // next mark must be for turn 5, that is day 2 side 1.
    return turnNumber(item.day, item.side) == order.firstTurn + static_cast<int>(order.hashes.size());
}

std::string otherTurn(const ReplayItem& item) {
    return trFormat("相手が別のターンの局面を送ってきました（%d日目 side %d）", item.day, item.side);
}

}  // namespace

NetIntake takePeerMessages(NetPeerOrder& order, std::string& inbox, std::vector<ReplayItem>& commands, size_t queued,
                           size_t turnsEnded, int& taken, std::string& error) {
    for (;;) {
        NetMessage m;
        std::string why;
        // Refused and Over are accepted only from a server; from a direct peer, takeMessage
        // refuses them.
        const uint32_t accepted =
            order.viaServer ? kNetMatchKinds | netKinds({NetKind::Refused, NetKind::Over}) : kNetMatchKinds;
        const NetTake take = takeMessage(inbox, m, why, accepted);
        // A partial message stays in inbox for the next call, while everything taken before it is
        // already in commands and order.
        if (take == NetTake::Incomplete) return NetIntake::Open;
        if (take == NetTake::Refused) return fault(error, why);
        ++taken;
        ReplayItem item;
        switch (m.kind) {
            case NetKind::Heartbeat:
                break;
            case NetKind::Bye:
                return NetIntake::Bye;
            case NetKind::Command: {
                if (!parseCommandBody(m.body, item)) return fault(error, tr("不正な操作を受け取りました"));
                if (item.side != order.remoteSide) return fault(error, tr("相手が自分の側でない操作を送ってきました"));
                // After an end of turn, that turn's mark must arrive before any further command.
                if (order.hashDue) return fault(error, tr("相手がターンの終わりの局面を送ってきませんでした"));
                // Every turn before this one is marked: the other machine reached it where this one did.
                if (turnNumber(item.day, item.side) != order.firstTurn + static_cast<int>(order.hashes.size()))
                    return fault(error, tr("相手がターンの終わりの局面を送ってきませんでした"));
                // queued counts commands not yet played, including those added in this call, so a
                // flood stops at a turn's worth.
                if (queued >= kNetTurnCommandsMost) return fault(error, tr("相手から一度に届いた操作が多すぎます"));
                if (item.command.kind == CommandKind::EndTurn) {
                    order.hashDue = true;
                    order.dueDay = item.day;
                    order.dueSide = item.side;
                }
                commands.push_back(item);
                ++queued;
                break;
            }
            case NetKind::TurnHash: {
                if (!parseTurnHashBody(m.body, item)) return fault(error, tr("不正な操作を受け取りました"));
                if (order.hashDue && (item.day != order.dueDay || item.side != order.dueSide)) return fault(error, otherTurn(item));
                if (!nextTurnsMark(order, item)) return fault(error, otherTurn(item));
                // Marks may run at most kNetTurnsAheadMost past whichever is larger, turns ended
                // here or marks from the welcome record: with 4 turns ended and none welcomed, the
                // seventh mark is refused.
                if (order.hashes.size() >= std::max(turnsEnded, order.welcomeHashes) + kNetTurnsAheadMost)
                    return fault(error, tr("相手から届いた局面が多すぎます"));
                order.hashDue = false;
                order.hashes.push_back(item);
                break;
            }
            case NetKind::Refused: {
                std::string reason;
                // An unreadable reason still ends intake, with a generic reason in its place.
                if (!parseRefusedBody(m.body, reason)) reason = tr("不正な操作を受け取りました");
                return fault(error, trFormat("サーバーが操作を断りました（%s）", reason.c_str()));
            }
            case NetKind::Over: {
                int winner = -1;
                OverWhy why = OverWhy::Rules;
                if (!parseOver(m.body, winner, why)) return fault(error, tr("不正な操作を受け取りました"));
                // A match won on the map ends here as it ended there; only the clock is news.
                if (why == OverWhy::Time) {
                    order.overWinner = winner;
                    return NetIntake::Over;
                }
                // An Over for any reason other than the clock is taken and the loop goes on.
                break;
            }
            default:
                return fault(error, tr("不正な操作を受け取りました"));
        }
    }
}

bool takeWelcomeHashes(NetPeerOrder& order, const std::vector<ReplayItem>& items, std::string& error) {
    for (const ReplayItem& item : items) {
        if (!item.isHash) continue;
        if (!nextTurnsMark(order, item)) {
            error = otherTurn(item);
            return false;
        }
        order.hashes.push_back(item);
    }
    // Later marks from the peer are bounded against this count in takePeerMessages.
    order.welcomeHashes = order.hashes.size();
    return true;
}
