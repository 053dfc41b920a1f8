/*
 * Reads the unit and terrain tables from a folder, checks every number against its range and the
 * terrain rows against the rules the game leans on, and collects each fault with its file and
 * line. readTables turns each file into lines, reads rows of two or three lines, then checks
 * terrain content only when the terrain file gave no fault. loadTables shows up to eight faults in
 * a message box. A missing file stops at once with Missing; any fault gives Damaged, but the rows
 * read are still appended to the tables.
 */
#include "data/rule_tables.h"
#include "platform/catalog.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/value_ranges.h"
#include "platform/game_folders.h"
#include "platform/kit.h"

namespace {

// A hostile file must not make start-up allocate without bound.
constexpr std::streamoff kMaxTableBytes = 1 << 20;
// Caps the row count, so a file within the byte limit still cannot build more rows than this.
constexpr size_t kMaxRows = 4096;

struct TextLines {
    std::vector<std::string> lines;
};

enum class ReadResult { Ok, Missing, TooLarge };

// Checks the size before reading the whole file at once, then splits at '\n' and drops a trailing
// '\r', so either line ending gives the same lines. A file whose size cannot be told counts as
// Missing.
ReadResult readLines(const std::string& path, TextLines& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return ReadResult::Missing;
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    if (size < 0) return ReadResult::Missing;
    if (size > kMaxTableBytes) return ReadResult::TooLarge;
    file.seekg(0, std::ios::beg);
    std::string all(static_cast<size_t>(size), '\0');
    file.read(all.data(), size);
    // gcount trims the string to what was actually read if the read came up short.
    all.resize(static_cast<size_t>(file.gcount()));

    size_t start = 0;
    // The <= takes the piece after the last break too: "a\nb" gives "a" and "b", while "a\n" gives
    // "a" and "", and that empty piece is popped below.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text.lines.push_back(line);
        start = end + 1;
    }
    // A file ending with a line break leaves one empty piece behind it; it is no line.
    if (!all.empty() && all.back() == '\n') text.lines.pop_back();
    // An empty file still leaves the loop's one empty piece; clearing makes it a file of no lines.
    if (all.empty()) text.lines.clear();
    return ReadResult::Ok;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads count integers from the start of a line; with exact set, nothing but blanks may follow.
bool parseInts(const std::string& line, int count, bool exact, std::vector<int>& out) {
    out.clear();
    size_t i = 0;
    for (int n = 0; n < count; ++n) {
        while (i < line.size() && isBlank(line[i])) ++i;
        size_t begin = i;
        // A sign counts only when digits follow it; a lone sign fails the digit check below.
        if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
        size_t digits = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
        // More than 10 digits fails before strtoll could saturate; 10 digits can still pass
        // INT_MAX, such as 9999999999, and that is caught on the next line.
        if (i == digits || i - digits > 10) return false;
        long long value = std::strtoll(line.substr(begin, i - begin).c_str(), nullptr, 10);
        if (value < INT_MIN || value > INT_MAX) return false;
        out.push_back(static_cast<int>(value));
    }
    // Numbers lines are read without exact, so text after their counted values is ignored; only
    // the cost line needs exact.
    if (exact) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i != line.size()) return false;
    }
    return true;
}

// Lines of only spaces and tabs count as empty, so trailing blank lines end a table instead of
// starting a row.
bool restIsEmpty(const TextLines& text, size_t from) {
    for (size_t i = from; i < text.lines.size(); ++i)
        for (char c : text.lines[i])
            if (!isBlank(c)) return false;
    return true;
}

// problems is shared by both files' readers, so readTables can count faults before and after any
// step to see whether it added one.
struct Reader {
    std::string file;
    std::vector<TableProblem>& problems;
    void fault(int line, const std::string& what) { problems.push_back({file, line, what}); }
    // "価格は0から1000000です(1000001)": the field, its range and what the file says.
    void checkRange(int line, const std::string& field, int value, ValueRange range) {
        if (range.holds(value)) return;
        fault(line, trFormat("%sは%dから%dです(%d)", field.c_str(), range.low, range.high, value));
    }
};

// Walks the rows of a table, linesPerRow lines each, up to a remainder of blank lines; readRow
// gets the index of a row's name line. A row cut short or too many rows are faults.
template <typename ReadRow>
void readRows(const TextLines& text, Reader& r, size_t linesPerRow, const std::string& cutShort, ReadRow readRow) {
    size_t rows = 0;
    // Fault lines are 1-based, hence i + 1 for the row starting at index i.
    for (size_t i = 0; i < text.lines.size() && !restIsEmpty(text, i); i += linesPerRow, ++rows) {
        // With 3 lines per row, the 4097th row starts at index 12288; it is reported and reading
        // stops.
        if (rows >= kMaxRows) {
            r.fault(static_cast<int>(i + 1), tr("行が多すぎます"));
            return;
        }
        // A row needing lines past the end is cut short; 5 lines at 2 per row leaves the row at
        // index 4 with only its name.
        if (i + linesPerRow > text.lines.size()) {
            r.fault(static_cast<int>(i + 1), cutShort);
            return;
        }
        readRow(i);
    }
}

