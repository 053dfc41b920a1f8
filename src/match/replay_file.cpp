/*
 * Writes and reads the line-based replay text. The writers each return whole LF-ended lines.
 * parseReplay takes the header lines in a fixed order, then item lines through parseItemLine,
 * building a local Replay that reaches the caller only when every line was accepted.
 * readReplayFile reads the file's bytes up to a size cap and hands them to parseReplay. The token
 * readers use from_chars and require the whole token to be consumed.
 */
#include "match/replay_file.h"
#include "platform/catalog.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "data/value_ranges.h"

namespace {

// Far more than the longest match writes; a larger file is not read into memory.
constexpr size_t kLargestReplay = 64u << 20;
// The index in this table is the UnitAction value: commandLine indexes it by
// static_cast<int>(action) and parseCommandLine casts the found index back, so reordering it
// changes what every file means.
constexpr const char* kActions[] = {"wait", "capture", "work", "attack"};

// Always 16 lowercase hex digits, zero-padded: 255 gives 00000000000000ff. readHex accepts exactly
// 16 characters, so the two agree.
std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes one whitespace-separated token, and from_chars must use all of it, so "12x" or a value
// beyond int range fails instead of being cut short.
bool readInt(std::istringstream& in, int& value) {
    std::string token;
    if (!(in >> token)) return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool readHex(const std::string& token, uint64_t& value) {
    if (token.size() != 16) return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value, 16);
    return ec == std::errc() && ptr == end;
}

// Splits at the first comma, and both halves must be whole ints from -1 to kMaxMapSide-1. "3,-1"
// passes; "3," fails on the empty half, and "3,4,5" fails because "4,5" is not fully consumed.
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
    // Bytes from 0x80 upward pass, so UTF-8 names are kept.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Reads what follows the "c" tag: day, side, the kind's word, then that kind's fields.
bool parseCommandLine(std::istringstream& in, ReplayItem& item) {
    Command& c = item.command;
    std::string kind;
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
        // The unit index is bounded by kUnitLimit.
        if (!readInt(in, c.unit) || c.unit < 0 || c.unit >= kUnitLimit || !(in >> action)) return false;
        int known = -1;
        for (int a = 0; a < 4; ++a)
            if (action == kActions[a]) known = a;
        if (known < 0) return false;
        c.action = static_cast<UnitAction>(known);
        // The route length is capped at the cell count of the largest map before the resize, so a
        // huge N cannot make a huge allocation.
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
    // Any token left after the kind's fields makes the line invalid.
    std::string rest;
    return !(in >> rest);
}

}  // namespace

// The line order here is the order parseReplay demands, one line at a time.
std::string replayHeader(const Replay& r) {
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
    // A final LF is added only when the start text lacks one, so "end" always begins its own line.
    if (!r.start.empty() && r.start.back() != '\n') text += "\n";
    text += "end\n";
    return text;
}

std::string commandLine(int day, const Command& c) {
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
            for (const Cell& cell : c.route) line += " " + std::to_string(cell[0]) + "," + std::to_string(cell[1]);
            return line + "\n";
    }
    // Reached only for a kind outside the three cases; the line then carries just day and side.
    return line + "\n";
}

std::string hashLine(int day, int side, uint64_t hash) {
    return "h " + std::to_string(day) + " " + std::to_string(side) + " " + hex(hash) + "\n";
}

std::string resultLine(int winner) { return "result " + std::to_string(winner) + "\n"; }

bool parseItemLine(const std::string& line, ReplayItem& item) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    // Cleared first, so a hash line keeps the command at its defaults and no field from an earlier
    // call is left behind.
    item = ReplayItem{};
    if (kind == "c") return parseCommandLine(in, item);
    if (kind != "h") return false;
    std::string hash, rest;
    item.isHash = true;
    return readInt(in, item.day) && kDayRange.holds(item.day) && readInt(in, item.side) && item.side >= 0 &&
           item.side <= 1 && (in >> hash) && readHex(hash, item.hash) && !(in >> rest);
}

