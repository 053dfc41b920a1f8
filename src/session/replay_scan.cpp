/*
 * Plays a replay's commands from its start position through applyCommand. It checks that each
 * command comes from the side to move on the current day, and after each end of turn it compares
 * the recorded hash with the hash taken just before that command. Each matching hash begins a
 * TurnStart holding the position formatted then. A problem during play stops the scan with its
 * reason in ReplayScan and still returns true. Only an unreadable start, too many position bytes,
 * or an end that disagrees with the replay returns false.
 */
#include "session/replay_scan.h"
#include "match/refusal_text.h"
#include "platform/catalog.h"

#include <algorithm>

#include "config/save_file.h"
#include "match/replay_turn.h"
#include "rules/apply_command.h"
#include "rules/state_hash.h"

bool scanReplay(const Replay& replay, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                ReplayScan& scan, std::string& error, size_t mostPositionBytes) {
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
    MatchPosition state{start.map, start.units, players, sideToMove, start.tally, unitTypes, terrainTypes};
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
    // The first turn begins at item 0, with the start text exactly as the replay holds it.
    scan.turns.push_back(TurnStart{0, start.tally.day, sideToMove, replay.start});
    uint64_t endedHash = 0;
    bool hashDue = false;
    // Counts the start text plus every turn position formatted below; passing mostPositionBytes
    // refuses the replay.
    size_t positionBytes = replay.start.size();
    size_t played = replay.items.size();
    for (size_t i = 0; i < replay.items.size(); ++i) {
        const ReplayItem& item = replay.items[i];
        if (item.isHash) {
            // Hashes with no turn's end before them and nothing but hashes after: lines past the
            // match's end, refused below.
            if (!hashDue && std::all_of(replay.items.begin() + static_cast<long>(i), replay.items.end(),
                                        [](const ReplayItem& rest) { return rest.isHash; })) {
                played = i;
                break;
            }
            // A hash that comes with no end of turn before it but has commands after it, or a hash
            // that differs from the one taken, stops the scan here.
            if (!hashDue || item.hash != endedHash) return stopAt(tr("記録と局面が違います"), item.day, item.side);
            hashDue = false;
            // The next turn starts at the item after the hash, with the day and side as they stand
            // once the end of turn has been applied.
            scan.turns.push_back(TurnStart{i + 1, start.tally.day, sideToMove, position()});
            positionBytes += scan.turns.back().position.size();
            if (positionBytes > mostPositionBytes) {
                error = tr("リプレイが長すぎて開けません");
                return false;
            }
            continue;
        }
        // A command arrived while a hash was still due: the end of turn has no hash line after it.
        if (hashDue) return stopAt(tr("ターンの終わりの局面の記録がありません"), item.day, item.side);
        const Command& c = item.command;
        if (c.side != sideToMove || item.day != start.tally.day)
            return stopAt(tr("手番の順が記録と合いません"), item.day, item.side);
        if (c.kind == CommandKind::EndTurn) {
            // Taken before applyCommand carries out the end of turn, with the ending side as the
            // side to move.
            endedHash = matchHash(start.map, start.units, players, sideToMove);
            hashDue = true;
        }
        int winner = -1;
        // The list sizes before the command let tallyListChanges see which units were added or
        // removed.
        const std::array<size_t, 2> sizes{start.units[0].size(), start.units[1].size()};
        const std::string refusal =
            applyCommand(state, c, allowanceOf(replay.seats[static_cast<size_t>(c.side)].type), winner);
        // Bought and lost units are counted as the match counts them, for the victory summary of
        // a match continued from here.
        tallyListChanges(start.tally, sizes, start.units);
        if (!refusal.empty()) return stopAt(trFormat("記録の操作が受け付けられません（%s）", refusalInLanguage(refusal).c_str()), item.day, item.side);
        if (winner >= 0) {
            scan.winner = winner;
            // played counts the winning command, so every item after it goes to
            // linesAfterMatchEnd.
            played = i + 1;
            break;
        }
    }
    // Reached after the last item, after a break at trailing hashes, or after a win.
    scan.end = position();
    error = linesAfterMatchEnd(replay, scan.winner, played);
    // Lines past the end are reported first; the result line is compared only when there are none.
    if (error.empty()) error = resultDisagreement(replay, scan.winner);
    return error.empty();
}

std::string linesAfterMatchEnd(const Replay& replay, int winner, size_t itemsPlayed) {
    // When the match took every item, there is nothing extra.
    if (itemsPlayed >= replay.items.size()) return "";
    const long extra = static_cast<long>(replay.items.size() - itemsPlayed);
    if (winner >= 0) return trFormat("勝敗が決まった後にも記録が%ld行あります", extra);
    return trFormat("どのターンの終わりでもない局面の印が%ld行あります", extra);
}

std::string resultDisagreement(const Replay& replay, int winner) {
    auto name = [&](int side) { return replay.seats[static_cast<size_t>(side)].name.c_str(); };
    // Example: replay.winner 1 and winner -1 give the message that side 1's seat won while the
    // replayed match has no winner.
    if (replay.winner < 0 || replay.winner == winner) return "";
    if (winner < 0) return trFormat("記録は%sの勝ちとしていますが、再生した対戦は決着していません", name(replay.winner));
    return trFormat("記録は%sの勝ちとしていますが、再生した対戦は%sの勝ちです", name(replay.winner), name(winner));
}