// One number of a table row: where it goes, and the range it must keep, named in the player's words
// (no name: any whole number; a durability is -1, indestructible, or within its range).
enum class FieldCheck { None, Range, DurabilityRange };
// A pointer to member lets one list of fields both fill a row and check it.
template <class Row>
struct NumberField {
    int Row::*member;
    FieldCheck check;
    const char* name;
    ValueRange range;
};

// Entries follow the order of the nine numbers on a unit row; role takes any value.
constexpr NumberField<UnitType> kUnitFields[] = {
    {&UnitType::price, FieldCheck::Range, trLater("価格"), kPriceRange},
    {&UnitType::move, FieldCheck::Range, trLater("移動力"), kMovePointsRange},
    {&UnitType::moveType, FieldCheck::Range, trLater("移動タイプ"), kMoveTypeRange},
    {&UnitType::attack, FieldCheck::Range, trLater("攻撃力"), kStrengthRange},
    {&UnitType::defence, FieldCheck::Range, trLater("防御力"), kStrengthRange},
    {&UnitType::role, FieldCheck::None, "", {}},
    {&UnitType::maxFuel, FieldCheck::Range, trLater("最大燃料"), kSupplyRange},
    {&UnitType::maxAmmo, FieldCheck::Range, trLater("最大弾薬"), kSupplyRange},
    {&UnitType::maxHp, FieldCheck::Range, trLater("最大HP"), kHitPointsRange},
};

// The eight numbers of a terrain row in file order; image and miniImage are not read from the
// file.
constexpr NumberField<TerrainType> kTerrainFields[] = {
    {&TerrainType::defence, FieldCheck::Range, trLater("防御効果"), kCoverRange},
    {&TerrainType::durability, FieldCheck::DurabilityRange, "", kDurabilityRange},
    {&TerrainType::wreckTo, FieldCheck::None, "", {}},
    {&TerrainType::buildTo, FieldCheck::None, "", {}},
    {&TerrainType::owner, FieldCheck::Range, trLater("所有者"), kOwnerRange},
    {&TerrainType::income, FieldCheck::None, "", {}},
    {&TerrainType::flags, FieldCheck::None, "", {}},
    {&TerrainType::battleImage, FieldCheck::Range, trLater("戦闘背景の番号"), kBackdropRange},
};

// The numbers line of a row into its fields, each checked in the order the line gives them.
template <class Row, size_t N>
void takeFields(Reader& r, int line, const std::vector<int>& v, const NumberField<Row> (&fields)[N], Row& row) {
    // All values are stored first, so out-of-range ones still reach the row, and the range faults
    // are reported after.
    for (size_t k = 0; k < N; ++k) row.*fields[k].member = v[k];
    for (size_t k = 0; k < N; ++k) {
        const NumberField<Row>& field = fields[k];
        const int value = row.*field.member;
        if (field.check == FieldCheck::Range) r.checkRange(line, tr(field.name), value, field.range);
        // -1 is let through before the range is tried.
        if (field.check == FieldCheck::DurabilityRange && value != -1 && !field.range.holds(value))
            r.fault(line, trFormat("耐久度は-1(壊れない)か1から%dです(%d)", field.range.high, value));
    }
}

// A row is a name line and a numbers line, whose 1-based number is i + 2. Returns true only when
// this table added no fault.
bool readUnitTable(const TextLines& text, Reader& r, UnitTypeTable& table) {
    size_t before = r.problems.size();
    std::vector<int> v;
    readRows(text, r, 2, tr("名前の次に数値の行がありません"), [&](size_t i) {
        UnitType u;
        u.name = sys::cp932ToUtf8(text.lines[i]);
        int numbersLine = static_cast<int>(i + 2);
        if (!parseInts(text.lines[i + 1], 9, false, v))
            r.fault(numbersLine, tr("数値が9個そろっていません"));
        else
            takeFields(r, numbersLine, v, kUnitFields, u);
        table.push_back(u);
    });
    // An empty table is reported only when nothing else was already reported for this file.
    if (table.empty() && r.problems.size() == before) r.fault(0, tr("ユニットが1つもありません"));
    return r.problems.size() == before;
}

// rowLines keeps each row's numbers line so checkTerrainContent can point its faults there.
bool readTerrainTable(const TextLines& text, Reader& r, TerrainTable& table, std::vector<int>& rowLines) {
    size_t before = r.problems.size();
    std::vector<int> v;
    readRows(text, r, 3, tr("名前の次に数値の行と移動コストの行が必要です"), [&](size_t i) {
        TerrainType t;
        t.name = sys::cp932ToUtf8(text.lines[i]);
        int numbersLine = static_cast<int>(i + 2);
        int costLine = static_cast<int>(i + 3);
        if (!parseInts(text.lines[i + 1], 8, false, v))
            r.fault(numbersLine, tr("数値が8個そろっていません"));
        else
            takeFields(r, numbersLine, v, kTerrainFields, t);
        // The costs must be exactly three numbers with nothing after them; each is stored even
        // when out of range.
        if (!parseInts(text.lines[i + 2], 3, true, v)) {
            r.fault(costLine, tr("移動コストは3個の数値です"));
        } else {
            for (int k = 0; k < 3; ++k) {
                t.moveCost[k] = v[k];
                r.checkRange(costLine, tr("移動コスト(99は通行不能)"), v[k], kMoveCostRange);
            }
        }
        table.push_back(t);
        rowLines.push_back(numbersLine);
    });
    return r.problems.size() == before;
}

