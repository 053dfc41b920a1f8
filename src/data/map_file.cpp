/*
 * Reads and writes map files and builds the game's map from them. parseMapFile pulls
 * whitespace-separated integers through NumberReader, which counts lines so that each refusal in
 * MapFault names where it happened. It checks the size and every cell against the terrain table
 * before the grid is returned. mapFilePath looks in the player's folder first and the shipped maps
 * second, and readMapFile and buildMap chain that lookup, parsing and building. Failures reach the
 * player only through listMapNames and readMapFile. formatMapFile writes the layout that
 * parseMapFile reads.
 */
#include "data/map_file.h"
#include "platform/catalog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/game_folders.h"
#include "platform/kit.h"

namespace {

const char* kListFailed = trLater("ファイルの取得に失敗しました");
const char* kReadFailed = trLater("マップの読み込みに失敗しました");
const char* kCaption = trLater("エラー");
const std::string kShippedMaps = "mapdata";
const std::string kMapExtension = ".vmk";

// Anything longer is out of every range we accept; saturating keeps the parse overflow-free.
constexpr long long kNumberCeiling = 1LL << 40;

// Deleter for the unique_ptr in parseMapFile, closing the file on every return; a null handle from
// a failed fopen is never passed to it.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

enum class Token { Number, End, NotNumber };

// Reads decimal integers the way "%d" does (whitespace skipped, optional sign), counting lines
// so that a fault can name where it is.
class NumberReader {
public:
    explicit NumberReader(FILE* file) : file_(file) {}

    // A sign followed by digits is a number. Anything else is read on to the next whitespace, up
    // to 16 characters counting the sign, and comes back in found.
    Token next(long long& value, std::string& found) {
        int c = std::getc(file_);
        while (c != EOF && isSpace(c)) {
            if (c == '\n') ++line_;
            c = std::getc(file_);
        }
        if (c == EOF) return Token::End;
        // Taken after the whitespace, so a number starting a new line gets that line and not the
        // one before.
        tokenLine_ = line_;
        bool negative = false;
        std::string text;
        if (c == '-' || c == '+') {
            negative = c == '-';
            text += static_cast<char>(c);
            c = std::getc(file_);
        }
        long long magnitude = 0;
        int digits = 0;
        while (c != EOF && c >= '0' && c <= '9') {
            // Example: "99999999999999" stops growing at kNumberCeiling, still far past
            // kMaxMapSide and any row count, so the range checks refuse it without overflow.
            magnitude = std::min(magnitude * 10 + (c - '0'), kNumberCeiling);
            ++digits;
            c = std::getc(file_);
        }
        if (digits == 0) {
            while (c != EOF && !isSpace(c) && text.size() < 16) {
                text += static_cast<char>(c);
                c = std::getc(file_);
            }
            found = printable(text);
            return Token::NotNumber;
        }
        // The character that ended the digits is put back, so "12x" gives 12 now and "x" as
        // NotNumber on the next call.
        if (c != EOF) std::ungetc(c, file_);
        value = negative ? -magnitude : magnitude;
        return Token::Number;
    }

    // Line of the last token looked at (the first line before any).
    int tokenLine() const { return tokenLine_; }

private:
    static bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    static std::string printable(const std::string& text) {
        std::string out;
        // Bytes outside printable ASCII, such as those of a multibyte character, become '?' in the
        // fault text.
        for (char ch : text) out += (ch >= 0x20 && ch < 0x7F) ? ch : '?';
        return out;
    }

    FILE* file_;
    int line_ = 1;
    int tokenLine_ = 1;
};

std::string cellName(int x, int y) { return trFormat("マス(%d, %d)", x, y); }

}  // namespace

