/*
 * Reads and writes the replay text format: a header of fixed lines, the start position between
 * "start" and "end", then command lines, hash lines and at most one result. Writers build each
 * line ending in LF; parseItemLine reads one command or hash line back. parseReplay walks the text
 * with LineCursor, readHeader bounding each header line, and reports the first bad line by its
 * number. readReplayFile bounds the file's size before parsing and lets a torn last line through,
 * noting it in cutLine.
 */
#include "session/replay_file.h"
#include "platform/catalog.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "data/value_ranges.h"
#include "platform/game_folders.h"

namespace {

// The index is the UnitAction value, both when writing a move's action word and when parsing it
// back.
constexpr const char* kActions[] = {"wait", "capture", "work", "attack"};

std::string hex(uint64_t value) {
    char text[17];
    // Always 16 lowercase hex digits with leading zeros, the width readHex requires back: 255 is
    // written as 00000000000000ff.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The whole token must be the number: "12x" fails because ptr stops short of the end, and "+5"
// fails because from_chars takes no plus sign.
bool readInt(std::istringstream& in, int& value) {
    std::string token;
    if (!(in >> token)) return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool readHex(const std::string& token, uint64_t& value) {
    // Exactly 16 digits, the width hex writes; from_chars in base 16 reads upper or lower case and
    // no "0x" prefix.
    if (token.size() != 16) return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value, 16);
    return ec == std::errc() && ptr == end;
}

// "x,y" with each part from -1 up to below kMaxMapSide: "3,-1" reads, while "3," and "3,4,5" do
// not, since each part must be a number reaching its end.
bool readCell(const std::string& token, Cell& cell) {
    const size_t comma = token.find(',');
    if (comma == std::string::npos) return false;
    const char* a = token.data();
    const char* mid = a + comma;
    const char* end = a + token.size();
    auto [p1, e1] = std::from_chars(a, mid, cell[0]);
    auto [p2, e2] = std::from_chars(mid + 1, end, cell[1]);
    return e1 == std::errc() && p1 == mid && e2 == std::errc() && p2 == end && cell[0] >= -1 && cell[0] < kMaxMapSide &&
           cell[1] >= -1 && cell[1] < kMaxMapSide;
}

// A name as typed: any text but line breaks and other control characters.
bool plainText(const std::string& text) {
    // Only control bytes fail; bytes from 0x80 up pass, so UTF-8 names are kept.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool parseCommandLine(std::istringstream& in, ReplayItem& item) {
    Command& c = item.command;
    std::string kind;
    // The day must lie in kDayRange and the side be 0 or 1; the command's side is then copied from
    // the line's, so the two always agree.
    if (!readInt(in, item.day) || !kDayRange.holds(item.day) || !readInt(in, item.side) || item.side < 0 ||
        item.side > 1 || !(in >> kind))
        return false;
    c.side = item.side;
    if (kind == "end") {
        c.kind = CommandKind::EndTurn;
    } else if (kind == "buy") {
        c.kind = CommandKind::Buy;
        if (!readInt(in, c.unitType) || !readInt(in, c.factory[0]) || !readInt(in, c.factory[1])) return false;
    } else if (kind == "move") {
        c.kind = CommandKind::Move;
        std::string action;
        int cells = 0;
        if (!readInt(in, c.unit) || c.unit < 0 || c.unit >= kUnitLimit || !(in >> action)) return false;
        int known = -1;
        for (int a = 0; a < 4; ++a)
            if (action == kActions[a]) known = a;
        if (known < 0) return false;
        c.action = static_cast<UnitAction>(known);
        // cells counts the route's cells that follow, at least 1 and at most a full map's worth,
        // which bounds the resize before any cell is read.
        if (!readInt(in, c.target[0]) || !readInt(in, c.target[1]) || !readInt(in, cells) || cells < 1 ||
            cells > kMaxMapSide * kMaxMapSide)
            return false;
        c.route.resize(static_cast<size_t>(cells));
        for (Cell& cell : c.route) {
            std::string token;
            if (!(in >> token) || !readCell(token, cell)) return false;
        }
    } else {
        return false;
    }
    // A token left after a complete command fails the line.
    std::string rest;
    return !(in >> rest);
}

}  // namespace

std::string replayFolder() { return gameFolders().replays; }

std::string replayHeader(const Replay& r) {
    // Lines are written in the order readHeader takes them: version, date, map, tables, both
    // players, start.
    std::string text = "vortmark-replay " + std::to_string(kReplayVersion) + "\n";
    text += "date " + r.date + "\n";
    text += "map " + r.mapName + "\n";
    text += "tables " + hex(r.tablesHash) + "\n";
    for (int side = 0; side < 2; ++side)
        text += "player " + std::to_string(side) + " " + std::to_string(r.seats[static_cast<size_t>(side)].type) + " " +
                r.seats[static_cast<size_t>(side)].name + "\n";
    text += "start\n";
    // The save's own CR LF line ends stay inside; every other line ends LF.
    text += r.start;
    // A start without its final line end gets one, so "end" stands on its own line.
    if (!r.start.empty() && r.start.back() != '\n') text += "\n";
    text += "end\n";
    return text;
}

std::string commandLine(int day, const Command& c) {
    // Day 3, side 1 buying type 2 at 4,5 gives "c 3 1 buy 2 4 5".
    std::string line = "c " + std::to_string(day) + " " + std::to_string(c.side) + " ";
    switch (c.kind) {
        case CommandKind::EndTurn:
            return line + "end\n";
        case CommandKind::Buy:
            return line + "buy " + std::to_string(c.unitType) + " " + std::to_string(c.factory[0]) + " " +
                   std::to_string(c.factory[1]) + "\n";
        case CommandKind::Move:
            line += "move " + std::to_string(c.unit) + " " + kActions[static_cast<int>(c.action)] + " " +
                    std::to_string(c.target[0]) + " " + std::to_string(c.target[1]) + " " +
                    std::to_string(c.route.size());
            // Each route cell is written as "x,y" with no space, the form readCell reads.
            for (const Cell& cell : c.route) line += " " + std::to_string(cell[0]) + "," + std::to_string(cell[1]);
            return line + "\n";
    }
    return line + "\n";
}

// Day 3, side 1 gives "h 3 1 " and the hash's 16 hex digits.
std::string hashLine(int day, int side, uint64_t hash) {
    return "h " + std::to_string(day) + " " + std::to_string(side) + " " + hex(hash) + "\n";
}

std::string resultLine(int winner) { return "result " + std::to_string(winner) + "\n"; }

bool parseItemLine(const std::string& line, ReplayItem& item) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    // The item is reset so no field from its earlier use survives a failed or hash parse.
    item = ReplayItem{};
    if (kind == "c") return parseCommandLine(in, item);
    if (kind != "h") return false;
    std::string hash, rest;
    item.isHash = true;
    // A hash line is exactly a day, a side 0 or 1 and 16 hex digits, with nothing after.
    return readInt(in, item.day) && kDayRange.holds(item.day) && readInt(in, item.side) && item.side >= 0 &&
           item.side <= 1 && (in >> hash) && readHex(hash, item.hash) && !(in >> rest);
}