// The rules the game leans on: row numbers that name rows, owner groups of three, the two
// headquarters rows the victory test looks for.
void checkTerrainContent(const TerrainTable& table, const std::vector<int>& rowLines, Reader& r) {
    const int rows = static_cast<int>(table.size());
    // A group is three rows in a row owned 0, 1 and 2 (neutral, side 0, side 1), and row must
    // leave room for all three.
    auto groupStartsAt = [&](int row) {
        return row >= 0 && row < rows - 2 && table[row].owner == 0 && table[row + 1].owner == 1 &&
               table[row + 2].owner == 2;
    };
    for (int i = 0; i < rows; ++i) {
        const TerrainType& t = table[i];
        int line = rowLines[i];
        if (t.wreckTo < 0 || t.wreckTo >= rows) r.fault(line, tr("壊れた後の地形が存在しません"));
        if (t.buildTo != -1 && !groupStartsAt(t.buildTo)) r.fault(line, tr("建設先は中立・赤・青の3行の先頭です"));
        // A row with owner code k must sit k rows after a group start; row 13 with owner 1 needs a
        // group starting at row 12.
        if (t.owner >= 0 && !groupStartsAt(i - t.owner)) r.fault(line, tr("所有できる地形は中立・赤・青の3行の組です"));
        if (t.income == 1 && (t.owner == -1 || t.durability < 0)) r.fault(line, tr("収入のある地形は所有でき耐久度を持ちます"));
    }
    // Testing rows <= 8 first keeps table[7] and table[8] from being read past the end.
    if (rows <= 8 || table[7].owner != 1 || table[8].owner != 2)
        r.fault(0, tr("7行目と8行目の地形(0から数えて)は赤と青の司令部です"));
}

const char* kUnitFile = "unitdata.vmk";
const char* kTerrainFile = "landdata.vmk";

}  // namespace

// The unit file is read first; a missing terrain file still returns Missing after any unit faults
// were collected.
TableStatus readTables(const std::string& folder, UnitTypeTable& unitTypes, TerrainTable& terrainTypes,
                       std::vector<TableProblem>& problems) {
    bool damaged = false;
    std::string unitPath = folder + "/" + kUnitFile;
    TextLines unitText;
    ReadResult unitRead = readLines(unitPath, unitText);
    if (unitRead == ReadResult::Missing) return TableStatus::Missing;
    Reader unitReader{unitPath, problems};
    if (unitRead == ReadResult::TooLarge) {
        unitReader.fault(0, tr("ファイルが大きすぎます"));
        damaged = true;
    } else if (!readUnitTable(unitText, unitReader, unitTypes)) {
        damaged = true;
    }

    std::string terrainPath = folder + "/" + kTerrainFile;
    TextLines terrainText;
    ReadResult terrainRead = readLines(terrainPath, terrainText);
    if (terrainRead == ReadResult::Missing) return TableStatus::Missing;
    Reader terrainReader{terrainPath, problems};
    std::vector<int> rowLines;
    if (terrainRead == ReadResult::TooLarge) {
        terrainReader.fault(0, tr("ファイルが大きすぎます"));
        damaged = true;
    } else if (!readTerrainTable(terrainText, terrainReader, terrainTypes, rowLines)) {
        damaged = true;
    } else {
        size_t before = problems.size();
        checkTerrainContent(terrainTypes, rowLines, terrainReader);
        if (problems.size() != before) damaged = true;
    }
    return damaged ? TableStatus::Damaged : TableStatus::Ok;
}

// Returns -1 when a table is missing, or when it is damaged after showing the faults, and 0 when
// both read cleanly.
int loadTables(UnitTypeTable& unitTypes, TerrainTable& terrainTypes) {
    std::vector<TableProblem> problems;
    TableStatus status = readTables(shippedPath("gamedata"), unitTypes, terrainTypes, problems);
    if (status == TableStatus::Missing) return -1;
    if (status == TableStatus::Damaged) {
        std::ostringstream text;
        text << tr("データファイルが壊れています");
        for (size_t i = 0; i < problems.size() && i < 8; ++i) {
            text << "\n" << problems[i].file;
            if (problems[i].line > 0) text << " " << trFormat("%d行目", problems[i].line);
            text << ": " << problems[i].problem;
        }
        // The ellipsis stands for the faults beyond the eight shown.
        if (problems.size() > 8) text << "\n...";
        sys::messageBox(text.str(), tr("エラー"), sys::kBoxOk);
        return -1;
    }
    return 0;
}
