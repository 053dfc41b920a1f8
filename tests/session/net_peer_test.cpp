// What a connected peer may say, in what order and how much: a table of streams as the other
// machine (Blue, side 1) would send them on the first day, each taken as the host takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/net_message.h"
#include "session/net_peer.h"

namespace {

// Each helper returns framed bytes, and the cases join them into one inbox stream, as several
// messages would arrive in a single read.
std::string command(const std::string& line) { return frameMessage(NetKind::Command, line); }
// Builds a TurnHash frame for the turn of the given day and side. The hash text is the same in
// every case, so the cases test only which turn a mark names and where it falls in the stream.
std::string mark(int day, int side) {
    return frameMessage(NetKind::TurnHash, "h " + std::to_string(day) + " " + std::to_string(side) + " 00000000000000aa");
}
// Repeats one framed message. With 200 buys it goes past the per-turn command bound
// kNetTurnCommandsMost.
std::string many(const std::string& message, int times) {
    std::string stream;
    for (int i = 0; i < times; ++i) stream += message;
    return stream;
}

struct PeerCase {
    const char* what;
    std::string stream;
    size_t turnsEnded;  // on this machine
    NetIntake expected;
    // These counts are checked even on Fault, so they show how far the stream was taken before it
    // was refused.
    size_t commandsKept;
    size_t marksKept;
};

class TakePeerMessages : public testing::TestWithParam<PeerCase> {};

TEST_P(TakePeerMessages, KeepsTheMatchOrderAndATurnsWorth) {
    const PeerCase& c = GetParam();
    NetPeerOrder order;
    // Blue is the peer and day 1, side 0 is the first turn. So apart from heartbeats, the first
    // thing Blue may send is the mark of Red's turn.
    order.remoteSide = 1;
    order.firstTurn = turnNumber(1, 0);
    std::vector<ReplayItem> commands;
    std::string inbox = c.stream;
    int taken = 0;
    std::string error;
    const NetIntake intake = takePeerMessages(order, inbox, commands, 0, c.turnsEnded, taken, error);
    EXPECT_EQ(intake, c.expected) << error;
    // Only a Fault may fill error; an Open or Bye intake must leave it empty.
    EXPECT_EQ(intake == NetIntake::Fault, !error.empty()) << error;
    EXPECT_EQ(commands.size(), c.commandsKept);
    EXPECT_EQ(order.hashes.size(), c.marksKept);
}

const std::string kBuy = command("c 1 1 buy 0 9 8");
const std::string kBlueTurn = mark(1, 0) + kBuy + command("c 1 1 end") + mark(1, 1);

// In the goodbye case, heartbeats are passed over wherever they fall and the Bye ends the intake,
// so the buy after it is never kept: 0 commands, 1 mark. In the flood case, exactly
// kNetTurnCommandsMost buys are kept before the fault.
INSTANTIATE_TEST_SUITE_P(
    Streams, TakePeerMessages,
    testing::Values(
        PeerCase{"a turn in order, Red's mark first", kBlueTurn, 1, NetIntake::Open, 2, 2},
        PeerCase{"heartbeats anywhere, then goodbye",
                 frameMessage(NetKind::Heartbeat, "") + mark(1, 0) + frameMessage(NetKind::Heartbeat, "") +
                     frameMessage(NetKind::Bye, "") + kBuy,
                 1, NetIntake::Bye, 0, 1},
        PeerCase{"a turn ended without its mark", mark(1, 0) + command("c 1 1 end") + command("c 2 1 end"), 1,
                 NetIntake::Fault, 1, 1},
        PeerCase{"a mark for another turn than the one ended",
                 mark(1, 0) + command("c 1 1 end") + mark(2, 1), 1, NetIntake::Fault, 1, 1},
        PeerCase{"a mark that skips a turn", mark(1, 1), 1, NetIntake::Fault, 0, 0},
        PeerCase{"a command before the mark of Red's turn", kBuy, 1, NetIntake::Fault, 0, 0},
        PeerCase{"a command of a later day", mark(1, 0) + command("c 2 1 end"), 1, NetIntake::Fault, 0, 1},
        PeerCase{"a command for Red's side", mark(1, 0) + command("c 1 0 end"), 1, NetIntake::Fault, 0, 1},
        PeerCase{"more than a turn's worth of commands", mark(1, 0) + many(kBuy, 200), 1, NetIntake::Fault,
                 kNetTurnCommandsMost, 1},
        PeerCase{"marks of turns this machine is far from", mark(1, 0) + mark(1, 1) + mark(2, 0) + mark(2, 1), 0,
                 NetIntake::Fault, 0, kNetTurnsAheadMost},
        PeerCase{"a hello in the middle of the match", mark(1, 0) + frameMessage(NetKind::Hello, "x"), 1,
                 NetIntake::Fault, 0, 1},
        PeerCase{"a welcome in the middle of the match, announced at its most",
                 mark(1, 0) + std::string("\x02\x00\x40\x00\x00", 5), 1, NetIntake::Fault, 0, 1},
        PeerCase{"a command line that is no command", mark(1, 0) + command("c 1 1 fly"), 1, NetIntake::Fault, 0, 1}),
    [](const testing::TestParamInfo<PeerCase>& info) {
        // Parameter names may hold only letters, digits and underscores, so every other character
        // of the description is dropped.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(TakeWelcomeHashes, TheMarksOfARecordComeOneATurnInOrder) {
    NetPeerOrder order;
    order.firstTurn = turnNumber(3, 1);
    // Of these three items only two become marks, and both are counted as coming from the welcome.
    ReplayItem endOfBlue{false, 3, 1, Command{}, 0};
    ReplayItem blue{true, 3, 1, Command{}, 7};
    ReplayItem red{true, 4, 0, Command{}, 8};
    std::string error;
    ASSERT_TRUE(takeWelcomeHashes(order, {endOfBlue, blue, red}, error)) << error;
    EXPECT_EQ(order.hashes.size(), 2u);
    EXPECT_EQ(order.welcomeHashes, 2u);

    NetPeerOrder skipping;
    // Here the turns start at day 3, side 1. A record whose first mark is day 4, side 0 skips a
    // turn, so it is refused with a reason.
    skipping.firstTurn = turnNumber(3, 1);
    EXPECT_FALSE(takeWelcomeHashes(skipping, {red}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
