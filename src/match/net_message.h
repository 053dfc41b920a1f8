// What two machines playing one match say to each other, and how it is checked: everything the
// other side sends is outside input, refused whole when it is not exactly a message of ours.
//
// A message is a kind byte, its length as 4 bytes (most significant first) and that many bytes of
// text, each kind with its own most. The texts reuse the replay's lines, so a command sent over
// the network reads and is checked exactly as a command read from a replay:
//   Hello     "vortmark-net PROTOCOL TABLES CODE TYPE"   the joiner's first words (TYPE: who plays
//                                                 its side, as in a replay)
//   Welcome   a replay: the match as the host has it  the host's answer; the joiner plays it on
//   Refused   a reason, in the player's words         the handshake failed; the link closes
//   Command   a replay's command line                 one command of the side that gave it
//   TurnHash  a replay's hash line                    the position a turn left, to compare
//   Bye       nothing                                  the other side leaves on purpose
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "match/replay_file.h"

constexpr int kNetProtocol = 1;

enum class NetKind : uint8_t { Hello = 1, Welcome = 2, Refused = 3, Command = 4, TurnHash = 5, Bye = 6 };

struct NetMessage {
    NetKind kind = NetKind::Bye;
    std::string body;
};

constexpr size_t kNetHeaderBytes = 5;
// The most a message of the kind may hold; 0 for a byte that is no kind of ours.
size_t netMessageLimit(uint8_t kind);

std::string frameMessage(NetKind kind, const std::string& body);

enum class NetTake { Incomplete, Taken, Refused };
// Takes the first whole message off the front of buffer. Refused (with the reason) for an unknown
// kind or a length over the kind's most, which no later bytes can mend.
NetTake takeMessage(std::string& buffer, NetMessage& message, std::string& error);

struct NetHello {
    int protocol = 0;
    uint64_t tablesHash = 0;
    std::string code;  // six digits
    int playerType = 0;  // who plays the joiner's side, as a replay's player line says
};

std::string helloBody(const NetHello& hello);
bool parseHello(const std::string& body, NetHello& hello);
// A join code: six digits.
bool validJoinCode(const std::string& code);

// A Command or TurnHash body as the replay item it is; false for anything else.
bool parseCommandBody(const std::string& body, ReplayItem& item);
bool parseTurnHashBody(const std::string& body, ReplayItem& item);
// A Refused body: printable text of at most the kind's most.
bool parseRefusedBody(const std::string& body, std::string& reason);
