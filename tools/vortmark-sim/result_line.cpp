/*
 * Builds the JSON lines vortmark-sim prints: resultLine writes one match, summaryLine totals a
 * list of them; jsonString quotes every text field, and the numbers are placed with snprintf.
 */
#include "result_line.h"

#include <cstdio>
#include <map>

#include "rules/state_hash.h"
#include "sim_options.h"

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string resultLine(const MatchResult& r) {
    // A negative winner prints as JSON null rather than a number.
    const std::string winner = r.winner < 0 ? "null" : std::to_string(r.winner);
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, ",\"winner\":%s,\"rounds\":%d,\"frames\":%ld,\"units\":[%d,%d],\"funds\":[%d,%d]",
                  winner.c_str(), r.rounds, r.frames, r.units[0], r.units[1], r.funds[0], r.funds[1]);
    const std::string players =
        ",\"players\":[" + jsonString(playerName(r.players[0])) + "," + jsonString(playerName(r.players[1])) + "]";
    return "{\"map\":" + jsonString(r.name) + players + numbers + ",\"state\":\"" + hashText(r.hash) + "\"}";
}

std::string summaryLine(const std::vector<MatchResult>& results) {
    // Players in the order computer, strong computer, rush, each named only when it played.
    std::map<int, int> wins;
    int seats[2] = {0, 0};
    int unfinished = 0;
    for (const MatchResult& r : results) {
        // Every player type that sat in any match gets an entry, even with no wins; std::map
        // orders them by type.
        for (int type : r.players) wins.emplace(type, 0);
        if (r.winner < 0) {
            ++unfinished;
            continue;
        }
        // Winner is 0 or 1 here, indexing both the seat count and the player type that held that
        // seat.
        ++seats[r.winner];
        ++wins[r.players[static_cast<size_t>(r.winner)]];
    }
    std::string perPlayer;
    for (const auto& [type, count] : wins) {
        if (!perPlayer.empty()) perPlayer += ',';
        perPlayer += jsonString(playerName(type));
        perPlayer += ':';
        perPlayer += std::to_string(count);
    }
    char tail[160];
    // The leading brace closes the wins object opened in the return below.
    std::snprintf(tail, sizeof tail, "},\"seats\":[%d,%d],\"unfinished\":%d}}", seats[0], seats[1], unfinished);
    return "{\"summary\":{\"matches\":" + std::to_string(results.size()) + ",\"wins\":{" + perPlayer + tail;
}
