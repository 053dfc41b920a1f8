// What the other machine says once a match is under way, held to the order a match keeps: only
// its own side's commands, one turn after another; after each turn it ends, the mark of the
// position that turn left; and the marks of every turn before a command of a later one. What waits
// to be played stays within a turn's worth, so a peer that floods is stopped, not stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "session/replay_file.h"

// A turn's worth of commands: every unit of a full list moved, a unit bought for each place, and
// the end of the turn.
constexpr size_t kNetTurnCommandsMost = 2 * kUnitLimit + 1;
// Marks of turns this machine has not yet ended itself: the other machine is at most one turn
// ahead of this one in a match kept in step; one more for a turn whose end is under way here.
constexpr size_t kNetTurnsAheadMost = 2;

struct NetPeerOrder {
    int remoteSide = 1;
    int firstTurn = 0;                // turnNumber of the turn the match's record begins with
    std::vector<ReplayItem> hashes;   // the other machine's mark of each turn since then, in order
    size_t welcomeHashes = 0;         // of them, those of the record the joiner was welcomed with
    bool hashDue = false;             // its side ended a turn whose mark has not come yet
    int dueDay = 0;
    int dueSide = 0;
    // The other end is a match server: it also refuses this side's commands (a fault with its
    // reason) and ends matches by the clock (Over, the winner in overWinner).
    bool viaServer = false;
    int overWinner = -1;
};

// Turns counted from day 1, side 0: 2 * day + side.
int turnNumber(int day, int side);

enum class NetIntake { Open, Bye, Fault, Over };

// Takes every whole message off inbox: the other side's commands onto commands (queued of them
// still to be played), its marks into order. turnsEnded: turns ended on this machine since the
// record began. taken counts the messages, heartbeats included. Fault (with the reason) for the
// first message out of order, over a queue's bound, or not ours; Bye when the other side left.
NetIntake takePeerMessages(NetPeerOrder& order, std::string& inbox, std::vector<ReplayItem>& commands, size_t queued,
                           size_t turnsEnded, int& taken, std::string& error);

// A record the joiner was welcomed with holds its marks in order too: the k-th for the k-th turn
// from its start. False (with the reason) when not; otherwise they go into order.
bool takeWelcomeHashes(NetPeerOrder& order, const std::vector<ReplayItem>& items, std::string& error);