namespace {

// The whole lines of a text one by one, without their line ends (LF, or the save's CR LF). A last
// line without its line end is no whole line: it was torn.
struct LineCursor {
    std::string_view text;
    size_t at = 0;
    int number = 0;  // of the line last taken

    // A line is taken only when its LF is there, and a CR before the LF is cut too, so "a\r\n"
    // yields "a".
    bool next(std::string_view& line) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return false;
        line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    // Bytes left after the last LF: a line was begun but never ended.
    bool torn() const { return at < text.size(); }
};

bool startsWith(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

bool damaged(int line, const std::string& why, std::string& error) {
    error = trFormat("リプレイファイルが壊れています（%d行目: %s）", line, why.c_str());
    return false;
}

// A line that is not there: torn by a crash, or never written.
bool missing(const LineCursor& lines, const std::string& why, std::string& error) {
    // A torn line is reported under its own number, one past the last whole line.
    if (lines.torn()) return damaged(lines.number + 1, tr("行の途中で切れています"), error);
    return damaged(lines.number, why, error);
}

bool readHeader(LineCursor& lines, Replay& r, std::string& error) {
    std::string_view line;
    // Each header line is bounded, so a list reading a file's first bytes sees the same header as
    // the whole file's reader.
    auto take = [&](const std::string& why) {
        // A whole line over kLongestHeaderLine fails too, not only a torn one.
        if (lines.next(line)) {
            if (line.size() <= kLongestHeaderLine) return true;
            return damaged(lines.number, tr("行が長すぎます"), error);
        }
        if (lines.torn() && lines.text.size() - lines.at > kLongestHeaderLine)
            return damaged(lines.number + 1, tr("行が長すぎます"), error);
        return missing(lines, why, error);
    };
    // The start of the text is checked before any line is taken, so text of another kind is
    // reported as not a replay rather than as damaged.
    if (!startsWith(lines.text, "vortmark-replay ")) {
        error = tr("リプレイファイルではありません");
        return false;
    }
    if (!take(tr("リプレイファイルではありません"))) return false;
    if (line != "vortmark-replay " + std::to_string(kReplayVersion)) {
        // substr(16) is what follows "vortmark-replay ", the version the file names; the check
        // above guarantees the line starts with those 16 characters.
        error = trFormat("このリプレイファイルの版には対応していません（%s）", std::string(line.substr(16)).c_str());
        return false;
    }
    if (!take(tr("日付がありません"))) return false;
    if (!startsWith(line, "date ")) return damaged(lines.number, tr("日付がありません"), error);
    r.date = line.substr(5);
    if (!take(tr("マップ名がありません"))) return false;
    if (!startsWith(line, "map ")) return damaged(lines.number, tr("マップ名がありません"), error);
    r.mapName = line.substr(4);
    if (!take(tr("ルール表の印がありません"))) return false;
    if (!startsWith(line, "tables ") || !readHex(std::string(line.substr(7)), r.tablesHash))
        return damaged(lines.number, tr("ルール表の印がありません"), error);
    for (int side = 0; side < 2; ++side) {
        const std::string head = "player " + std::to_string(side) + " ";
        if (!take(tr("プレイヤーがありません"))) return false;
        if (!startsWith(line, head)) return damaged(lines.number, tr("プレイヤーがありません"), error);
        std::istringstream in(std::string(line.substr(head.size())));
        ReplaySeat& seat = r.seats[static_cast<size_t>(side)];
        // The type must lie from Human to StrongComputer.
        if (!readInt(in, seat.type) || seat.type < Human || seat.type > StrongComputer)
            return damaged(lines.number, tr("プレイヤーの種類が違います"), error);
        std::string name;
        std::getline(in, name);
        // getline keeps the space between type and name; only that one space is dropped, so
        // "player 0 1" with nothing after gives an empty name.
        if (!name.empty() && name.front() == ' ') name.erase(0, 1);
        if (!plainText(name) || name.size() > 64) return damaged(lines.number, tr("プレイヤー名が正しくありません"), error);
        seat.name = name;
    }
    if (!take(tr("開始局面がありません"))) return false;
    if (line != "start") return damaged(lines.number, tr("開始局面がありません"), error);
    return true;
}

}  // namespace

// Returns the offset just past the "start" line, or 0 when the header fails; replay is changed
// only on success.
size_t parseReplayHeader(std::string_view text, Replay& replay, std::string& error) {
    LineCursor lines{text};
    Replay r;
    if (!readHeader(lines, r, error)) return 0;
    replay = std::move(r);
    return lines.at;
}

bool parseReplay(const std::string& text, Replay& replay, std::string& error, ReplayCut cut) {
    Replay r;
    LineCursor lines{text};
    if (!readHeader(lines, r, error)) return false;
    std::string_view line;
    for (;;) {
        if (!lines.next(line)) return missing(lines, tr("開始局面が終わっていません"), error);
        if (line == "end") break;
        // Start lines are rejoined with CR LF whatever their ending in the file, so start always
        // holds the save's CR LF form.
        r.start.append(line).append("\r\n");
    }
    bool ended = false;
    while (lines.next(line)) {
        // The result is the last line the game writes: nothing may follow it, not even a blank.
        if (ended) return damaged(lines.number, tr("勝敗の後に行があります"), error);
        // Blank lines among the items are skipped.
        if (line.empty()) continue;
        if (startsWith(line, "result ")) {
            std::istringstream in{std::string(line.substr(7))};
            if (!readInt(in, r.winner) || r.winner < 0 || r.winner > 1) return damaged(lines.number, tr("勝敗が正しくありません"), error);
            ended = true;
            continue;
        }
        ReplayItem item;
        if (startsWith(line, "c ")) {
            if (!parseItemLine(std::string(line), item)) return damaged(lines.number, tr("命令が正しくありません"), error);
        } else if (startsWith(line, "h ")) {
            if (!parseItemLine(std::string(line), item)) return damaged(lines.number, tr("局面の印が正しくありません"), error);
        } else {
            return damaged(lines.number, tr("知らない行です"), error);
        }
        r.items.push_back(std::move(item));
    }
    if (lines.torn()) {
        if (ended) return damaged(lines.number + 1, tr("勝敗の後に行があります"), error);
        if (cut == ReplayCut::Refused) return damaged(lines.number + 1, tr("行の途中で切れています"), error);
        // cutLine is the number of the torn line; the items before it are kept.
        r.cutLine = lines.number + 1;
    }
    replay = std::move(r);
    return true;
}

bool readReplayFile(const std::string& path, Replay& replay, std::string& error) {
    // A file that says it is too large is refused before a byte of it is read.
    std::error_code ec;
    // When the size cannot be known, reading goes on and is bounded by the read loop below.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kLargestReplay) {
        error = tr("リプレイファイルが大きすぎます");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = tr("リプレイファイルが開けません");
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kLargestReplay) text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = tr("リプレイファイルが読めません");
        return false;
    }
    if (text.size() > kLargestReplay) {
        error = tr("リプレイファイルが大きすぎます");
        return false;
    }
    // LeftOut lets a torn last line through, recorded in cutLine rather than refused.
    return parseReplay(text, replay, error, ReplayCut::LeftOut);
}
