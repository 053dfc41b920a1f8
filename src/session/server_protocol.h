// What a player's game and a match server say before a match is under way (net_message.h frames
// them). Every body is one line of words, checked whole: the server takes them from strangers,
// and the game from a server it has only the certificate of.
//   ServerHello  "vortmark-server PROTOCOL TABLES CHALLENGE"    CHALLENGE: 32 random bytes in hex
//   Login        "NAME PUBLICKEY SIGNATURE"                     the key and the signature of
//                                                               loginText(CHALLENGE, NAME) in hex
//   LoggedIn     "RATING GAMES"
//   Open         "open public|private live|DAYS rated|unrated TYPE CODE|-" then a line end and
//                the replay header of the match (its map, players and start position)
//   Opened       "CODE"
//   Join         "CODE TYPE"   a seat of the match, or this player's seat again
//   Watch        "CODE"
//   Over         "WINNER WHY"  WHY: rules (the match was won on the map) or time (the loser's time
//                              to move ran out)
//   Ask          "list", "ladder", "mine" or "player NAME"; Answer: one line a match or player,
//                tab-separated:
//                list    CODE MAP OPENER RATING live|DAYS rated|unrated   (public, waiting)
//                ladder  RANK NAME RATING GAMES
//                mine    CODE OPPONENT waiting|playing|over MYSIDE DAY TOMOVE SECONDSLEFT WINNER DAYS
//                        (OPPONENT - before anyone joined, SECONDSLEFT -1 without a clock,
//                        WINNER -1 before the end, DAYS 0 for a live match)
//                player  "RATING GAMES" (space-separated; nothing for a name nobody has)
#pragma once

#include <cstdint>
#include <string>

constexpr int kServerProtocol = 1;
constexpr int kServerDefaultPort = 47200;
// A correspondence match's time to move, in days.
constexpr int kShortestTimeToMove = 1;
constexpr int kLongestTimeToMove = 7;
// An invite code the server draws (net_message.h's letters) and the shortest one a player may
// choose: as hard to guess as the direct link's.
constexpr size_t kInviteCodeLength = 8;

struct ServerHello {
    int protocol = 0;
    uint64_t tablesHash = 0;
    std::string challenge;  // 64 hex digits
};
std::string serverHelloBody(const ServerHello& hello);
bool parseServerHello(const std::string& body, ServerHello& hello);

// 1 to 24 bytes of UTF-8, no spaces, tabs or control characters.
bool validPlayerName(const std::string& name);

struct LoginWords {
    std::string name;
    std::string publicKey;  // 64 hex digits
    std::string signature;  // 128 hex digits
};
std::string loginBody(const LoginWords& login);
bool parseLogin(const std::string& body, LoginWords& login);
// What a player signs to log in: the server's challenge and the name it asks for, so a signature
// serves neither another server's challenge nor another name.
std::string loginText(const std::string& challenge, const std::string& name);

struct MatchTerms {
    bool listed = false;  // public: shown in the lobby, open to anyone
    int days = 0;         // correspondence: each side's time to move; 0 a live match
    bool rated = false;
    int playerType = 0;   // who plays the opener's side (a person or the strong computer)
    std::string code;     // the code asked for; empty for one the server draws
};
std::string openBody(const MatchTerms& terms, const std::string& header);
bool parseOpen(const std::string& body, MatchTerms& terms, std::string& header);

struct JoinWords {
    std::string code;
    int playerType = 0;
};
std::string joinBody(const JoinWords& join);
bool parseJoin(const std::string& body, JoinWords& join);
// Watch and Opened: a code alone.
bool parseCodeBody(const std::string& body, std::string& code);

enum class OverWhy { Rules, Time };
std::string overBody(int winner, OverWhy why);
bool parseOver(const std::string& body, int& winner, OverWhy& why);

// Bytes as lower-case hex, and back (false for anything else than 2 * size hex digits).
std::string hexText(const unsigned char* bytes, size_t size);
bool hexBytes(const std::string& text, unsigned char* bytes, size_t size);
