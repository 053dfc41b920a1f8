/*
 * Puts a replay's save text and seats into a match. The text is parsed into a SavedMatch first, so
 * a text that does not read leaves the match as it was. Only then are the map, units, tally, side
 * and funds moved in, the seats' types and names given, and the story restarted from that
 * position.
 */
#include "session/replay_position.h"

#include "session/match_session.h"
#include "config/save_file.h"

bool placeReplayPosition(MatchSession& match, const std::string& saveText, const std::array<ReplaySeat, 2>& seats) {
    SavedMatch position;
    if (!parseSaveText(saveText, match.terrainTypes, match.unitTypes, position)) return false;
    match.map = std::move(position.map);
    match.units = std::move(position.units);
    match.tally = position.tally;
    match.currentSide = position.sideToMove;
    for (int side = 0; side < 2; ++side) {
        Player& p = match.players[static_cast<size_t>(side)];
        p.funds = position.funds[side];
        p.type = seats[static_cast<size_t>(side)].type;
        p.name = seats[static_cast<size_t>(side)].name;
    }
    // The story of what is played from here on starts here too.
    startStory(match.story, match.map, match.units, match.players, match.currentSide, match.tally, match.terrainTypes,
               match.unitTypes);
    return true;
}
