#include "config/save_file.h"

#include <algorithm>
#include <cstdio>

#include "config/atomic_file.h"
#include "config/number_stream.h"
#include "platform/kit.h"

namespace {

// The game's own text-mode files have always ended their lines CR LF.
constexpr const char* kLineEnd = "\r\n";

// Which cells carry a durability line is decided by the row they hold, by writer and reader alike.
bool isDamageableRow(const TerrainTable& terrainTypes, int row) {
    return row >= 0 && row < static_cast<int>(terrainTypes.size()) &&
           terrainTypes[static_cast<size_t>(row)].durability != -1;
}

void appendLine(std::string& text, const char* format, int a) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a);
    text += buffer;
}

int highestDurability(const TerrainTable& terrainTypes) {
    int highest = 0;
    for (const TerrainType& row : terrainTypes) highest = std::max(highest, row.durability);
    return highest;
}

// The map, read row by row after the side to move.
bool parseMap(NumberStream& in, const TerrainTable& terrainTypes, GameMap& map) {
    int width = 0;
    int height = 0;
    if (!readNumber(in, width) || !readNumber(in, height)) return false;
    if (width < 1 || width > kMaxSavedMapSize || height < 1 || height > kMaxSavedMapSize) return false;
    map.assign(static_cast<size_t>(height), {});
    for (int y = 0; y < height; ++y) {
        std::vector<MapCell>& row = map[static_cast<size_t>(y)];
        row.reserve(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            int terrain = 0;
            if (!readNumber(in, terrain)) return false;
            if (terrain < 0 || terrain >= static_cast<int>(terrainTypes.size())) return false;
            const TerrainType& type = terrainTypes[static_cast<size_t>(terrain)];
            row.push_back(MapCell{x, y, terrain, type.durability, type.image});
        }
    }
    // A cell never holds more than some row of the table gives (capture keeps the durability a
    // cell had under its old row); -1 can survive a capture out of an indestructible row.
    const int highest = highestDurability(terrainTypes);
    for (std::vector<MapCell>& row : map) {
        for (MapCell& cell : row) {
            if (!isDamageableRow(terrainTypes, cell.terrain)) continue;
            if (!readNumber(in, cell.durability)) return false;
            if (cell.durability != -1 && (cell.durability < 1 || cell.durability > highest)) return false;
        }
    }
    return true;
}

// A unit as the game itself could have left it: on the map, of a known type, alive, and within
// its type's hit points, fuel and ammunition. Fuel may be below 0, down to kLowestFuel: a
// computer unit sent the whole way to a far goal pays more than it had.
bool parseUnit(NumberStream& in, int side, const GameMap& map, const UnitTypeTable& unitTypes, Unit& unit) {
    int acted = 0;
    if (!readNumber(in, unit.x) || !readNumber(in, unit.y) || !readNumber(in, acted) || !readNumber(in, unit.type) ||
        !readNumber(in, unit.hp) || !readNumber(in, unit.fuel) || !readNumber(in, unit.ammo))
        return false;
    if (unit.x < 0 || unit.x >= mapWidth(map) || unit.y < 0 || unit.y >= mapHeight(map)) return false;
    if (unit.type < 0 || unit.type >= static_cast<int>(unitTypes.size())) return false;
    const UnitType& type = unitTypes[static_cast<size_t>(unit.type)];
    if (unit.hp < 1 || unit.hp > type.maxHp) return false;
    if (unit.fuel < kLowestFuel || unit.fuel > type.maxFuel) return false;
    if (unit.ammo < 0 || unit.ammo > type.maxAmmo) return false;
    // Only 1 means acted; any other number loads as not acted, as it always has.
    unit.acted = acted == 1;
    unit.image = type.images[static_cast<size_t>(side)];
    return true;
}

// The optional last line; absent in files written before it existed. Earlier versions read
// nothing after the units, so a line that is not five numbers within their ranges is passed over
// the same way: the match loads with a new match's tally rather than being lost.
MatchTally parseTally(NumberStream& in) {
    MatchTally tally;
    if (!readNumber(in, tally.day) || !kDayRange.holds(tally.day)) return MatchTally{};
    for (int* count : {&tally.bought[0], &tally.bought[1], &tally.lost[0], &tally.lost[1]})
        if (!readNumber(in, *count) || !kTallyCountRange.holds(*count)) return MatchTally{};
    return tally;
}

