/*
 * Checks a replay against the rules without drawing anything. It rebuilds the start position from
 * the save text, applies each command through applyCommand, and compares each recorded hash with
 * the hash taken as the turn ended. A TurnStart is recorded at the start and after each matched
 * hash. The first item that does not fit stops the scan, with its reason and the position reached,
 * yet still returns true. It returns false only when the start position cannot be read.
 */
#include "match/replay_scan.h"
#include "match/refusal_text.h"
#include "platform/catalog.h"

#include "config/save_file.h"
#include "match/replay_turn.h"
#include "rules/apply_command.h"
#include "rules/state_hash.h"

bool scanReplay(const Replay& replay, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                ReplayScan& scan, std::string& error) {
    scan = ReplayScan{};
    SavedMatch start;
    if (!parseSaveText(replay.start, terrainTypes, unitTypes, start)) {
        error = tr("リプレイファイルが壊れています（開始局面が読めません）");
        return false;
    }
    Players players;
    for (int side = 0; side < 2; ++side) {
        players[static_cast<size_t>(side)].side = side;
        players[static_cast<size_t>(side)].funds = start.funds[side];
        players[static_cast<size_t>(side)].type = replay.seats[static_cast<size_t>(side)].type;
        players[static_cast<size_t>(side)].name = replay.seats[static_cast<size_t>(side)].name;
    }
    int sideToMove = start.sideToMove;
    MatchState state{start.map, start.units, players, sideToMove, start.tally, unitTypes, terrainTypes};
    auto position = [&] {
        return formatSaveFile(players, start.map, terrainTypes, start.units, sideToMove, &start.tally);
    };
    // The scan ends where the replay stops making sense; what came before still stands.
    auto stopAt = [&](const std::string& why, int day, int side) {
        scan.stop = why;
        scan.stopDay = day;
        scan.stopSide = side;
        scan.end = position();
        return true;
    };
    scan.turns.push_back(TurnStart{0, start.tally.day, sideToMove, replay.start});
    uint64_t endedHash = 0;
    bool hashDue = false;
    for (size_t i = 0; i < replay.items.size(); ++i) {
        const ReplayItem& item = replay.items[i];
        if (item.isHash) {
            // A hash line is accepted only right after an end of turn and only when it equals the
            // hash taken then.
            if (!hashDue || item.hash != endedHash) return stopAt(tr("記録と局面が違います"), item.day, item.side);
            hashDue = false;
            // i + 1 is the index of the item after the hash, where the next turn's commands begin.
            scan.turns.push_back(TurnStart{i + 1, start.tally.day, sideToMove, position()});
            continue;
        }
        if (hashDue) return stopAt(tr("ターンの終わりの局面の記録がありません"), item.day, item.side);
        const Command& c = item.command;
        // The command's day is compared with the day in start.tally and its side with sideToMove.
        if (c.side != sideToMove || item.day != start.tally.day)
            return stopAt(tr("手番の順が記録と合いません"), item.day, item.side);
        if (c.kind == CommandKind::EndTurn) {
            // The hash is taken before the end of turn is applied; the next item must be a hash
            // line equal to it.
            endedHash = matchHash(start.map, start.units, players, sideToMove);
            hashDue = true;
        }
        int winner = -1;
        // The list sizes are taken before the command, so tallyListChanges can see what it added
        // or removed.
        const std::array<size_t, 2> sizes{start.units[0].size(), start.units[1].size()};
        const std::string refusal =
            applyCommand(state, c, allowanceOf(replay.seats[static_cast<size_t>(c.side)].type), winner);
        // Bought and lost units are counted as the match counts them, for the victory summary of
        // a match continued from here.
        tallyListChanges(start.tally, sizes, start.units);
        if (!refusal.empty()) return stopAt(trFormat("記録の操作が受け付けられません（%s）", refusalInLanguage(refusal).c_str()), item.day, item.side);
        if (winner >= 0) {
            scan.winner = winner;
            // Items after the winning command are not played.
            break;
        }
    }
    scan.end = position();
    return true;
}
