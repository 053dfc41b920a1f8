// What a stranger sends a match server, and what a server sends a player's game: the bytes are
// the stream. Every message that comes off it is read by its kind as the server (or the game)
// reads it; an opened match's header goes to the referee, and each command is refereed on a small
// match of the shipped tables, where one refused must leave the match exactly as it was.
#include <memory>

#include "config/save_file.h"
#include "data/map_file.h"
#include "fuzz_support.h"
#include "rules/state_hash.h"
#include "session/net_message.h"
#include "session/referee.h"
#include "session/server_protocol.h"

namespace {

// The header of a small match: plains with both headquarters and a factory each.
std::string smallHeader() {
    // Each call builds an 8-row, 10-column map with two units per side and 10000 funds each. It
    // wraps them as a replay header whose tablesHash matches the shipped tables, which is what
    // refereeStart checks against.
    const UnitTypeTable& types = fuzz::shippedUnitTypes();
    const TerrainTable& terrain = fuzz::shippedTerrainTypes();
    Grid grid(8, std::vector<int>(10, 0));
    grid[1][1] = 7;
    grid[6][8] = 8;
    grid[1][5] = 13;
    grid[6][4] = 14;
    GameMap map;
    buildMapFromGrid(terrain, grid, map);
    UnitLists units;
    auto place = [&](int side, int type, int x, int y) {
        const UnitType& t = types[static_cast<size_t>(type)];
        units[static_cast<size_t>(side)].push_back(Unit{x, y, false, type, t.maxHp, t.maxFuel, t.maxAmmo, 0});
    };
    place(0, 0, 5, 2);
    place(0, 3, 6, 3);
    place(1, 0, 8, 7);
    place(1, 3, 9, 6);
    Players players;
    players[0].funds = players[1].funds = 10000;
    Replay replay;
    replay.date = "2026-12-14 00:00:00";
    replay.mapName = "small";
    replay.tablesHash = tablesHash(types, terrain);
    // The start position is written as save text with side 0 to move and no tally.
    replay.start = formatSaveFile(players, map, terrain, units, 0, nullptr);
    return replayHeader(replay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratchPath("server");  // starts the headless kit
    // It is built once per process, after scratchPath has started the kit that the map and save
    // code run on.
    static const std::string header = smallHeader();
    const UnitTypeTable& types = fuzz::shippedUnitTypes();
    const TerrainTable& terrain = fuzz::shippedTerrainTypes();
    RefereedMatch match;
    std::string error;
    // Every input starts a fresh refereed match from the same header. The header comes from the
    // shipped tables, so a failure here is a finding, not an input problem.
    if (!refereeStart(header, types, terrain, match, error)) fuzz::fail("the small match does not start: " + error);
    std::vector<ReplayItem> items;
    std::string stream(reinterpret_cast<const char*>(data), size);
    // At most 64 messages are read per input. The loop stops at the first result that is not
    // Taken, for example an incomplete or refused message.
    for (int taken = 0; taken < 64; ++taken) {
        NetMessage message;
        const NetTake take = takeMessage(stream, message, error, 0xffffffffu);
        if (take == NetTake::Refused && error.empty()) fuzz::fail("a refused message without a reason");
        if (take != NetTake::Taken) break;
        if (message.body.size() > netMessageLimit(static_cast<uint8_t>(message.kind)))
            fuzz::fail("a message over its kind's most was taken");
        // Every parse target is declared inside the loop, so nothing parsed from one message
        // carries into the next.
        const std::string& body = message.body;
        ServerHello hello;
        LoginWords login;
        MatchTerms terms;
        JoinWords join;
        std::string text;
        int winner = -1;
        OverWhy why;
        ReplayItem item;
        switch (message.kind) {
            case NetKind::ServerHello:
                if (parseServerHello(body, hello) && hello.challenge.size() != 64) fuzz::fail("a challenge of another size");
                break;
            case NetKind::Login:
                if (parseLogin(body, login) && !validPlayerName(login.name)) fuzz::fail("a login with a bad name");
                break;
            case NetKind::Open:
                if (parseOpen(body, terms, text)) {
                    // An empty code is accepted. A non-empty one must be at least
                    // kInviteCodeLength long.
                    if (!terms.code.empty() && terms.code.size() < kInviteCodeLength) fuzz::fail("a short invite code");
                    RefereedMatch opened;
                    // The opened text is refereed into a separate match, so the running match is
                    // left untouched.
                    if (refereeStart(text, types, terrain, opened, error) && opened.header.items.size() != 0)
                        fuzz::fail("an opened match with commands in its header");
                }
                break;
            case NetKind::Join:
                if (parseJoin(body, join) && !playableOverTheWire(join.playerType)) fuzz::fail("a join by a player the wire cannot carry");
                break;
            case NetKind::Over:
                if (parseOver(body, winner, why) && winner != 0 && winner != 1) fuzz::fail("an end with a third side");
                break;
            case NetKind::Opened:
            case NetKind::Watch:
                // Only the parse is exercised here, and its result is not used.
                parseCodeBody(body, text);
                break;
            case NetKind::Command: {
                if (!parseCommandBody(body, item)) break;
                // p refers to match.position itself, so the hash taken after refereeCommand sees
                // any change the command made.
                const SavedMatch& p = match.position;
                const uint64_t before = matchHash(p.map, p.units, match.players, p.sideToMove);
                const size_t kept = items.size();
                // The command's side comes from the message, so a command for either side reaches
                // the referee.
                const std::string refusal = refereeCommand(match, item.side, item, types, terrain, items);
                // A refusal must neither add to items nor change the match hash.
                if (!refusal.empty() &&
                    (items.size() != kept || matchHash(p.map, p.units, match.players, p.sideToMove) != before))
                    fuzz::fail("a refused command changed the match: " + refusal);
                // A won match is restarted from the header so later commands still have a live
                // match. items is not cleared.
                if (match.winner >= 0 && !refereeStart(header, types, terrain, match, error)) fuzz::fail(error);
                break;
            }
            // The other kinds are not parsed.
            default:
                break;
        }
    }
    return 0;
}
