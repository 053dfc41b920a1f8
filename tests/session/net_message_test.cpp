// The messages two machines exchange, checked as outside input: framing, limits, the handshake's
// words and the command and hash lines, each refused whole when not exactly ours.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/net_message.h"

namespace {

TEST(NetMessage, FramedMessagesComeOffTheStreamOneByOneWhateverTheCuts) {
    const std::string stream = frameMessage(NetKind::Hello, "vortmark-net 2 00000000000000ff 123456 1") +
                               frameMessage(NetKind::Command, "c 1 0 end") + frameMessage(NetKind::Bye, "");
    // Delivered a byte at a time, the three messages come out whole and in order.
    std::string buffer;
    std::vector<NetMessage> taken;
    std::string error;
    for (char c : stream) {
        buffer += c;
        NetMessage m;
        while (takeMessage(buffer, m, error) == NetTake::Taken) taken.push_back(m);
    }
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].kind, NetKind::Hello);
    EXPECT_EQ(taken[1].body, "c 1 0 end");
    EXPECT_EQ(taken[2].kind, NetKind::Bye);
    EXPECT_TRUE(buffer.empty());
}

struct Refusal {
    const char* what;
    std::string bytes;
};

TEST(NetMessage, AnUnknownKindOrAnOversizedLengthIsRefusedAtOnce) {
    const Refusal cases[] = {
        {"kind 0", std::string(1, '\0')},
        {"kind 99", std::string("\x63\0\0\0\0", 5)},
        {"a hello of 1 MB", std::string("\x01\x00\x10\x00\x00", 5)},
        {"the largest length", std::string("\x02\xff\xff\xff\xff", 5)},
        {"a bye with a body", std::string("\x06\x00\x00\x00\x01x", 6)},
    };
    for (const Refusal& c : cases) {
        std::string buffer = c.bytes;
        NetMessage m;
        std::string error;
        EXPECT_EQ(takeMessage(buffer, m, error), NetTake::Refused) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A length within the most only waits for its bytes.
    std::string buffer("\x04\x00\x00\x01\x00", 5);
    NetMessage m;
    std::string error;
    EXPECT_EQ(takeMessage(buffer, m, error), NetTake::Incomplete);
}

TEST(NetMessage, TheHelloCarriesProtocolTablesAndCodeAndNothingElse) {
    NetHello hello{kNetProtocol, 0x0123456789abcdefULL, "K7PQ2MZA", StrongComputer};
    NetHello read;
    ASSERT_TRUE(parseHello(helloBody(hello), read));
    EXPECT_EQ(read.protocol, kNetProtocol);
    EXPECT_EQ(read.tablesHash, 0x0123456789abcdefULL);
    EXPECT_EQ(read.code, "K7PQ2MZA");
    EXPECT_EQ(read.playerType, StrongComputer);
    const std::string longest(32, 'Z');
    EXPECT_TRUE(parseHello("vortmark-net 2 0123456789abcdef " + longest + " 0", read));
    for (const std::string& bad :
         {std::string(""), "vortmark-net 2 0123456789abcdef " + longest + "Z 0", std::string("vortmark-net 2 0123456789abcdef AB-CD 0"),
          std::string("vortmark-net 2 0123456789abcdef AB\x01" "CD 0"), std::string("vortmark-net x 0123456789abcdef 123456 1"),
          std::string("vortmark-net 2 0123456789abcdeg 123456 1"), std::string("vortmark-net 2 123 123456 1"),
          std::string("other 2 0123456789abcdef 123456 1"), std::string("vortmark-net 2 0123456789abcdef 123456 1 more"),
          std::string("vortmark-net 2 0123456789abcdef 123456"), std::string("vortmark-net 2 0123456789abcdef 123456 3")})
        EXPECT_FALSE(parseHello(bad, read)) << bad;
}

TEST(NetMessage, ADrawnJoinCodeIsEightLettersOfTheAlphabetAndTypedFormsMeanIt) {
    const std::string alphabet = kJoinCodeLetters;
    ASSERT_EQ(alphabet.size(), 32u);  // five bits a letter: eight of them make the forty
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        const std::string code = drawJoinCode();
        ASSERT_EQ(code.size(), kJoinCodeLength);
        EXPECT_EQ(code.find_first_not_of(alphabet), std::string::npos) << code;
        EXPECT_TRUE(validJoinCode(code));
        drawn.insert(code);
    }
    // Forty bits: two hundred draws that repeat one would be a broken source.
    EXPECT_EQ(drawn.size(), 200u);
    EXPECT_EQ(groupedJoinCode("K7PQ2MZA"), "K7PQ-2MZA");
    struct Typed {
        const char* typed;
        const char* code;
    };
    for (const Typed& t : {Typed{"K7PQ-2MZA", "K7PQ2MZA"}, Typed{"k7pq 2mza", "K7PQ2MZA"}, Typed{" k7Pq-2Mza ", "K7PQ2MZA"},
                           Typed{"424242", "424242"}})
        EXPECT_EQ(typedJoinCode(t.typed), t.code) << t.typed;
    EXPECT_TRUE(sameJoinCode("K7PQ2MZA", "K7PQ2MZA"));
    EXPECT_FALSE(sameJoinCode("K7PQ2MZA", "K7PQ2MZB"));
    EXPECT_FALSE(sameJoinCode("K7PQ2MZA", "K7PQ2MZ"));
}

