// The one saved match, savedata.vmk of the saves' folder (platform/game_folders.h; gamedata/ in
// the checkout): terrain and durability of the map, funds and
// player type of both sides, every unit, and whose turn it is; in the whole save (with the
// tally) also the day, the tallies and the names. Cursors and modes are not kept; a loaded match
// has the new-match values for them.
#pragma once

#include <array>
#include <string>

#include "data/match_tally.h"
#include "data/records.h"
#include "data/value_ranges.h"

std::string savePath();
// Written at the start of each turn of a person, in the same format, so a crash costs at most the
// turn being played.
std::string autosavePath();
// The position of a match over the network stopped by a difference or a refused move.
std::string networkStopPath();
// A loaded map is at most this many cells each way.
constexpr int kMaxSavedMapSize = kMaxMapSide;

// Whether the title has a match to load: the save is there. (Only that it is there: a damaged
// one is told when it is loaded.)
bool savedMatchExists(const std::string& path = savePath());

// Replaces the save with the match. 0 when written; -1 (after telling the player) when any part
// of the writing failed, in which case the previous save is still there, unchanged.
int writeSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  const UnitLists& units, int sideToMove, const std::string& path = savePath());
// Restores the match into empty containers and returns the side to move, or -1 after telling
// the player that the file is missing or damaged. A file that fails any check changes nothing.
int readSaveFile(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
                 const UnitTypeTable& unitTypes, const std::string& path = savePath());

// The whole save: the same with three more lines after the units.
//   the tally   the day, then the units bought by side 0 and side 1, then the units they lost
//   the names   each side's name as its length in CP932 bytes, a space and the bytes, the two
//               names one space apart ("3 Red 4 Blue"); a length of 0 keeps the side's name
//   the income  the funds each side's buildings have paid it over the match
//   the map     the name of the map the match began on, as a name field; written only when known
// Each line is optional and read on its own: a file without it (written before it existed, or by
// the calls above), or whose line is not what the writer makes (the tally not five numbers within
// their ranges), loads with a new match's values for it; the names are then left as they are.
int writeSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  const UnitLists& units, int sideToMove, const MatchTally& tally, const std::string& path = savePath());
int readSaveFile(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
                 const UnitTypeTable& unitTypes, MatchTally& tally, const std::string& path = savePath());

// A match as a save holds it, read from a save's text (a replay carries one as its start).
struct SavedMatch {
    int sideToMove = 0;
    GameMap map;
    int funds[2] = {0, 0};
    int playerType[2] = {0, 0};
    UnitLists units;
    MatchTally tally;
    std::array<std::string, 2> names;  // UTF-8; empty: the side keeps the name it has
};
// False, telling nobody, when the text is not a whole save.
bool parseSaveText(const std::string& text, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                   SavedMatch& match);

// The text of the file, CR LF line ends. writeSaveFile is this, written beside the save as a
// temporary file (writeTemporaryFile) that then replaces it (replaceWithTemporaryFile).
std::string formatSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                           const UnitLists& units, int sideToMove, const MatchTally* tally = nullptr);
