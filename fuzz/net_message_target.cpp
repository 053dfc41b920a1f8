// What the other machine of a match over the network sends: the bytes are its stream. Every
// message that comes off it is read by its kind as the game reads it; each command is carried out
// on a small match of the shipped tables, and one the rules refuse must leave that match exactly
// as it was.
#include <memory>

#include "data/map_file.h"
#include "fuzz_support.h"
#include "session/net_message.h"
#include "session/net_peer.h"
#include "rules/apply_command.h"
#include "rules/state_hash.h"

namespace {

struct Match {
    GameMap map;
    UnitLists units;
    Players players;
    int sideToMove = 0;
    MatchTally tally;
};

std::unique_ptr<Match> smallMatch() {
    auto m = std::make_unique<Match>();
    const UnitTypeTable& types = fuzz::shippedUnitTypes();
    // Plains with both headquarters and a factory each (rows of the shipped terrain table).
    Grid grid(8, std::vector<int>(10, 0));
    grid[1][1] = 7;
    grid[6][8] = 8;
    grid[1][5] = 13;
    grid[6][4] = 14;
    buildMapFromGrid(fuzz::shippedTerrainTypes(), grid, m->map);
    auto place = [&](int side, int type, int x, int y) {
        const UnitType& t = types[static_cast<size_t>(type)];
        m->units[static_cast<size_t>(side)].push_back(Unit{x, y, false, type, t.maxHp, t.maxFuel, t.maxAmmo, 0});
    };
    place(0, 0, 5, 2);
    place(0, 3, 6, 3);
    place(1, 0, 8, 7);
    place(1, 3, 9, 6);
    m->players[0].funds = 10000;
    m->players[1].funds = 10000;
    return m;
}

}  // namespace

namespace {

// The same stream as a connected peer's: whatever it holds, what is kept stays within a turn's
// worth of commands and marks, in the order a match keeps, and a fault comes with its reason.
void takeAsAPeer(const std::string& bytes) {
    std::string inbox = bytes;
    NetPeerOrder order;
    order.remoteSide = 1;
    order.firstTurn = turnNumber(1, 0);
    std::vector<ReplayItem> commands;
    const size_t turnsEnded = 3;
    int taken = 0;
    std::string error;
    const NetIntake intake = takePeerMessages(order, inbox, commands, commands.size(), turnsEnded, taken, error);
    if (intake == NetIntake::Fault && error.empty()) fuzz::fail("a fault without a reason");
    if (commands.size() > kNetTurnCommandsMost) fuzz::fail("more than a turn's worth of commands kept");
    if (order.hashes.size() > turnsEnded + kNetTurnsAheadMost) fuzz::fail("marks kept beyond the turns ahead");
    for (size_t k = 0; k < order.hashes.size(); ++k)
        if (turnNumber(order.hashes[k].day, order.hashes[k].side) != order.firstTurn + static_cast<int>(k))
            fuzz::fail("a mark kept for another turn");
    for (const ReplayItem& c : commands)
        if (c.side != order.remoteSide) fuzz::fail("a command of this machine's side kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratchPath("net");  // starts the headless kit, which the map loader reports through
    std::string stream(reinterpret_cast<const char*>(data), size);
    takeAsAPeer(stream);
    std::unique_ptr<Match> m = smallMatch();
    for (int taken = 0; taken < 64; ++taken) {
        NetMessage message;
        std::string error;
        const NetTake take = takeMessage(stream, message, error);
        if (take == NetTake::Refused && error.empty()) fuzz::fail("a refused message without a reason");
        if (take != NetTake::Taken) break;
        if (message.body.size() > netMessageLimit(static_cast<uint8_t>(message.kind)))
            fuzz::fail("a message over its kind's most was taken");
        NetHello hello;
        ReplayItem item;
        std::string reason;
        Replay replay;
        switch (message.kind) {
            case NetKind::Hello:
                if (parseHello(message.body, hello) && !validJoinCode(hello.code)) fuzz::fail("a hello with a bad code");
                break;
            case NetKind::Welcome:
                parseReplay(message.body, replay, error);
                break;
            case NetKind::Refused:
                parseRefusedBody(message.body, reason);
                break;
            case NetKind::TurnHash:
                parseTurnHashBody(message.body, item);
                break;
            case NetKind::Bye:
            case NetKind::Heartbeat:
                break;
            default:
                // The match server's kinds: no message of the direct link's peer (fuzz_server_message reads them).
                break;
            case NetKind::Command: {
                if (!parseCommandBody(message.body, item)) break;
                MatchPosition state{m->map, m->units, m->players, m->sideToMove, m->tally,
                                 fuzz::shippedUnitTypes(), fuzz::shippedTerrainTypes()};
                const uint64_t before = matchHash(m->map, m->units, m->players, m->sideToMove);
                int winner = -1;
                const std::string refusal = applyCommand(state, item.command, kPlayerAllowance, winner);
                if (!refusal.empty() && matchHash(m->map, m->units, m->players, m->sideToMove) != before)
                    fuzz::fail("a refused command changed the match: " + refusal);
                if (winner >= 0) m = smallMatch();
                break;
            }
        }
    }
    return 0;
}