Grid parseMapFile(const std::string& path, const TerrainTable& terrainTypes, MapFault& fault) {
    fault = MapFault{};
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        fault.problem = tr("ファイルを開けません");
        return {};
    }
    NumberReader reader(file.get());
    long long value = 0;
    std::string found;

    long long size[2] = {0, 0};
    for (long long& side : size) {
        Token got = reader.next(value, found);
        if (got != Token::Number) {
            fault.line = got == Token::End && &side == &size[0] ? 0 : reader.tokenLine();
            fault.problem = tr("先頭に幅と高さの2つの数値がありません");
            return {};
        }
        side = value;
    }
    const long long width = size[0];
    const long long height = size[1];
    // Checked before the grid is allocated, so a huge width or height never reaches the vector
    // sizes.
    if (width < 1 || height < 1 || width > kMaxMapSide || height > kMaxMapSide) {
        fault.line = reader.tokenLine();
        fault.problem = trFormat("幅と高さは1から%dです(幅%lld 高さ%lld)", kMaxMapSide, width, height);
        return {};
    }

    const long long rows = static_cast<long long>(terrainTypes.size());
    Grid grid(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), 0));
    // Numbers beyond width x height are never read, so trailing data is ignored.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Token got = reader.next(value, found);
            if (got == Token::End) {
                fault.line = reader.tokenLine();
                fault.problem = trFormat("ファイルが途中で終わっています: %sから先の地形番号がありません", cellName(x, y).c_str());
                return {};
            }
            if (got == Token::NotNumber) {
                fault.line = reader.tokenLine();
                fault.problem = trFormat("%sの地形番号が数値ではありません: \"%s\"", cellName(x, y).c_str(), found.c_str());
                return {};
            }
            if (value < 0 || value >= rows) {
                fault.line = reader.tokenLine();
                fault.problem = trFormat("%sの地形番号%lldは地形表にありません(0から%d)", cellName(x, y).c_str(), value, static_cast<int>(rows - 1));
                return {};
            }
            grid[y][x] = static_cast<int>(value);
        }
    }
    return grid;
}

std::vector<std::string> mapNames() {
    std::vector<std::string> names;
    for (const std::string& folder : {gameFolders().playerMaps, shippedPath(kShippedMaps)}) {
        std::vector<std::string> files;
        // A folder that cannot be listed is skipped, leaving the other folder's names.
        if (!sys::listFiles(folder, kMapExtension, files)) continue;
        // The kit hands back only names longer than the extension that end with it.
        for (const std::string& file : files) names.push_back(file.substr(0, file.size() - kMapExtension.size()));
    }
    std::sort(names.begin(), names.end());
    // Sorting first puts a name found in both folders side by side, so unique keeps it once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool listMapNames(std::vector<std::string>& names) {
    names = mapNames();
    if (names.empty()) {
        sys::messageBox(tr(kListFailed), tr(kCaption), sys::kBoxOk);
        return false;
    }
    return true;
}

std::string mapFilePath(const std::string& name) {
    const std::string own = playerMapPath(name);
    std::error_code ec;
    // The error_code form does not throw; an error counts as not there, and the shipped path is
    // used.
    return std::filesystem::exists(own, ec) ? own : shippedPath(kShippedMaps + "/" + name + kMapExtension);
}

std::string playerMapPath(const std::string& name) { return pathIn(gameFolders().playerMaps, name + kMapExtension); }

std::string formatMapFile(const Grid& grid) {
    const size_t width = grid.empty() ? 0 : grid[0].size();
    std::string text = std::to_string(width) + ' ' + std::to_string(grid.size()) + '\n';
    for (const std::vector<int>& row : grid) {
        for (size_t x = 0; x < row.size(); ++x) {
            char cell[16];
            // %2d pads one-digit rows: a row [3, 12] becomes " 3 12" followed by a line break.
            std::snprintf(cell, sizeof cell, "%2d", row[x]);
            text += cell;
            text += x + 1 < row.size() ? ' ' : '\n';
        }
    }
    return text;
}

Grid readMapFile(const std::string& name, const TerrainTable& terrainTypes, bool report) {
    MapFault fault;
    Grid grid = parseMapFile(mapFilePath(name), terrainTypes, fault);
    if (grid.empty() && report) sys::messageBox(tr(kReadFailed), tr(kCaption), sys::kBoxOk);
    return grid;
}

void buildMapFromGrid(const TerrainTable& terrainTypes, const Grid& grid, GameMap& map) {
    // Whatever map was built before (one chosen, then left for another) is replaced, not extended.
    map.clear();
    for (size_t y = 0; y < grid.size(); ++y) {
        std::vector<MapCell> row;
        row.reserve(grid[y].size());
        for (size_t x = 0; x < grid[y].size(); ++x) {
            // Grid values index terrainTypes directly; a grid from parseMapFile only holds rows
            // the table has.
            const TerrainType& t = terrainTypes[grid[y][x]];
            row.push_back(MapCell{static_cast<int>(x), static_cast<int>(y), grid[y][x], t.durability, t.image});
        }
        map.push_back(std::move(row));
    }
}

int buildMap(const TerrainTable& terrainTypes, const std::string& name, GameMap& map) {
    Grid grid = readMapFile(name, terrainTypes);
    if (grid.empty()) return -1;
    buildMapFromGrid(terrainTypes, grid, map);
    return 0;
}
