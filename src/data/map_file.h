// Map files: "mapdata/<name>.vmk" (the shipped maps, and the player's in the player's folder when
// installed: platform/game_folders.h), a width and a height and then the terrain row number of
// every cell, row by row. Numbers are separated by any whitespace; line breaks carry no meaning.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"
#include "data/value_ranges.h"

// Why a map file could not be read: the line (1-based; 0 = the file as a whole) and a
// description for the data checker. The player only ever sees the one short message.
struct MapFault {
    int line = 0;
    std::string problem;
};

// Reads the grid of the map file at path. An empty grid means failure, described in fault.
// Refused: an unreadable file, a width or height outside 1..kMaxMapSide, fewer cells than
// width x height, a cell that is no number or names no row of terrainTypes.
Grid parseMapFile(const std::string& path, const TerrainTable& terrainTypes, MapFault& fault);

// The map names (file names without ".vmk") of the shipped maps and the player's, sorted by name,
// each once: a map the player keeps under a shipped map's name stands in its place. Empty when
// neither folder holds a map (or can be read).
std::vector<std::string> mapNames();
// mapNames() into names. Reports "ファイルの取得に失敗しました" and returns false when there is no
// map to list.
bool listMapNames(std::vector<std::string>& names);

// Reads map <name> from mapFilePath(name). On failure returns an empty grid and, with report set,
// tells the player "マップの読み込みに失敗しました".
Grid readMapFile(const std::string& name, const TerrainTable& terrainTypes, bool report = true);

// Replaces map with the cells of map <name>: 0, or -1 when the file cannot be read (reported;
// the map is left as it was).
int buildMap(const TerrainTable& terrainTypes, const std::string& name, GameMap& map);

// The text of a map file for the grid: the width and the height on the first line, then each row
// on a line of its own, every number two wide and one space apart, as the shipped maps are laid
// out. What parseMapFile reads back is the same grid.
std::string formatMapFile(const Grid& grid);

// Where map <name> is read from: the player's folder when it holds the map, the shipped maps'
// otherwise ("mapdata/<name>.vmk" in the checkout, where the two are one).
std::string mapFilePath(const std::string& name);
// Where the player's map <name> is written.
std::string playerMapPath(const std::string& name);

// Replaces map with the cells of a grid read from a map file: terrain, durability and tile of
// their rows.
void buildMapFromGrid(const TerrainTable& terrainTypes, const Grid& grid, GameMap& map);
