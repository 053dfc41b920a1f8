// The helicopter rush that once took the strong computer's headquarters on the outpost map on day
// 8: Red, played from a person's moves through the executor, against Blue, the strong computer,
// with the shipped tables and map and 10,000 funds each. Red's moves were made against the strong
// computer that lost; where Blue now stands otherwise, a move the rules refuse is left out. Blue
// must still hold its headquarters after day 12.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_world.h"
#include "data/map_file.h"
#include "data/rule_tables.h"
#include "match/walk_step.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "rules/actions.h"
#include "rules/path_search.h"

namespace {

constexpr int kInfantry = 0;
constexpr int kHelicopter = 4;
const Cell kBlueHeadquarters{13, 8};

// One of Red's moves: the unit standing at from goes to to (from alone: it stays) and acts there.
struct RedMove {
    Cell from, to;
    UnitAction action = UnitAction::Wait;
    Cell target{-1, -1};
};

struct RedDay {
    std::vector<RedMove> moves;
    int buy = -1;  // the type bought at Red's factory (5,1), or none
};

// Days 1 to 8 of the rush, as the person played them.
const std::vector<RedDay> kRush = {
    {{}, kHelicopter},
    {{{{5, 1}, {8, 5}}}, kInfantry},
    {{{{8, 5}, {10, 8}, UnitAction::Attack, {10, 9}}, {{5, 1}, {8, 1}}}, kInfantry},
    {{{{10, 8}, {10, 7}, UnitAction::Attack, {11, 7}},
      {{8, 1}, {10, 1}, UnitAction::Capture},
      {{5, 1}, {4, 0}, UnitAction::Capture}},
     kInfantry},
    {{{{10, 7}, {10, 7}, UnitAction::Attack, {10, 6}}, {{10, 1}, {10, 4}}, {{4, 0}, {1, 0}}, {{5, 1}, {5, 4}}},
     kInfantry},
    {{{{10, 7}, {12, 7}, UnitAction::Attack, {12, 8}}, {{10, 4}, {11, 6}}, {{5, 4}, {4, 6}}, {{5, 1}, {8, 1}}},
     kInfantry},
    {{{{12, 7}, {12, 7}, UnitAction::Attack, {13, 7}}, {{11, 6}, {13, 7}}, {{4, 6}, {4, 8}, UnitAction::Capture}}, -1},
    {{{{13, 7}, {12, 8}, UnitAction::Attack, {13, 8}}, {{13, 7}, {13, 8}, UnitAction::Capture}}, -1},
};

class RushOnTheOutpost : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        headless::setDrawing(false);
        headless::setAutoAdvance(16);
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
    }
    void TearDown() override { sys::end(); }
};

int redUnitAt(const ComputerWorld& w, Cell at) {
    const auto& red = w.units[0];
    for (size_t i = 0; i < red.size(); ++i)
        if (red[i].x == at[0] && red[i].y == at[1]) return static_cast<int>(i);
    return -1;
}

// Red's move through the executor, walked and acted out, the battle shown; false when refused.
bool playRedMove(ComputerWorld& w, const RedMove& m) {
    const int unit = redUnitAt(w, m.from);
    if (unit < 0) return false;
    Command c;
    c.kind = CommandKind::Move;
    c.side = 0;
    c.unit = unit;
    c.route = m.from == m.to ? Route{m.from}
                             : routeForUnit(w.units, 0, unit, -1, m.to[0], m.to[1], w.map, w.unitTypes, w.terrainTypes);
    c.action = m.action;
    c.target = m.target;
    FrameContext f = w.context(0);
    if (!startMove(f, c, kPlayerAllowance, true).empty()) return false;
    for (int step = 0; step < 100 && w.scratch.pathRemaining > 0; ++step) walkOneStep(f);
    if (!finishMove(f, c.action, c.target).empty()) {
        // The walk stands; only the action was refused.
        w.unit(0, unit).acted = true;
        return false;
    }
    for (int frame = 0; frame < 5000 && w.player(0).mode == Battle; ++frame) w.frame(0);
    EXPECT_NE(w.player(0).mode, Battle) << "the battle did not end";
    return true;
}

// Blue's whole turn, frame by frame.
void playComputerTurn(ComputerWorld& w, int side) {
    for (int frame = 0; frame < 100000; ++frame) {
        if (w.frame(side) == TurnEnded || w.player(side).mode == Victory) return;
    }
    ADD_FAILURE() << "side " << side << "'s turn did not end";
}

bool blueHoldsItsHeadquarters(ComputerWorld& w) {
    const MapCell& hq = w.cell(kBlueHeadquarters[0], kBlueHeadquarters[1]);
    return w.terrainTypes[static_cast<size_t>(hq.terrain)].owner == 2;
}

TEST_F(RushOnTheOutpost, TheStrongComputerHoldsItsHeadquartersThroughDayTwelve) {
    ComputerWorld w{world::field(1, 1)};
    const std::string game = std::string(VORTMARK_SOURCE_DIR) + "/game";
    std::vector<TableProblem> problems;
    w.unitTypes.clear();
    w.terrainTypes.clear();
    ASSERT_EQ(readTables(game + "/gamedata", w.unitTypes, w.terrainTypes, problems), TableStatus::Ok);
    MapFault fault;
    const Grid outpost = parseMapFile(game + "/mapdata/02_outpost.vmk", w.terrainTypes, fault);
    ASSERT_FALSE(outpost.empty()) << fault.problem;
    buildMapFromGrid(w.terrainTypes, outpost, w.map);
    ASSERT_TRUE(blueHoldsItsHeadquarters(w));
    w.player(0).type = Human;
    w.player(0).mode = Browse;
    w.player(1).type = StrongComputer;

    int currentSide = 0;
    std::string refused;
    for (int day = 1; day <= 12; ++day) {
        ASSERT_EQ(w.tally.day, day);
        if (day <= static_cast<int>(kRush.size())) {
            const RedDay& script = kRush[static_cast<size_t>(day - 1)];
            for (const RedMove& m : script.moves) {
                if (!playRedMove(w, m))
                    refused += " day " + std::to_string(day) + " (" + std::to_string(m.from[0]) + "," +
                               std::to_string(m.from[1]) + ")";
                ASSERT_NE(w.player(0).mode, Victory) << "Red took the headquarters on day " << day;
            }
            if (script.buy >= 0) {
                Command buy;
                buy.kind = CommandKind::Buy;
                buy.side = 0;
                buy.unitType = script.buy;
                buy.factory = {5, 1};
                FrameContext f = w.context(0);
                if (!buyUnits(f, {buy}, kPlayerAllowance).empty()) refused += " day " + std::to_string(day) + " buy";
            }
        }
        passTurn(currentSide, w.units, w.players, w.map, w.terrainTypes, w.unitTypes, w.tally);
        playComputerTurn(w, 1);
        if (w.player(1).mode == Victory) break;  // Blue won first: nothing is left to defend
        passTurn(currentSide, w.units, w.players, w.map, w.terrainTypes, w.unitTypes, w.tally);
        EXPECT_TRUE(blueHoldsItsHeadquarters(w)) << "after day " << day;
    }
    // The rush was really played: its first days meet nothing that could stop them.
    EXPECT_EQ(refused.find("day 1 "), std::string::npos) << refused;
    EXPECT_EQ(refused.find("day 2 "), std::string::npos) << refused;
    EXPECT_TRUE(blueHoldsItsHeadquarters(w));
    RecordProperty("refused", refused);
}

}  // namespace
