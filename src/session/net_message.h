// What two machines playing one match say to each other, and how it is checked: everything the
// other side sends is outside input, refused whole when it is not exactly a message of ours.
//
// A message is a kind byte, its length as 4 bytes (most significant first) and that many bytes of
// text, each kind with its own most. The texts reuse the replay's lines, so a command sent over
// the network reads and is checked exactly as a command read from a replay:
//   Hello     "vortmark-net PROTOCOL TABLES CODE TYPE"   the joiner's first words (TYPE: who plays
//                                                 its side, as in a replay: a person or the
//                                                 strong computer, who walk within a person's
//                                                 allowance)
//   Welcome   a replay: the match as the host has it  the host's answer; the joiner plays it on
//   Refused   a reason, in the player's words         the handshake failed; the link closes
//   Command   a replay's command line                 one command of the side that gave it
//   TurnHash  a replay's hash line                    the position a turn left, to compare
//   Bye       nothing                                  the other side leaves on purpose
//   Heartbeat nothing                                  still here (sent while nothing else is)
//
// A match server (session/server_protocol.h) speaks the same messages once a match is under way,
// and these before it:
//   ServerHello  the server's greeting: its protocol, tables and a challenge to sign
//   Login        the player's name, public key and signature of the challenge
//   LoggedIn     the player's rating and matches played
//   Open         a match to open: its kind, then the replay header it starts from
//   Opened       the match's code
//   Join, Watch  a match's code: to play a seat of it (or come back to one), or to follow it
//   Over         the match ended on the server: the winner and why
//   Ask, Answer  a question of the lobby ("list", "ladder", "mine") and its lines
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "session/replay_file.h"

// 2: the heartbeat, hashes required after every turn, codes of letters.
constexpr int kNetProtocol = 2;

enum class NetKind : uint8_t {
    Hello = 1, Welcome = 2, Refused = 3, Command = 4, TurnHash = 5, Bye = 6, Heartbeat = 7,
    ServerHello = 8, Login = 9, LoggedIn = 10, Open = 11, Opened = 12, Join = 13, Watch = 14, Over = 15,
    Ask = 16, Answer = 17,
};
constexpr NetKind kNetLastKind = NetKind::Answer;

// Sets of kinds, one bit each: what a side accepts at each stage of the link.
constexpr uint32_t netKinds(std::initializer_list<NetKind> kinds) {
    uint32_t set = 0;
    for (NetKind k : kinds) set |= 1u << static_cast<unsigned>(k);
    return set;
}
// A connection that has not said who it is yet: only its hello.
constexpr uint32_t kNetPendingKinds = netKinds({NetKind::Hello});
// The joiner waiting for the host's answer.
constexpr uint32_t kNetAnswerKinds = netKinds({NetKind::Welcome, NetKind::Refused, NetKind::Heartbeat});
// Either side once the match is under way.
constexpr uint32_t kNetMatchKinds = netKinds({NetKind::Command, NetKind::TurnHash, NetKind::Bye, NetKind::Heartbeat});

struct NetMessage {
    NetKind kind = NetKind::Bye;
    std::string body;
};

constexpr size_t kNetHeaderBytes = 5;
// The most a message of the kind may hold; 0 for a byte that is no kind of ours.
size_t netMessageLimit(uint8_t kind);

std::string frameMessage(NetKind kind, const std::string& body);

enum class NetTake { Incomplete, Taken, Refused };
// Takes the first whole message off the front of buffer. Refused (with the reason) for a kind not
// in accepted or a length over the kind's most, which no later bytes can mend: a buffer never
// holds more than one message of an accepted kind before it is taken or refused.
NetTake takeMessage(std::string& buffer, NetMessage& message, std::string& error,
                    uint32_t accepted = netKinds({NetKind::Hello, NetKind::Welcome, NetKind::Refused, NetKind::Command,
                                                  NetKind::TurnHash, NetKind::Bye, NetKind::Heartbeat}));
// A whole replay's most (a Welcome): a 256 x 256 map's start position and some ten thousand commands.
constexpr size_t kNetRecordMost = 4u << 20;

struct NetHello {
    int protocol = 0;
    uint64_t tablesHash = 0;
    std::string code;
    int playerType = 0;  // who plays the joiner's side, as a replay's player line says
};

std::string helloBody(const NetHello& hello);
// A hello of our protocol's shape; a joiner's type outside what the wire may carry (a person or
// the strong computer) is read, for the host to refuse with its reason.
bool parseHello(const std::string& body, NetHello& hello);

// The join code the game draws: kJoinCodeLength letters of kJoinCodeLetters (no 0/O, 1/I to mix
// up), 40 bits from the system's cryptographic source, shown in two groups of four.
constexpr const char* kJoinCodeLetters = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr size_t kJoinCodeLength = 8;
std::string drawJoinCode();
// "ABCD-EFGH" for the screen.
std::string groupedJoinCode(const std::string& code);
// What a person typed, as the code it means: capitals, the groups' dash and spaces left out.
std::string typedJoinCode(const std::string& typed);
// A code a hello may carry: 1 to 32 letters and digits (the sim and tests choose their own).
bool validJoinCode(const std::string& code);
// The same code, compared without telling by its timing how much of it was right.
bool sameJoinCode(const std::string& a, const std::string& b);
// Whether a side of this type may be played from the other machine: its commands are checked with
// a person's allowance, and the original computer's moves would not pass.
bool playableOverTheWire(int playerType);

// A Command or TurnHash body as the replay item it is; false for anything else.
bool parseCommandBody(const std::string& body, ReplayItem& item);
bool parseTurnHashBody(const std::string& body, ReplayItem& item);
// A Refused body: printable text of at most the kind's most.
bool parseRefusedBody(const std::string& body, std::string& reason);
