#include "config/save_file.h"
#include "platform/catalog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "config/atomic_file.h"
#include "config/number_stream.h"
#include "platform/game_folders.h"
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

// After the units come three optional lines, each absent from files written before it existed
// and each passed over on its own when it is not what it should be: earlier versions read nothing
// after the units (and the one before this read the first line only), so a line that does not
// read loads the match with a new match's values for it rather than losing it.
constexpr size_t kLongestTrailer = 1024;
constexpr size_t kNameLine = 1;
constexpr size_t kEarnedLine = 2;
constexpr size_t kMapNameLine = 3;

// The lines that hold more than white space, without their line ends.
std::vector<std::string> trailerLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string& line : linesOf(text))
        if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(std::move(line));
    return lines;
}

// Exactly count whole numbers, separated by blanks, each within range.
bool readNumbersLine(const std::string& line, size_t count, ValueRange range, std::vector<int>& numbers) {
    numbers.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        size_t end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        int value = 0;
        const auto [stop, ec] = std::from_chars(line.data() + i, line.data() + end, value);
        if (ec != std::errc() || stop != line.data() + end || !range.holds(value)) return false;
        numbers.push_back(value);
        i = end;
    }
    return numbers.size() == count;
}

// The day, then the units bought by side 0 and side 1, then the units they lost.
MatchTally parseTallyLine(const std::string& line) {
    std::vector<int> n;
    if (!readNumbersLine(line, 5, kTallyCountRange, n) || !kDayRange.holds(n[0])) return MatchTally{};
    MatchTally tally;
    tally.day = n[0];
    tally.bought = {n[1], n[2]};
    tally.lost = {n[3], n[4]};
    return tally;
}

// A name as the line holds it: its length in CP932 bytes, one space, the bytes. Length 0 is a side
// whose name could not be written; it keeps its own.
constexpr int kLongestName = 32;

std::string nameField(const std::string& utf8) {
    std::string cp932;
    const bool plain = sys::utf8ToCp932(utf8, cp932) && static_cast<int>(cp932.size()) <= kLongestName &&
                       std::none_of(cp932.begin(), cp932.end(), [](char c) {
                           const auto b = static_cast<unsigned char>(c);
                           return b < 0x20 || b == 0x7F;
                       });
    if (!plain) cp932.clear();
    return std::to_string(cp932.size()) + " " + cp932;
}

// One name from position i of the line; false when the field is not one the writer makes.
bool readName(const std::string& line, size_t& i, std::string& utf8) {
    size_t digits = i;
    while (digits < line.size() && digits - i < 3 && line[digits] >= '0' && line[digits] <= '9') ++digits;
    if (digits == i || digits >= line.size() || line[digits] != ' ') return false;
    const int length = std::stoi(line.substr(i, digits - i));
    if (length > kLongestName || digits + 1 + static_cast<size_t>(length) > line.size()) return false;
    const std::string cp932 = line.substr(digits + 1, static_cast<size_t>(length));
    for (char c : cp932) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    // Text that is not CP932 as the name entry makes it does not come back as a name.
    utf8 = sys::cp932ToUtf8(cp932);
    std::string again;
    if (!sys::utf8ToCp932(utf8, again) || again != cp932) return false;
    i = digits + 1 + static_cast<size_t>(length);
    return true;
}

bool parseNameLine(const std::string& line, std::array<std::string, 2>& names) {
    std::array<std::string, 2> read;
    size_t i = 0;
    if (!readName(line, i, read[0]) || i >= line.size() || line[i] != ' ') return false;
    ++i;
    if (!readName(line, i, read[1]) || line.find_first_not_of(" \t", i) != std::string::npos) return false;
    names = read;
    return true;
}

void parseTrailer(NumberStream& in, SavedMatch& match) {
    const std::vector<std::string> lines = trailerLines(readRest(in, kLongestTrailer));
    if (lines.empty()) return;
    match.tally = parseTallyLine(lines[0]);
    if (lines.size() > kNameLine) parseNameLine(lines[kNameLine], match.names);
    std::vector<int> earned;
    if (lines.size() > kEarnedLine && readNumbersLine(lines[kEarnedLine], 2, kEarnedRange, earned))
        match.tally.earned = {earned[0], earned[1]};
    if (lines.size() > kMapNameLine) {
        const std::string& line = lines[kMapNameLine];
        size_t i = 0;
        std::string name;
        if (readName(line, i, name) && line.find_first_not_of(" \t\r", i) == std::string::npos) match.tally.mapName = name;
    }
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
    if (withTally) parseTrailer(in, match);
    return true;
}

void showError(const std::string& text) { sys::messageBox(text, tr("エラー"), sys::kBoxOk); }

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
        text += nameField(players[0].name) + " " + nameField(players[1].name) + kLineEnd;
        appendLine(text, "%d ", tally->earned[0]);
        appendLine(text, "%d", tally->earned[1]);
        text += kLineEnd;
        if (!tally->mapName.empty()) text += nameField(tally->mapName) + kLineEnd;
    }
    return text;
}

namespace {

int writeSave(const std::string& text, const std::string& path) {
    if (!writeTemporaryFile(path, text) || !replaceWithTemporaryFile(path)) {
        showError(tr("セーブに失敗しました"));
        return -1;
    }
    return 0;
}

int readSave(Players& players, GameMap& map, const TerrainTable& terrainTypes, UnitLists& units,
             const UnitTypeTable& unitTypes, MatchTally* tally, const std::string& path) {
    NumberStream in;
    if (!openNumberStream(in, path)) {
        showError(tr("セーブファイルが存在しないか読み込みに失敗しました"));
        return -1;
    }
    SavedMatch match;
    if (!parseSave(in, terrainTypes, unitTypes, match, tally != nullptr)) {
        showError(tr("セーブファイルの読み込みに失敗しました"));
        return -1;
    }
    map = std::move(match.map);
    units = std::move(match.units);
    for (int side = 0; side < 2; ++side) {
        players[static_cast<size_t>(side)].funds = match.funds[side];
        players[static_cast<size_t>(side)].type = match.playerType[side];
    }
    if (tally) {
        *tally = match.tally;
        for (size_t side = 0; side < 2; ++side)
            if (!match.names[side].empty()) players[side].name = match.names[side];
    }
    return match.sideToMove;
}

}  // namespace

std::string savePath() { return pathIn(gameFolders().saves, "savedata.vmk"); }
std::string autosavePath() { return pathIn(gameFolders().saves, "autosave.vmk"); }
std::string networkStopPath() { return pathIn(gameFolders().saves, "network_stop.vmk"); }

bool savedMatchExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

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
