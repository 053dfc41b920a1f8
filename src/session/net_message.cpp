/*
 * Frames each message as a kind byte, then the body's length in four bytes with the most
 * significant first, then the body. takeMessage takes messages back out of a receive buffer and
 * refuses, on sight of the header, a kind the caller does not accept or a length above that kind's
 * netMessageLimit. The rest writes and checks the text bodies of hellos, commands, turn marks and
 * refusals, and draws, groups, normalizes and compares join codes.
 */
#include "session/net_message.h"
#include "platform/catalog.h"

#include <sodium.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr size_t kHelloMost = 64;
constexpr size_t kRefusedMost = 256;
// A command line of a person's move: a route of at most 99 cells (the most movement points over the
// cheapest terrain) of the largest map, with room to spare.
constexpr size_t kCommandMost = 2048;
constexpr size_t kTurnHashMost = 64;

// Control bytes below 0x20 and DEL fail; bytes from 0x80 up pass, so multibyte UTF-8 reasons are
// kept.
bool printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Nine digits at most keeps any value within int: 999999999 is below 2^31.
bool wholeNumber(const std::string& token, int& value) {
    if (token.empty() || token.size() > 9) return false;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && end == token.data() + token.size();
}

}  // namespace

// Bye and Heartbeat must come with an empty body; a number outside the enum also gets 0.
size_t netMessageLimit(uint8_t kind) {
    switch (static_cast<NetKind>(kind)) {
        case NetKind::Hello: return kHelloMost;
        case NetKind::Welcome: return kNetRecordMost;
        case NetKind::Refused: return kRefusedMost;
        case NetKind::Command: return kCommandMost;
        case NetKind::TurnHash: return kTurnHashMost;
        case NetKind::Bye: return 0;
        case NetKind::Heartbeat: return 0;
        case NetKind::ServerHello: return 128;
        case NetKind::Login: return 256;
        case NetKind::LoggedIn: return 64;
        // A start position alone: the largest map's cells and two full lists of units.
        case NetKind::Open: return 1u << 20;
        case NetKind::Opened: return 64;
        case NetKind::Join: return 64;
        case NetKind::Watch: return 64;
        case NetKind::Over: return 256;
        case NetKind::Ask: return 64;
        case NetKind::Answer: return 64u << 10;
    }
    return 0;
}

// Example: a 300-byte body puts 0x00 0x00 0x01 0x2C after the kind byte.
std::string frameMessage(NetKind kind, const std::string& body) {
    std::string bytes(kNetHeaderBytes, '\0');
    bytes[0] = static_cast<char>(kind);
    const uint32_t n = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(1 + i)] = static_cast<char>((n >> (24 - 8 * i)) & 0xff);
    return bytes + body;
}

// accepted is a bit mask with bit k set for kind k. Both refusals and Incomplete leave the buffer
// as it was; only Taken removes the message from it.
NetTake takeMessage(std::string& buffer, NetMessage& message, std::string& error, uint32_t accepted) {
    if (buffer.empty()) return NetTake::Incomplete;
    const uint8_t kind = static_cast<uint8_t>(buffer[0]);
    // Judged from the first byte alone, so a stranger sending the wrong kind is refused before the
    // rest of its header has come.
    if (kind < static_cast<uint8_t>(NetKind::Hello) || kind > static_cast<uint8_t>(kNetLastKind) ||
        (accepted & (1u << kind)) == 0) {
        error = tr("知らない種類の通信を受け取りました");
        return NetTake::Refused;
    }
    if (buffer.size() < kNetHeaderBytes) return NetTake::Incomplete;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<uint8_t>(buffer[static_cast<size_t>(1 + i)]);
    // Too long is refused as soon as the header is in, before any of the body is waited for.
    if (n > netMessageLimit(kind)) {
        error = tr("長すぎる通信を受け取りました");
        return NetTake::Refused;
    }
    if (buffer.size() < kNetHeaderBytes + n) return NetTake::Incomplete;
    message.kind = static_cast<NetKind>(kind);
    message.body = buffer.substr(kNetHeaderBytes, n);
    buffer.erase(0, kNetHeaderBytes + n);
    return NetTake::Taken;
}

// The hash goes out as exactly 16 zero-padded hex digits, the width parseHello requires.
std::string helloBody(const NetHello& hello) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hello.tablesHash));
    return "vortmark-net " + std::to_string(hello.protocol) + " " + hash + " " + hello.code + " " +
           std::to_string(hello.playerType);
}

// An empty code comes back only when libsodium cannot start; randombytes_uniform picks each letter
// without bias toward the low end of the alphabet.
std::string drawJoinCode() {
    // libsodium's generator reads the system's cryptographic source; it cannot fail once started.
    if (sodium_init() < 0) return "";
    const size_t letters = std::strlen(kJoinCodeLetters);
    std::string code;
    for (size_t i = 0; i < kJoinCodeLength; ++i)
        code += kJoinCodeLetters[randombytes_uniform(static_cast<uint32_t>(letters))];
    return code;
}

// A code of the usual length gets a dash between its halves; any other code is shown unchanged.
std::string groupedJoinCode(const std::string& code) {
    if (code.size() != kJoinCodeLength) return code;
    return code.substr(0, kJoinCodeLength / 2) + "-" + code.substr(kJoinCodeLength / 2);
}

// Undoes the grouping and case for what a person types: dashes and spaces are dropped and a to z
// become capitals.
std::string typedJoinCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        code += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return code;
}

bool validJoinCode(const std::string& code) {
    if (code.empty() || code.size() > 32) return false;
    for (char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// The lengths are compared openly; sodium_memcmp compares the contents in constant time, so the
// time taken does not show how many leading characters match.
bool sameJoinCode(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool playableOverTheWire(int playerType) { return playerType == Human || playerType == StrongComputer; }

bool parseHello(const std::string& body, NetHello& hello) {
    std::istringstream in(body);
    std::string word, protocol, hash, code, type, rest;
    // Exactly five words: a sixth one fails, and so does a first word other than vortmark-net.
    if (!(in >> word >> protocol >> hash >> code >> type) || (in >> rest) || word != "vortmark-net") return false;
    NetHello h;
    if (!wholeNumber(protocol, h.protocol) || hash.size() != 16 || !validJoinCode(code)) return false;
    // Only player types from Human to StrongComputer are accepted; hello is written only once
    // every field has passed.
    if (!wholeNumber(type, h.playerType) || h.playerType < Human || h.playerType > StrongComputer) return false;
    const auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), h.tablesHash, 16);
    if (ec != std::errc() || end != hash.data() + hash.size()) return false;
    h.code = code;
    hello = h;
    return true;
}

// A single line starting with "c " that also reads as an item and is not a turn mark;
// parseTurnHashBody asks the same of "h " lines that are marks.
bool parseCommandBody(const std::string& body, ReplayItem& item) {
    return body.rfind("c ", 0) == 0 && body.find('\n') == std::string::npos && parseItemLine(body, item) &&
           !item.isHash;
}

bool parseTurnHashBody(const std::string& body, ReplayItem& item) {
    return body.rfind("h ", 0) == 0 && body.find('\n') == std::string::npos && parseItemLine(body, item) &&
           item.isHash;
}

bool parseRefusedBody(const std::string& body, std::string& reason) {
    if (body.empty() || body.size() > kRefusedMost || !printable(body)) return false;
    reason = body;
    return true;
}
