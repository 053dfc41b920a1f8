#include "result_line.h"

#include <cstdio>

#include "match_hash.h"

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
    const std::string winner = r.winner < 0 ? "null" : std::to_string(r.winner);
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, ",\"winner\":%s,\"rounds\":%d,\"frames\":%ld,\"units\":[%d,%d],\"funds\":[%d,%d]",
                  winner.c_str(), r.rounds, r.frames, r.units[0], r.units[1], r.funds[0], r.funds[1]);
    return "{\"map\":" + jsonString(r.name) + numbers + ",\"state\":\"" + hashText(r.hash) + "\"}";
}