bool parseSave(NumberStream& in, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
               SavedMatch& match, bool withTally) {
    if (!readNumber(in, match.sideToMove) || (match.sideToMove != 0 && match.sideToMove != 1)) return false;
    if (!parseMap(in, terrainTypes, match.map)) return false;
    for (int side = 0; side < 2; ++side) {
        if (!readNumber(in, match.funds[side]) || !readNumber(in, match.playerType[side])) return false;
        if (match.funds[side] < 0) return false;
        // Funds had no limit below the largest int before income came to stop at kMaxFunds: such a
        // save was valid when written, so it loads with what the arithmetic can carry.
        match.funds[side] = std::min(match.funds[side], kMaxFunds);
        const int type = match.playerType[side];
        if (type != Human && type != Computer && type != StrongComputer) return false;
    }
    for (int side = 0; side < 2; ++side) {
        int count = 0;
        if (!readNumber(in, count) || count < 0 || count > kUnitLimit) return false;
        std::vector<Unit>& list = match.units[static_cast<size_t>(side)];
        list.resize(static_cast<size_t>(count));
        for (Unit& unit : list)
            if (!parseUnit(in, side, match.map, unitTypes, unit)) return false;
    }
    if (withTally) match.tally = parseTally(in);
    return true;
}

void showError(const char* text) { sys::messageBox(text, "エラー", sys::kBoxOk); }

}  // namespace

bool parseSaveText(const std::string& text, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                   SavedMatch& match) {
    NumberStream in;
    openNumberText(in, text);
    return parseSave(in, terrainTypes, unitTypes, match, true);
}

std::string formatSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                           const UnitLists& units, int sideToMove, const MatchTally* tally) {
    std::string text;
    text.reserve(64 + static_cast<size_t>(mapWidth(map)) * static_cast<size_t>(mapHeight(map)) * 8);
    appendLine(text, "%d", sideToMove);
    text += kLineEnd;
    appendLine(text, "%d ", mapWidth(map));
    appendLine(text, "%d", mapHeight(map));
    text += kLineEnd;
    for (const std::vector<MapCell>& row : map) {
        for (size_t x = 0; x < row.size(); ++x) {
            appendLine(text, "%2d", row[x].terrain);
            text += x + 1 < row.size() ? " " : kLineEnd;
        }
    }
    for (const std::vector<MapCell>& row : map) {
        for (const MapCell& cell : row) {
            if (!isDamageableRow(terrainTypes, cell.terrain)) continue;
            appendLine(text, "%d", cell.durability);
            text += kLineEnd;
        }
    }
    for (const Player& player : players) {
        appendLine(text, "%d ", player.funds);
        appendLine(text, "%d", player.type);
        text += kLineEnd;
    }
    for (const std::vector<Unit>& list : units) {
        appendLine(text, "%d", static_cast<int>(list.size()));
        text += kLineEnd;
        for (const Unit& unit : list) {
            appendLine(text, "%d ", unit.x);
            appendLine(text, "%d ", unit.y);
            text += unit.acted ? "1 " : "0 ";
            appendLine(text, "%d ", unit.type);
            appendLine(text, "%d ", unit.hp);
            appendLine(text, "%d ", unit.fuel);
            appendLine(text, "%d", unit.ammo);
            text += kLineEnd;
        }
    }
    if (tally) {
        for (int number : {tally->day, tally->bought[0], tally->bought[1], tally->lost[0]}) appendLine(text, "%d ", number);
        appendLine(text, "%d", tally->lost[1]);
        text += kLineEnd;
    }
    return text;
}

namespace {

int writeSave(const std::string& text, const std::string& path) {
    if (!writeTemporaryFile(path, text) || !replaceWithTemporaryFile(path)) {
        showError("セーブに失敗しました");
        return -1;
    }
    return 0;
}

int readSave(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
             const UnitTypeTable& unitTypes, MatchTally* tally, const std::string& path) {
    NumberStream in;
    if (!openNumberStream(in, path)) {
        showError("セーブファイルが存在しないか読み込みに失敗しました");
        return -1;
    }
    SavedMatch match;
    if (!parseSave(in, terrainTypes, unitTypes, match, tally != nullptr)) {
        showError("セーブファイルの読み込みに失敗しました");
        return -1;
    }
    map = std::move(match.map);
    units = std::move(match.units);
    for (int side = 0; side < 2; ++side) {
        players[static_cast<size_t>(side)].funds = match.funds[side];
        players[static_cast<size_t>(side)].type = match.playerType[side];
    }
    if (tally) *tally = match.tally;
    return match.sideToMove;
}

}  // namespace

int writeSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  const UnitLists& units, int sideToMove, const std::string& path) {
    return writeSave(formatSaveFile(players, map, terrainTypes, units, sideToMove), path);
}

int writeSaveFile(const Players& players, const GameMap& map, const TerrainTable& terrainTypes,
                  const UnitLists& units, int sideToMove, const MatchTally& tally, const std::string& path) {
    return writeSave(formatSaveFile(players, map, terrainTypes, units, sideToMove, &tally), path);
}

int readSaveFile(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
                 const UnitTypeTable& unitTypes, const std::string& path) {
    return readSave(players, map, terrainTypes, units, unitTypes, nullptr, path);
}

int readSaveFile(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
                 const UnitTypeTable& unitTypes, MatchTally& tally, const std::string& path) {
    return readSave(players, map, terrainTypes, units, unitTypes, &tally, path);
}
