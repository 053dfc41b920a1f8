// What the tricks played against the strong computer showed, each from a small position with the
// shipped tables (the helicopter among them): the strong computer's whole turn, played frame by
// frame, judged by the position it leaves against the enemy's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_world.h"
#include "ai/strong_answer.h"
#include "data/rule_tables.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// Rows and types of the shipped tables.
enum ShippedRow { Plain = 0, Forest = 1, RedHq = 7, BlueHq = 8, NeutralCity = 9, NeutralFactory = 12, RedFactory = 13,
                  BlueFactory = 14 };
enum ShippedType { Infantry = 0, Engineer = 1, Scout = 2, Tank = 3, Helicopter = 4, HeavyTank = 5 };

struct Placed {
    int side;
    int type;
    int x, y;
    int hp = 10;
};

class StrongAnswerTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
        headless::setDrawing(false);
    }
    void TearDown() override { sys::end(); }

    // A plain field with the shipped tables; side 0 is the strong computer.
    static void setUp(ComputerWorld& w, int width, int height, const std::vector<std::pair<Cell, int>>& cells,
                      const std::vector<Placed>& units, int funds) {
        const std::string game = std::string(VORTMARK_SOURCE_DIR) + "/game";
        std::vector<TableProblem> problems;
        w.unitTypes.clear();
        w.terrainTypes.clear();
        ASSERT_EQ(readTables(game + "/gamedata", w.unitTypes, w.terrainTypes, problems), TableStatus::Ok);
        Grid rows = world::field(width, height, Plain);
        for (const auto& [at, row] : cells) rows[static_cast<size_t>(at[1])][static_cast<size_t>(at[0])] = row;
        buildMapFromGrid(w.terrainTypes, rows, w.map);
        for (const Placed& u : units) w.unit(u.side, w.add(u.side, u.type, u.x, u.y)).hp = u.hp;
        w.player(0).type = StrongComputer;
        w.player(0).funds = funds;
    }
    static void playTurn(ComputerWorld& w) {
        for (int frame = 0; frame < 50000; ++frame) {
            if (w.frame(0) == TurnEnded || w.player(0).mode == Victory) return;
        }
        ADD_FAILURE() << "the turn did not end";
    }
};

const Unit* unitAt(const ComputerWorld& w, int side, Cell at) {
    for (const Unit& u : w.units[static_cast<size_t>(side)])
        if (u.x == at[0] && u.y == at[1]) return &u;
    return nullptr;
}

std::string describe(const ComputerWorld& w) {
    std::string s;
    for (int side = 0; side < 2; ++side)
        for (const Unit& u : w.units[static_cast<size_t>(side)])
            s += "side " + std::to_string(side) + " type " + std::to_string(u.type) + " hp " + std::to_string(u.hp) +
                 " at " + std::to_string(u.x) + "," + std::to_string(u.y) + "\n";
    return s;
}

// ---- purchases: no unit onto a factory that one blow on it would wreck -----------------------------

struct WornFactoryCase {
    const char* name;
    bool secondFactory;
    int funds;
};

void PrintTo(const WornFactoryCase& c, std::ostream* os) { *os << c.name; }

class WornFactoryTest : public StrongAnswerTest, public ::testing::WithParamInterface<WornFactoryCase> {};

// The factory at (2,2) has 10 of its 30 left, and the enemy helicopter can strike whatever stands
// on it next turn: the blow on a new unit there would wreck it (120 - 20 cover wears 10).
TEST_P(WornFactoryTest, NothingIsBoughtWhereOneBlowWouldWreckTheFactory) {
    const WornFactoryCase& c = GetParam();
    ComputerWorld w(world::field(1, 1));
    std::vector<std::pair<Cell, int>> cells = {{{0, 0}, RedHq}, {{2, 2}, RedFactory}, {{11, 5}, BlueHq}};
    if (c.secondFactory) cells.push_back({{0, 5}, RedFactory});
    setUp(w, 12, 6, cells, {{1, Helicopter, 7, 2}}, c.funds);
    w.cell(2, 2).durability = 10;
    playTurn(w);
    EXPECT_EQ(unitAt(w, 0, {2, 2}), nullptr) << describe(w);
    if (c.secondFactory) {
        EXPECT_NE(unitAt(w, 0, {0, 5}), nullptr) << "the safe factory buys\n" << describe(w);
    }
    EXPECT_EQ(w.cell(2, 2).terrain, RedFactory);
}