bool parseReplay(const std::string& text, Replay& replay, std::string& error) {
    Replay r;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // number is the count of lines read so far, so the message names the line that failed.
    auto fail = [&](const std::string& why) {
        error = trFormat("リプレイファイルが壊れています（%d行目: %s）", number, why.c_str());
        return false;
    };
    auto next = [&]() {
        if (!std::getline(lines, line)) return false;
        ++number;
        // A trailing CR is dropped, so files with CR LF line ends parse as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    if (!next() || line.rfind("vortmark-replay ", 0) != 0) {
        error = tr("リプレイファイルではありません");
        return false;
    }
    // 16 is the length of the tag with its space, so the message shows only the version text
    // found.
    if (line != "vortmark-replay " + std::to_string(kReplayVersion)) {
        error = trFormat("このリプレイファイルの版には対応していません（%s）", line.substr(16).c_str());
        return false;
    }
    if (!next() || line.rfind("date ", 0) != 0) return fail(tr("日付がありません"));
    r.date = line.substr(5);
    if (!next() || line.rfind("map ", 0) != 0) return fail(tr("マップ名がありません"));
    r.mapName = line.substr(4);
    if (!next() || line.rfind("tables ", 0) != 0 || !readHex(line.substr(7), r.tablesHash)) return fail(tr("ルール表の印がありません"));
    for (int side = 0; side < 2; ++side) {
        const std::string head = "player " + std::to_string(side) + " ";
        if (!next() || line.rfind(head, 0) != 0) return fail(tr("プレイヤーがありません"));
        std::istringstream in(line.substr(head.size()));
        ReplaySeat& seat = r.seats[static_cast<size_t>(side)];
        // The type must lie between Human and StrongComputer.
        if (!readInt(in, seat.type) || seat.type < Human || seat.type > StrongComputer) return fail(tr("プレイヤーの種類が違います"));
        std::string name;
        // getline keeps the separating space; exactly one is removed, so an empty name is allowed
        // and further leading spaces stay part of the name.
        std::getline(in, name);
        if (!name.empty() && name.front() == ' ') name.erase(0, 1);
        if (!plainText(name) || name.size() > 64) return fail(tr("プレイヤー名が正しくありません"));
        seat.name = name;
    }
    if (!next() || line != "start") return fail(tr("開始局面がありません"));
    for (;;) {
        if (!next()) return fail(tr("開始局面が終わっていません"));
        if (line == "end") break;
        // Each start line gets CR LF back, matching the save's own line ends as replayHeader wrote
        // them.
        r.start += line + "\r\n";
    }
    bool ended = false;
    while (next()) {
        // Blank lines are skipped anywhere, so only blank lines may follow the result.
        if (line.empty()) continue;
        if (ended) return fail(tr("勝敗の後に行があります"));
        if (line.rfind("result ", 0) == 0) {
            std::istringstream in(line.substr(7));
            if (!readInt(in, r.winner) || r.winner < 0 || r.winner > 1) return fail(tr("勝敗が正しくありません"));
            ended = true;
            continue;
        }
        ReplayItem item;
        // The tag chooses which message a bad line gets.
        if (line.rfind("c ", 0) == 0) {
            if (!parseItemLine(line, item)) return fail(tr("命令が正しくありません"));
        } else if (line.rfind("h ", 0) == 0) {
            if (!parseItemLine(line, item)) return fail(tr("局面の印が正しくありません"));
        } else {
            return fail(tr("知らない行です"));
        }
        r.items.push_back(std::move(item));
    }
    // The caller's replay changes only here, after every line was accepted.
    replay = std::move(r);
    return true;
}

bool readReplayFile(const std::string& path, Replay& replay, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = tr("リプレイファイルが開けません");
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kLargestReplay) text.append(buffer, got);
    // A read error is checked before the size, so it gets its own message.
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
    return parseReplay(text, replay, error);
}
