// The one saved match, gamedata/savedata.vmk: terrain and durability of the map, funds and
// player type of both sides, every unit, and whose turn it is. Names, cursors and modes are not
// kept; a loaded match has the new-match values for them.
#pragma once

#include <string>

#include "data/match_tally.h"
#include "data/records.h"
#include "data/value_ranges.h"

constexpr const char* kSavePath = "gamedata/savedata.vmk";
// Written at the start of each turn of a person, in the same format, so a crash costs at most the
// turn being played.
constexpr const char* kAutosavePath = "gamedata/autosave.vmk";
// A loaded map is at most this many cells each way.
constexpr int kMaxSavedMapSize = kMaxMapSide;

// Replaces the save with the match. 0 when written; -1 (after telling the player) when any part
// of the writing failed, in which case the previous save is still there, unchanged.
int writeSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  const UnitLists& units, int sideToMove, const std::string& path = kSavePath);
// Restores the match into empty containers and returns the side to move, or -1 after telling
// the player that the file is missing or damaged. A file that fails any check changes nothing.
int readSaveFile(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
                 const UnitTypeTable& unitTypes, const std::string& path = kSavePath);

// The same with the match's tally, kept as one more line after the units: the day, then the units
// bought by side 0 and side 1, then the units they lost. A file without that line (written before
// it existed, or by the calls above) loads with the tally of a new match, and so does one whose
// line is short or out of range (earlier versions read nothing after the units).
int writeSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  const UnitLists& units, int sideToMove, const MatchTally& tally, const std::string& path = kSavePath);
int readSaveFile(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
                 const UnitTypeTable& unitTypes, MatchTally& tally, const std::string& path = kSavePath);

// A match as a save holds it, read from a save's text (a replay carries one as its start).
struct SavedMatch {
    int sideToMove = 0;
    GameMap map;
    int funds[2] = {0, 0};
    int playerType[2] = {0, 0};
    UnitLists units;
    MatchTally tally;
};
// False, telling nobody, when the text is not a whole save.
bool parseSaveText(const std::string& text, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                   SavedMatch& match);

// The text of the file, CR LF line ends. writeSaveFile is this, written beside the save as a
// temporary file (writeTemporaryFile) that then replaces it (replaceWithTemporaryFile).
std::string formatSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                           const UnitLists& units, int sideToMove, const MatchTally* tally = nullptr);
