/*
 * Keeps one match's position by the rules alone and passes each command through them. refereeStart
 * reads a replay header, checks its tables hash, start position and map, and builds the
 * RefereedMatch. refereeCommand then applies commands one at a time with the mover's allowance,
 * appending what the record gains to a list the caller keeps. refereeRecord writes the header and
 * the items it is given as replay text, so it must be given that list.
 */
#include "session/referee.h"

#include "data/map_check.h"
#include "match/refusal_text.h"
#include "match/replay_turn.h"
#include "platform/catalog.h"
#include "rules/apply_command.h"
#include "rules/state_hash.h"
#include "session/replay_recorder.h"

bool refereeStart(const std::string& headerText, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                  RefereedMatch& match, std::string& error) {
    Replay header;
    std::string why;
    // A header must stop at its start position: items or a result mean it is not a match's
    // beginning.
    if (!parseReplay(headerText, header, why) || !header.items.empty() || header.winner >= 0) {
        error = tr("対戦の始まりの局面が読めません");
        return false;
    }
    if (header.tablesHash != tablesHash(unitTypes, terrainTypes)) {
        error = tr("ルール表がサーバーのものと違います");
        return false;
    }
    SavedMatch position;
    if (!parseSaveText(header.start, terrainTypes, unitTypes, position)) {
        error = tr("対戦の始まりの局面が読めません");
        return false;
    }
    // checkMap takes terrain only, so each row's cells are copied into a grid of their terrain.
    Grid grid(position.map.size());
    for (size_t y = 0; y < position.map.size(); ++y)
        for (const MapCell& cell : position.map[y]) grid[y].push_back(cell.terrain);
    const std::vector<MapProblem> problems = checkMap(grid, terrainTypes);
    if (!problems.empty()) {
        error = unplayableMessage(problems);
        return false;
    }
    // The match is built in a local and moved into match only after every check has passed, so a
    // failed start leaves match untouched.
    RefereedMatch made;
    made.header = header;
    made.position = std::move(position);
    for (int side = 0; side < 2; ++side) {
        Player& p = made.players[static_cast<size_t>(side)];
        p.side = side;
        p.funds = made.position.funds[side];
    }
    match = std::move(made);
    // Runs after the move so each player's type and name come from the header's seats.
    for (int side = 0; side < 2; ++side) refereeSeat(match, side, match.header.seats[static_cast<size_t>(side)]);
    return true;
}

void refereeSeat(RefereedMatch& match, int side, const ReplaySeat& seat) {
    match.header.seats[static_cast<size_t>(side)] = seat;
    match.players[static_cast<size_t>(side)].type = seat.type;
    match.players[static_cast<size_t>(side)].name = seat.name;
}

int refereeSideToMove(const RefereedMatch& match) { return match.position.sideToMove; }
int refereeDay(const RefereedMatch& match) { return match.position.tally.day; }

std::string refereeCommand(RefereedMatch& match, int side, const ReplayItem& item, const UnitTypeTable& unitTypes,
                           const TerrainTable& terrainTypes, std::vector<ReplayItem>& recorded) {
    SavedMatch& p = match.position;
    if (match.winner >= 0) return tr("対戦はもう終わっています");
    if (item.isHash) return tr("不正な操作を受け取りました");
    const Command& c = item.command;
    // The command's own side and the seat it came from must both be the side to move.
    if (c.side != side || side != p.sideToMove) return tr("相手の手番です");
    if (item.day != p.tally.day) return tr("手番の順が記録と合いません");
    // Taken before applying, so an end-of-turn mark holds the position as it stood when the end
    // was given.
    const uint64_t before = matchHash(p.map, p.units, match.players, p.sideToMove);
    MatchPosition state{p.map, p.units, match.players, p.sideToMove, p.tally, unitTypes, terrainTypes};
    // applyCommand changes nothing when it refuses, and the tally's list counts change only after
    // it carried the command out.
    const std::array<size_t, 2> sizes{p.units[0].size(), p.units[1].size()};
    int winner = -1;
    const std::string refusal = applyCommand(state, c, allowanceOf(match.players[static_cast<size_t>(side)].type), winner);
    if (!refusal.empty()) return refusalInLanguage(refusal);
    tallyListChanges(p.tally, sizes, p.units);
    recorded.push_back(item);
    // A winning command records no mark and counts no turn; the winner check at the top refuses
    // all later commands.
    if (winner >= 0) {
        match.winner = winner;
    } else if (c.kind == CommandKind::EndTurn) {
        ReplayItem mark;
        mark.isHash = true;
        mark.day = item.day;
        mark.side = side;
        mark.hash = before;
        recorded.push_back(mark);
        ++match.turnsEnded;
    }
    return "";
}

std::string refereeRecord(const RefereedMatch& match, const std::vector<ReplayItem>& items) {
    std::string text = replayHeader(match.header);
    for (const ReplayItem& item : items) text += itemLine(item);
    // The result line follows the items only once the match has a winner.
    if (match.winner >= 0) text += resultLine(match.winner);
    return text;
}