INSTANTIATE_TEST_SUITE_P(Cases, WornFactoryTest,
                         ::testing::Values(WornFactoryCase{"anotherFactoryIsOpen", true, 1000},
                                           WornFactoryCase{"theFundsWait", false, 1000},
                                           WornFactoryCase{"evenWithMoneyForATank", true, 8000}),
                         [](const ::testing::TestParamInfo<WornFactoryCase>& info) { return std::string(info.param.name); });

// ---- the helicopter: several blows on it in one turn count together -----------------------------

// A tank striking a whole helicopter alone loses the exchange (4 dealt, 6 taken), but three of
// them destroy it in one turn.
TEST_F(StrongAnswerTest, ThreeTanksDestroyTheHelicopterThatNoneCouldTakeAlone) {
    ComputerWorld w(world::field(1, 1));
    setUp(w, 14, 7, {{{0, 3}, RedHq}, {{13, 3}, BlueHq}},
          {{0, Tank, 3, 1}, {0, Tank, 3, 3}, {0, Tank, 3, 5}, {1, Helicopter, 7, 3}}, 0);
    playTurn(w);
    EXPECT_TRUE(w.units[1].empty()) << describe(w);
}

// ---- neutral factories within reach are taken -----------------------------------------------------

TEST_F(StrongAnswerTest, AnInfantryTakesTheNeutralFactoryRatherThanTheCity) {
    ComputerWorld w(world::field(1, 1));
    setUp(w, 12, 7, {{{0, 3}, RedHq}, {{11, 3}, BlueHq}, {{4, 1}, NeutralFactory}, {{4, 5}, NeutralCity}},
          {{0, Infantry, 3, 3}}, 0);
    playTurn(w);
    EXPECT_EQ(w.cell(4, 1).terrain, RedFactory) << describe(w);
}

// ---- the guard of the headquarters ------------------------------------------------------------

// An enemy infantry two turns from the headquarters: the helicopter on it stays, though a 1-HP
// infantry three cells away would be a free kill.
TEST_F(StrongAnswerTest, TheGuardStaysWhileACaptureUnitIsTwoTurnsAway) {
    ComputerWorld w(world::field(1, 1));
    setUp(w, 14, 7, {{{1, 3}, RedHq}, {{13, 3}, BlueHq}, {{0, 0}, RedFactory}},
          {{0, Helicopter, 1, 3}, {1, Infantry, 4, 4, 1}, {1, Infantry, 6, 3}}, 0);
    playTurn(w);
    EXPECT_NE(unitAt(w, 0, {1, 3}), nullptr) << describe(w);
}

// ---- the answer itself ---------------------------------------------------------------------------

// Played on a copy with the rules: two helicopter blows on a tank standing on a factory add up (4,
// then the 6 left), each wearing the factory by 10; the third helicopter finds nothing left to
// strike there.
TEST_F(StrongAnswerTest, TheAnswersBlowsAddUpAndWearTheFactoryUnderTheirTarget) {
    ComputerWorld w(world::field(1, 1));
    setUp(w, 8, 5, {{{0, 0}, RedHq}, {{3, 2}, RedFactory}, {{7, 4}, BlueHq}},
          {{0, Tank, 3, 2}, {1, Helicopter, 5, 0}, {1, Helicopter, 5, 2}, {1, Helicopter, 5, 4}}, 0);
    BoardCopy position{w.map, w.units, {0, 0}};
    const AnswerOutcome answer = playEnemyAnswer(position, w.terrainTypes, w.unitTypes, 0);
    EXPECT_EQ(answer.blows, 2);
    EXPECT_TRUE(answer.after.units[0].empty());
    EXPECT_EQ(answer.after.map[2][3].terrain, RedFactory);
    EXPECT_EQ(answer.after.map[2][3].durability, 10);
    EXPECT_EQ(answer.after.units[1].size(), 3u);
    EXPECT_LT(positionWorth(answer.after, w.terrainTypes, w.unitTypes, 0),
              positionWorth(position, w.terrainTypes, w.unitTypes, 0));
}

}  // namespace
