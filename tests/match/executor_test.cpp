// The executor takes a command only when the rules allow it in the position as it stands; a
// refused command says why and leaves the match exactly as it was.
#include "match/executor.h"

#include <gtest/gtest.h>

#include <string>

#include "ai/computer_world.h"
#include "match/walk_step.h"

using namespace world;

namespace {

// Side 0 to move on a 7 x 4 field: its tank (move 6 on wheels) at (1,1), an infantry that has
// acted at (0,0), its factory at (6,3); side 1's infantry at (3,1) and factory at (6,0); a sea
// cell at (1,2), which wheels cannot enter.
struct Board {
    ComputerWorld w{field(7, 4)};
    Board() {
        w.cell(1, 2).terrain = Sea;
        w.cell(6, 3).terrain = owned(Factory, 0);
        w.cell(6, 0).terrain = owned(Factory, 1);
        w.add(0, Tank, 1, 1);
        w.unit(0, w.add(0, Infantry, 0, 0)).acted = true;
        w.add(1, Infantry, 3, 1);
        w.player(0).funds = 5000;
    }
};

Command move(int unit, Route route, UnitAction action = UnitAction::Wait, Cell target = {-1, -1}) {
    Command c;
    c.kind = CommandKind::Move;
    c.side = 0;
    c.unit = unit;
    c.route = std::move(route);
    c.action = action;
    c.target = target;
    return c;
}

Command buy(int type, Cell factory) {
    Command c;
    c.kind = CommandKind::Buy;
    c.side = 0;
    c.unitType = type;
    c.factory = factory;
    return c;
}

struct RefusedCase {
    const char* name;
    Command command;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedCommand : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommand, SaysWhyAndChangesNothing) {
    const RefusedCase& c = GetParam();
    Board b;
    ComputerWorld& w = b.w;
    const UnitLists unitsBefore = w.units;
    const int fundsBefore = w.player(0).funds;
    const int terrainBefore = w.cell(6, 3).terrain;
    FrameContext f = w.context(0);
    const std::string refusal = c.command.kind == CommandKind::Buy ? buyUnits(f, {c.command}, kPlayerAllowance)
                                                                   : startMove(f, c.command, kPlayerAllowance, true);
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << "refused with: " << refusal;
    EXPECT_EQ(w.units[0].size(), unitsBefore[0].size());
    for (size_t i = 0; i < unitsBefore[0].size(); ++i) {
        EXPECT_EQ(w.units[0][i].x, unitsBefore[0][i].x);
        EXPECT_EQ(w.units[0][i].y, unitsBefore[0][i].y);
        EXPECT_EQ(w.units[0][i].acted, unitsBefore[0][i].acted);
    }
    EXPECT_EQ(w.player(0).funds, fundsBefore);
    EXPECT_EQ(w.cell(6, 3).terrain, terrainBefore);
    EXPECT_TRUE(w.scratch.path.empty()) << "nothing set walking";
}

Command ofSide(Command c, int side) {
    c.side = side;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommand,
    ::testing::Values(
        RefusedCase{"WrongSide", ofSide(move(0, {{1, 0}, {1, 1}}), 1), "手番ではありません"},
        RefusedCase{"NoSuchUnit", move(5, {{1, 0}, {1, 1}}), "そのユニットはいません"},
        RefusedCase{"ActedUnit", move(1, {{0, 1}, {0, 0}}), "行動済み"},
        RefusedCase{"RouteNotFromTheUnit", move(0, {{2, 0}, {2, 1}}), "移動経路が正しくありません"},
        RefusedCase{"RouteWithAGap", move(0, {{3, 0}, {1, 0}, {1, 1}}), "移動経路が正しくありません"},
        RefusedCase{"RouteOffTheMap", move(0, {{1, -1}, {1, 0}, {1, 1}}), "移動経路が正しくありません"},
        // Seven cells of plain for a tank of six.
        RefusedCase{"RouteTooLong",
                    move(0, {{6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}}),
                    "移動力が足りません"},
        RefusedCase{"ThroughTheSea", move(0, {{1, 3}, {1, 2}, {1, 1}}), "通れないマス"},
        RefusedCase{"ThroughAnEnemy", move(0, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}), "敵のユニットが道をふさいでいます"},
        RefusedCase{"OntoItsOwnUnit", move(0, {{0, 0}, {0, 1}, {1, 1}}), "ほかのユニット"},
        RefusedCase{"AttackOutOfReach", move(0, {{1, 0}, {1, 1}}, UnitAction::Attack, {3, 1}), "そこは攻撃できません"},
        RefusedCase{"AttackNobody", move(0, {{2, 0}, {1, 0}, {1, 1}}, UnitAction::Attack, {2, 1}),
                    "敵のユニットはいません"},
        RefusedCase{"CaptureWithATank", move(0, {{1, 0}, {1, 1}}, UnitAction::Capture), "占領できません"},
        RefusedCase{"BuildWithATank", move(0, {{1, 0}, {1, 1}}, UnitAction::BuildRepair), "建設も修理もできません"},
        // A tank costs 7000 of the 5000 side 0 holds.
        RefusedCase{"FundsShort", buy(Tank, {6, 3}), "資金が足りません（不足 2000）"},
        RefusedCase{"TheEnemysFactory", buy(Infantry, {6, 0}), "自軍の工場ではありません"},
        RefusedCase{"NoFactory", buy(Infantry, {5, 3}), "自軍の工場ではありません"},
        RefusedCase{"UnknownType", buy(99, {6, 3}), "生産できません"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(Executor, AnOccupiedFactoryAndAFullListBuyNothing) {
    Board b;
    ComputerWorld& w = b.w;
    w.add(1, Infantry, 6, 3);
    FrameContext f = w.context(0);
    EXPECT_EQ(buyUnits(f, {buy(Infantry, {6, 3})}, kPlayerAllowance), "工場にユニットがいます");
    w.units[1].pop_back();
    while (w.units[0].size() < kUnitLimit - 1) w.add(0, Infantry, 4, 3);
    EXPECT_EQ(buyUnits(f, {buy(Infantry, {6, 3})}, kPlayerAllowance), "これ以上ユニットを増やせません（上限 63）");
    EXPECT_EQ(w.units[0].size(), static_cast<size_t>(kUnitLimit - 1));
    // The computer of the original rules fills its list to the last place.
    EXPECT_EQ(buyUnits(f, {buy(Infantry, {6, 3})}, kComputerAllowance), "");
    EXPECT_EQ(w.units[0].size(), static_cast<size_t>(kUnitLimit));
    EXPECT_EQ(w.player(0).funds, 4000);
}

// What the computer of the original rules does today stays legal for it alone: a whole route to
// a far goal, beyond its movement points.
TEST(Executor, TheComputersLongRouteIsLegalForItOnly) {
    Board b;
    const Command far = move(0, {{6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}});
    FrameContext f = b.w.context(0);
    EXPECT_NE(startMove(f, far, kPlayerAllowance, true), "");
    EXPECT_EQ(startMove(f, far, kComputerAllowance, true), "");
    EXPECT_EQ(b.w.scratch.pathRemaining, 9);
}

// A legal move walks and acts: the attack sets the battle going against the named cell, and the
// whole command is kept where the match keeps them.
TEST(Executor, ALegalMoveWalksThenActsAndIsKept) {
    Board b;
    ComputerWorld& w = b.w;
    std::vector<Command> kept;
    FrameContext f = w.context(0);
    f.commandLog = &kept;
    const Command strike = move(0, {{2, 1}, {1, 1}}, UnitAction::Attack, {3, 1});
    ASSERT_EQ(startMove(f, strike, kPlayerAllowance, true), "");
    while (w.scratch.pathRemaining > 0) ASSERT_TRUE(walkOneStep(f));
    EXPECT_EQ(w.unit(0, 0).x, 2);
    EXPECT_EQ(w.unit(0, 0).fuel, w.unitTypes[Tank].maxFuel - 1);
    ASSERT_EQ(finishMove(f, strike.action, strike.target), "");
    EXPECT_TRUE(w.unit(0, 0).acted);
    EXPECT_EQ(w.player(0).mode, Battle);
    EXPECT_EQ(w.scratch.battleTo, (Cell{3, 1}));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], strike);
}

}  // namespace
