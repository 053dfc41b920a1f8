/*
 * Reads the lobby's tab-separated answers into rows. readLines splits an answer at line ends and
 * fieldsOf splits each line at tabs. A per-kind lambda checks every field before it fills a fresh
 * row. A line that fails is dropped, the rest are kept, and the result turns false. The number,
 * code, name and days checks are shared, so every list keeps the same limits.
 */
#include "session/server_lobby.h"

#include <charconv>

#include "session/server_protocol.h"

namespace {

// Every tab starts a new field, so empty fields are kept: "a\t\tb" gives "a", "" and "b". An empty
// line gives one empty field, which fails every parser's field count.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        const size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return fields;
        at = tab + 1;
    }
}

template <typename Number>
bool number(const std::string& word, Number& value, Number least = 0) {
    // The whole word must be read by from_chars with nothing left over, and be at least least: 0
    // by default, 1 for a rank or a day, -1 where -1 means none.
    if (word.empty() || word.size() > 12) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= least;
}

bool codeWord(const std::string& word) {
    // 8 to 32 characters, upper-case letters and digits only.
    if (word.size() < kInviteCodeLength || word.size() > 32) return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Each line of answer read by readLine; false when one did not read (the rest are still taken).
template <typename Row, typename Read>
bool readLines(const std::string& answer, std::vector<Row>& rows, Read readLine) {
    rows.clear();
    bool clean = true;
    size_t at = 0;
    while (at < answer.size()) {
        const size_t end = answer.find('\n', at);
        // Rows read before the torn line stay in rows, but nothing after it is looked at.
        if (end == std::string::npos) return false;  // a torn last line
        // A fresh row for each line, so a field a parser leaves unset keeps its default rather
        // than the last line's value.
        Row row;
        if (readLine(fieldsOf(answer.substr(at, end - at)), row)) rows.push_back(row);
        else clean = false;
        at = end + 1;
    }
    return clean;
}

// A name is shown on screen: only one the server would take at login.
bool nameWord(const std::string& word) { return validPlayerName(word); }

bool daysWord(const std::string& word, int& days) {
    // "live" is stored as 0 days. Any other word must be a count from kShortestTimeToMove to
    // kLongestTimeToMove.
    if (word == "live") {
        days = 0;
        return true;
    }
    return number(word, days) && days >= kShortestTimeToMove && days <= kLongestTimeToMove;
}

}  // namespace

bool myMove(const MyMatch& match) { return match.state == MyMatchState::Playing && match.toMove == match.mySide; }

int matchesWaitingForMyMove(const std::vector<MyMatch>& matches) {
    int count = 0;
    for (const MyMatch& m : matches)
        if (myMove(m)) ++count;
    return count;
}

bool parseLobbyList(const std::string& answer, std::vector<LobbyMatch>& matches) {
    return readLines(answer, matches, [](const std::vector<std::string>& f, LobbyMatch& m) {
        if (f.size() != 6 || !codeWord(f[0]) || f[1].empty() || f[1].size() > 64 || !nameWord(f[2])) return false;
        if (!number(f[3], m.rating) || !daysWord(f[4], m.days) || (f[5] != "rated" && f[5] != "unrated")) return false;
        m.code = f[0];
        m.map = f[1];
        m.opener = f[2];
        m.rated = f[5] == "rated";
        return true;
    });
}

bool parseLadder(const std::string& answer, std::vector<LadderRow>& rows) {
    return readLines(answer, rows, [](const std::vector<std::string>& f, LadderRow& r) {
        if (f.size() != 4 || !number(f[0], r.rank, 1) || !nameWord(f[1])) return false;
        r.name = f[1];
        return number(f[2], r.rating) && number(f[3], r.games);
    });
}

bool parseMyMatches(const std::string& answer, std::vector<MyMatch>& matches) {
    return readLines(answer, matches, [](const std::vector<std::string>& f, MyMatch& m) {
        if (f.size() != 9 || !codeWord(f[0]) || (f[1] != "-" && !nameWord(f[1]))) return false;
        if (f[2] == "waiting") m.state = MyMatchState::Waiting;
        else if (f[2] == "playing") m.state = MyMatchState::Playing;
        else if (f[2] == "over") m.state = MyMatchState::Over;
        else return false;
        m.code = f[0];
        m.opponent = f[1] == "-" ? "" : f[1];
        // Sides are 0 or 1, the day 1 or more, secondsLeft -1 or more, and the winner -1, 0 or 1.
        // DAYS "0" marks a live match and leaves days at its default 0, since daysWord refuses 0.
        return number(f[3], m.mySide) && m.mySide <= 1 && number(f[4], m.day, 1) && number(f[5], m.toMove) &&
               m.toMove <= 1 && number(f[6], m.secondsLeft, -1L) && number(f[7], m.winner, -1) && m.winner <= 1 &&
               (f[8] == "0" || daysWord(f[8], m.days));
    });
}

bool parsePlayerStanding(const std::string& answer, int& rating, int& games) {
    const size_t space = answer.find(' ');
    // The empty answer for an unknown name has no space and gives false, as does an answer without
    // its final line end.
    if (space == std::string::npos || answer.empty() || answer.back() != '\n') return false;
    // Games are the text between the space and the line end: for "1500 12\n" (size 8, space at 4)
    // the length is 8 - 4 - 2 = 2, giving "12".
    return number(answer.substr(0, space), rating) && number(answer.substr(space + 1, answer.size() - space - 2), games);
}
