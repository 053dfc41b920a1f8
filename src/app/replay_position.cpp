/*
 * Puts a saved position into a game for play from a replay. The save text is parsed against the
 * game's own terrain and unit tables into a local SavedMatch. Only after that succeeds are the
 * map, units, tally, side to move and funds taken from it, with each side's type and name taken
 * from seats. When parsing fails it returns false with the game untouched.
 */
#include "app/replay_position.h"

#include "app/game.h"
#include "config/save_file.h"

bool placeReplayPosition(Game& game, const std::string& saveText, const std::array<ReplaySeat, 2>& seats) {
    SavedMatch position;
    if (!parseSaveText(saveText, game.terrainTypes, game.unitTypes, position)) return false;
    game.map = std::move(position.map);
    game.units = std::move(position.units);
    game.tally = position.tally;
    game.currentSide = position.sideToMove;
    for (int side = 0; side < 2; ++side) {
        Player& p = game.players[static_cast<size_t>(side)];
        p.funds = position.funds[side];
        p.type = seats[static_cast<size_t>(side)].type;
        p.name = seats[static_cast<size_t>(side)].name;
    }
    return true;
}
