/*
 * Builds and checks the bodies sent to and from a match server before a match. Each body writer
 * joins words with single spaces. Its parser splits them with wordsOf and takes only the exact
 * word count, keywords and number, hex and name forms. Each parser fills its output only once all
 * its checks pass. Open is the one body of more than a line: the terms come first, and everything
 * after the first line end is the replay header.
 */
#include "session/server_protocol.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

#include "data/records.h"
#include "session/net_message.h"

namespace {

// Splits at each single space, so doubled, leading or trailing spaces yield empty words and fail
// the word counts: "ab " gives "ab" and "". An empty line gives one empty word.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t space = line.find(' ', at);
        const size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool number(const std::string& word, int& value) {
    // Nine digits at most always fit an int, and negative values are refused.
    if (word.empty() || word.size() > 9) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= 0;
}

// Lower-case hex only, of exactly the given length: the form hexText writes.
bool hexWord(const std::string& word, size_t digits) {
    if (word.size() != digits) return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool wireType(const std::string& word, int& type) { return number(word, type) && playableOverTheWire(type); }

}  // namespace

std::string hexText(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

bool hexBytes(const std::string& text, unsigned char* bytes, size_t size) {
    if (!hexWord(text, 2 * size)) return false;
    // hexWord has already limited c to 0-9 and a-f, so these two cases cover every digit.
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value(text[2 * i]) * 16 + value(text[2 * i + 1]));
    return true;
}

std::string serverHelloBody(const ServerHello& hello) {
    char hash[17];
    // %016llx gives 16 lower-case digits, zero-padded, the form parseServerHello demands; the 17th
    // byte holds the terminating null.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hello.tablesHash));
    return "vortmark-server " + std::to_string(hello.protocol) + " " + hash + " " + hello.challenge;
}

bool parseServerHello(const std::string& body, ServerHello& hello) {
    const std::vector<std::string> w = wordsOf(body);
    ServerHello h;
    if (w.size() != 4 || w[0] != "vortmark-server" || !number(w[1], h.protocol) || !hexWord(w[2], 16) ||
        !hexWord(w[3], 64))
        return false;
    // The word was checked to be 16 lower-case hex digits, so it fits a uint64_t and this base-16
    // read cannot fail.
    std::from_chars(w[2].data(), w[2].data() + w[2].size(), h.tablesHash, 16);
    h.challenge = w[3];
    hello = h;
    return true;
}

bool validPlayerName(const std::string& name) {
    if (name.empty() || name.size() > 24) return false;
    // Whole UTF-8 sequences only, no spaces or control characters.
    for (size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. A stray continuation byte or a higher lead byte gives 0, which
        // refuses the name.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > name.size()) return false;
        if (length == 1 && (c <= 0x20 || c == 0x7f)) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(name[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

std::string loginBody(const LoginWords& login) { return login.name + " " + login.publicKey + " " + login.signature; }

bool parseLogin(const std::string& body, LoginWords& login) {
    const std::vector<std::string> w = wordsOf(body);
    if (w.size() != 3 || !validPlayerName(w[0]) || !hexWord(w[1], 64) || !hexWord(w[2], 128)) return false;
    login = LoginWords{w[0], w[1], w[2]};
    return true;
}

std::string loginText(const std::string& challenge, const std::string& name) {
    return "vortmark-login " + challenge + " " + name;
}

std::string openBody(const MatchTerms& terms, const std::string& header) {
    // Public, 3 days, rated, type 1 and no code gives "open public 3 rated 1 -", then a line end
    // and the header.
    return std::string("open ") + (terms.listed ? "public" : "private") + " " +
           (terms.days == 0 ? std::string("live") : std::to_string(terms.days)) + " " +
           (terms.rated ? "rated" : "unrated") + " " + std::to_string(terms.playerType) + " " +
           (terms.code.empty() ? std::string("-") : terms.code) + "\n" + header;
}

bool parseOpen(const std::string& body, MatchTerms& terms, std::string& header) {
    const size_t lineEnd = body.find('\n');
    if (lineEnd == std::string::npos) return false;
    const std::vector<std::string> w = wordsOf(body.substr(0, lineEnd));
    MatchTerms t;
    if (w.size() != 6 || w[0] != "open") return false;
    if (w[1] != "public" && w[1] != "private") return false;
    t.listed = w[1] == "public";
    if (w[2] != "live" &&
        (!number(w[2], t.days) || t.days < kShortestTimeToMove || t.days > kLongestTimeToMove))
        return false;
    if (w[3] != "rated" && w[3] != "unrated") return false;
    t.rated = w[3] == "rated";
    if (!wireType(w[4], t.playerType)) return false;
    // "-" leaves code empty so the server draws one. A chosen code must also be at least
    // kInviteCodeLength long.
    if (w[5] != "-") {
        if (!validJoinCode(w[5]) || w[5].size() < kInviteCodeLength) return false;
        t.code = w[5];
    }
    terms = t;
    // Everything after the first line end, taken as it is, line ends included.
    header = body.substr(lineEnd + 1);
    return true;
}

std::string joinBody(const JoinWords& join) { return join.code + " " + std::to_string(join.playerType); }

bool parseJoin(const std::string& body, JoinWords& join) {
    const std::vector<std::string> w = wordsOf(body);
    JoinWords j;
    if (w.size() != 2 || !validJoinCode(w[0]) || !wireType(w[1], j.playerType)) return false;
    j.code = w[0];
    join = j;
    return true;
}

bool parseCodeBody(const std::string& body, std::string& code) {
    if (!validJoinCode(body)) return false;
    code = body;
    return true;
}

std::string overBody(int winner, OverWhy why) {
    return std::to_string(winner) + (why == OverWhy::Time ? " time" : " rules");
}

bool parseOver(const std::string& body, int& winner, OverWhy& why) {
    const std::vector<std::string> w = wordsOf(body);
    // Only winner 0 or 1, and only the two reasons overBody writes.
    if (w.size() != 2 || (w[0] != "0" && w[0] != "1") || (w[1] != "rules" && w[1] != "time")) return false;
    winner = w[0] == "1" ? 1 : 0;
    why = w[1] == "time" ? OverWhy::Time : OverWhy::Rules;
    return true;
}
