// The status strip: whose money is "資金" and whose is "相手".
#include "app/hud/status_strip.h"
#include "match/match_fixture.h"

namespace {

class StatusStripTest : public MatchTest {};

// Four cases cross the side to move with the side this machine plays. "資金" always follows the own
// side's funds and "相手" the other side's, so Red's machine shows 資金 1200 even in Blue's turn,
// while the "のターン" line follows the side to move.
TEST_F(StatusStripTest, TheFundsAreReadFromTheOwnSideWhoeverMoves) {
    struct Case {
        const char* what;
        int currentSide;
        int ownSide;
        const char* funds;
        const char* foe;
    };
    const Case cases[] = {
        {"one machine, Red to move", 0, 0, "資金 1200", "相手 3400"},
        {"one machine, Blue to move", 1, 1, "資金 3400", "相手 1200"},
        {"over the network, Red's machine in Blue's turn", 1, 0, "資金 1200", "相手 3400"},
        {"over the network, Blue's machine in Red's turn", 0, 1, "資金 3400", "相手 1200"},
    };
    game.players[0].funds = 1200;
    game.players[1].funds = 3400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing before each case keeps the texts drawn for the previous case from satisfying
        // headless::shown.
        gfx::clear();
        // Only the side to move and the own side change between cases; the other arguments stay
        // fixed.
        drawStatusStrip(game.players, c.currentSide, 3, 0, 0, c.ownSide);
        EXPECT_TRUE(headless::shown(c.funds));
        EXPECT_TRUE(headless::shown(c.foe));
        // The turn is still the side to move's.
        EXPECT_TRUE(headless::shown(game.players[static_cast<size_t>(c.currentSide)].name + "のターン"));
    }
}

}  // namespace