TEST(NetMessage, AKindNotAcceptedAtThisStageIsRefusedBeforeItsBodyIsWaitedFor) {
    // A stranger that has not said hello announces a welcome of 4 MB: refused on its five bytes.
    std::string buffer("\x02\x00\x40\x00\x00", 5);
    NetMessage m;
    std::string error;
    EXPECT_EQ(takeMessage(buffer, m, error, kNetPendingKinds), NetTake::Refused);
    EXPECT_FALSE(error.empty());
    // The heartbeat is taken once the match is under way, and it carries nothing.
    buffer = frameMessage(NetKind::Heartbeat, "");
    ASSERT_EQ(takeMessage(buffer, m, error, kNetMatchKinds), NetTake::Taken);
    EXPECT_EQ(m.kind, NetKind::Heartbeat);
    buffer = std::string("\x07\x00\x00\x00\x01x", 6);
    EXPECT_EQ(takeMessage(buffer, m, error, kNetMatchKinds), NetTake::Refused);
    // ... and a hello is not, from a peer already in the match.
    buffer = frameMessage(NetKind::Hello, "vortmark-net 2 0123456789abcdef 424242 0");
    EXPECT_EQ(takeMessage(buffer, m, error, kNetMatchKinds), NetTake::Refused);
}

TEST(NetMessage, CommandAndHashBodiesAreExactlyOneLineOfTheirKind) {
    ReplayItem item;
    ASSERT_TRUE(parseCommandBody("c 2 1 move 3 attack 5 6 2 4,6 4,5", item));
    EXPECT_EQ(item.day, 2);
    EXPECT_EQ(item.command.side, 1);
    EXPECT_EQ(item.command.unit, 3);
    EXPECT_EQ(item.command.route.size(), 2u);
    ASSERT_TRUE(parseTurnHashBody("h 2 1 00000000deadbeef", item));
    EXPECT_EQ(item.hash, 0xdeadbeefULL);
    for (const char* bad : {"", "c 2 1 end\nc 2 1 end", "h 2 1 00000000deadbeef", "c 2 2 end", "c 0 0 end",
                            "c 1 0 move 99999 wait 0 0 1 0,0", "c 1 0 move 0 wait 0 0 3 0,0", "c 1 0 fly 0"})
        EXPECT_FALSE(parseCommandBody(bad, item)) << bad;
    EXPECT_FALSE(parseTurnHashBody("c 1 0 end", item));
    EXPECT_FALSE(parseTurnHashBody("h 1 0 123", item));
    std::string reason;
    EXPECT_TRUE(parseRefusedBody("参加コードが違います", reason));
    EXPECT_FALSE(parseRefusedBody("two\nlines", reason));
    EXPECT_FALSE(parseRefusedBody(std::string(300, 'x'), reason));
}

}  // namespace
