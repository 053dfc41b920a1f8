// The strong computer's whole turn on small hand-made positions, played frame by frame through
// Player::update on the headless kit: what a player expects of a good opponent, judged by the
// position the turn leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ai/computer_world.h"
#include "data/match_setup.h"
#include "rules/income_service.h"
#include "rules/move_range.h"
#include "platform/headless.h"
#include "platform/kit.h"

using namespace world;

namespace {

struct Placed {
    int side;
    int type;
    int x, y;
    int hp = 10;
};

struct Layout {
    Grid rows;
    std::vector<Placed> units;
    int funds = 10000;  // side 0's; side 1 keeps the world's 10000
};

struct Blow {
    Cell from, to;
};

class StrongTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
        gfx::setTarget(-2);
        headless::setDrawing(false);
    }
    void TearDown() override { sys::end(); }

    // Side 0 is the strong computer; side 1 only stands there.
    static void setUp(ComputerWorld& w, const Layout& p) {
        for (const Placed& u : p.units) w.unit(u.side, w.add(u.side, u.type, u.x, u.y)).hp = u.hp;
        w.player(0).type = StrongComputer;
        w.player(0).funds = p.funds;
    }
    // Side 0's whole turn, up to the frame that ends it; the battles it fought, in order.
    static std::vector<Blow> playTurn(ComputerWorld& w) {
        std::vector<Blow> battles;
        for (int frame = 0; frame < 20000; ++frame) {
            const int before = w.player(0).mode;
            const UpdateResult r = w.frame(0);
            if (w.player(0).mode == Battle && before != Battle)
                battles.push_back({w.scratch.battleFrom, w.scratch.battleTo});
            if (r == TurnEnded) return battles;
            if (w.player(0).mode == Victory) return battles;
        }
        ADD_FAILURE() << "the turn did not end";
        return battles;
    }
};

const Unit* unitAt(const ComputerWorld& w, int side, int x, int y) {
    for (const Unit& u : w.units[static_cast<size_t>(side)])
        if (u.x == x && u.y == y) return &u;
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

// ---- blows: the finishing one, and none that costs more than it gains ---------------------------

TEST_F(StrongTurnTest, TheTankFinishesTheWeakEnemyRatherThanScratchingTheFreshOne) {
    // Both enemy tanks are within reach; the one with 2 hit points dies to a single blow and
    // cannot answer it, the fresh one would trade 2 for 2.
    ComputerWorld w(field(8, 3));
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(7, 1).terrain = owned(Hq, 1);
    setUp(w, {{}, {{0, Tank, 2, 1}, {1, Tank, 4, 0}, {1, Tank, 4, 2, 2}}});
    const std::vector<Blow> battles = playTurn(w);
    ASSERT_EQ(battles.size(), 1u) << describe(w);
    EXPECT_EQ(battles[0].to, (Cell{4, 2}));
    EXPECT_EQ(unitAt(w, 1, 4, 2), nullptr) << describe(w);
    ASSERT_NE(unitAt(w, 1, 4, 0), nullptr);
    EXPECT_EQ(unitAt(w, 1, 4, 0)->hp, 10);
    EXPECT_EQ(w.unit(0, 0).hp, 10);
}

struct ExchangeCase {
    const char* name;
    int attacker;
    int defender;
    Row defenderGround;
    bool attacks;
};

void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

class ExchangeTest : public StrongTurnTest, public ::testing::WithParamInterface<ExchangeCase> {};

// One unit each, the enemy within reach. The combat rule is exact, so the computer knows before
// it moves what a blow would cost; it strikes only where it gains.
TEST_P(ExchangeTest, ItStrikesOnlyWhenTheExchangeIsInItsFavour) {
    const ExchangeCase& c = GetParam();
    ComputerWorld w(field(8, 3));
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(7, 1).terrain = owned(Hq, 1);
    w.cell(4, 1).terrain = c.defenderGround;
    setUp(w, {{}, {{0, c.attacker, 2, 1}, {1, c.defender, 4, 1}}});
    const std::vector<Blow> battles = playTurn(w);
    EXPECT_EQ(!battles.empty(), c.attacks) << describe(w);
    ASSERT_EQ(w.units[0].size(), 1u) << "the computer lost its unit";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeTest,
    ::testing::Values(
        // 4 hit points off the scout, none back.
        ExchangeCase{"tankOnScout", Tank, Scout, Plain, true},
        // The forest's cover takes the whole blow: nothing dealt, 2 hit points lost to the answer.
        ExchangeCase{"tankOnTankInForest", Tank, Tank, Forest, false},
        // Infantry cannot hurt a tank and loses half its strength trying.
        ExchangeCase{"infantryOnTank", Infantry, Tank, Plain, false}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

// ---- the headquarters ------------------------------------------------------------------------------

// Whether a capture unit of side 1 could end its next move on side 0's headquarters at (x, y).
bool headquartersOpenToCapture(const ComputerWorld& w, int x, int y) {
    if (unitAt(w, 0, x, y) != nullptr || unitAt(w, 1, x, y) != nullptr) return false;
    for (const Unit& u : w.units[1]) {
        const UnitType& t = w.unitTypes[static_cast<size_t>(u.type)];
        if ((t.role & 1) == 0) continue;
        const MoveRange range(1, t.moveType, w.units, w.map, w.terrainTypes, std::min(t.move, u.fuel), -1, u.x, u.y);
        if (range.costAt(x, y) != 99) return true;
    }
    return false;
}

TEST_F(StrongTurnTest, AnInfantryThreeStepsFromTheHeadquartersIsStoppedBeforeItsTurn) {
    // The tank's blow alone would leave the infantry 5 hit points, enough to capture; a weak
    // enemy tank on the other side offers an easy kill. Only standing on the headquarters (or
    // keeping the infantry off it some other way) saves the match.
    ComputerWorld w(field(10, 5));
    w.cell(0, 2).terrain = owned(Hq, 0);
    w.cell(9, 2).terrain = owned(Hq, 1);
    setUp(w, {{}, {{0, Tank, 4, 4}, {1, Infantry, 3, 2}, {1, Tank, 7, 4, 2}}});
    ASSERT_TRUE(headquartersOpenToCapture(w, 0, 2)) << "the position must threaten the capture";
    playTurn(w);
    EXPECT_FALSE(headquartersOpenToCapture(w, 0, 2)) << describe(w);
    EXPECT_EQ(w.cell(0, 2).terrain, owned(Hq, 0));
}

TEST_F(StrongTurnTest, AGuardTooWeakToHoldTheHeadquartersStepsOffForATankThatHolds) {
    // The infantry on the headquarters falls to the enemy tank's blow (4 against its 2 hit
    // points) and the enemy infantry walks in; the fresh tank would take no harm there. Neither
    // move alone helps, so the swap must be planned as one.
    ComputerWorld w(field(10, 5));
    w.cell(0, 2).terrain = owned(Hq, 0);
    w.cell(9, 2).terrain = owned(Hq, 1);
    setUp(w, {{}, {{0, Infantry, 0, 2, 2}, {0, Tank, 5, 2}, {1, Tank, 3, 3}, {1, Infantry, 1, 0}}});
    playTurn(w);
    const Unit* guard = unitAt(w, 0, 0, 2);
    ASSERT_NE(guard, nullptr) << describe(w);
    EXPECT_EQ(guard->type, Tank) << describe(w);
    EXPECT_EQ(w.units[0].size(), 2u) << describe(w);
}

// ---- long matches -----------------------------------------------------------------------------

// Whether an enemy unit could end its next move next to (x, y) and strike there.
bool withinEnemyReach(const ComputerWorld& w, int x, int y) {
    for (const Unit& e : w.units[1]) {
        const UnitType& t = w.unitTypes[static_cast<size_t>(e.type)];
        const MoveRange range(1, t.moveType, w.units, w.map, w.terrainTypes, std::min(t.move, e.fuel), -1, e.x, e.y);
        const Cell around[4] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
        for (const Cell& c : around)
            if (c[0] >= 0 && c[1] >= 0 && c[0] < mapWidth(w.map) && c[1] < mapHeight(w.map) && range.costAt(c[0], c[1]) != 99)
                return true;
    }
    return false;
}

struct PatienceCase {
    const char* name;
    int day;
    bool walksIntoReach;
};

void PrintTo(const PatienceCase& c, std::ostream* os) { *os << c.name; }

class PatienceTest : public StrongTurnTest, public ::testing::WithParamInterface<PatienceCase> {};

// Three enemy glass units, whose first blow costs more than the answer wins, wait beyond a
// turn's move. Early on the tank stops where none of them can strike it; a match that has
// dragged on is decided only by meeting, so later it walks into their reach.
TEST_P(PatienceTest, TheFearOfEnemyBlowsFadesAsTheMatchDragsOn) {
    const PatienceCase& c = GetParam();
    ComputerWorld w(field(20, 3));
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(19, 1).terrain = owned(Hq, 1);
    setUp(w, {{}, {{0, Tank, 1, 1}, {1, Glass, 11, 0}, {1, Glass, 11, 1}, {1, Glass, 11, 2}}});
    w.tally.day = c.day;
    const std::vector<Blow> battles = playTurn(w);
    EXPECT_TRUE(battles.empty());
    const Unit& tank = w.unit(0, 0);
    EXPECT_GT(tank.x, 1) << "the tank should make for the enemy";
    EXPECT_EQ(withinEnemyReach(w, tank.x, tank.y), c.walksIntoReach) << describe(w);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatienceTest,
                         ::testing::Values(PatienceCase{"firstDay", 1, false}, PatienceCase{"lastPatientDay", 35, false},
                                           PatienceCase{"day80", 80, true}),
                         [](const ::testing::TestParamInfo<PatienceCase>& info) { return std::string(info.param.name); });

// ---- a way through our own units ----------------------------------------------------------------

TEST_F(StrongTurnTest, TanksStandingInTheWayOfTheInfantryStepAsideForIt) {
    // A road between seas with bays along its north side. The enemy has nothing left but its
    // headquarters; the tanks stop short of the cells the infantry needs to reach it and wall
    // the infantry in, three deep on the road and in every bay but the last. Only the tank
    // beside that bay stepping into it lets the infantry through.
    Grid rows = field(16, 3, Sea);
    for (int x = 0; x < 16; ++x) rows[1][static_cast<size_t>(x)] = Road;
    for (int x = 3; x <= 8; ++x) rows[0][static_cast<size_t>(x)] = Plain;
    ComputerWorld w(rows);
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(15, 1).terrain = owned(Hq, 1);
    std::vector<Placed> units = {{0, Infantry, 4, 1}};
    for (int x = 5; x <= 8; ++x) units.push_back({0, Tank, x, 1});
    for (int x = 3; x <= 7; ++x) units.push_back({0, Tank, x, 0});
    setUp(w, {{}, units});
    for (int turn = 0; turn < 6 && w.player(0).mode != Victory; ++turn) {
        for (Unit& u : w.units[0]) u.acted = false;
        playTurn(w);
    }
    EXPECT_EQ(w.cell(15, 1).terrain, owned(Hq, 0)) << describe(w);
}

TEST_F(StrongTurnTest, ABadlyHurtInfantryOfAnOverwhelmingArmyMakesForTheEnemyHeadquarters) {
    // The enemy has no army left. Capturing takes no hit points, so the infantry with 2 of them
    // walks on towards the enemy headquarters rather than back to the city to be repaired.
    ComputerWorld w(field(12, 3));
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(11, 1).terrain = owned(Hq, 1);
    w.cell(1, 1).terrain = owned(City, 0);
    setUp(w, {{}, {{0, Infantry, 3, 1, 2}, {0, Tank, 3, 0}}});
    playTurn(w);
    EXPECT_GT(w.unit(0, 0).x, 3) << describe(w);
}

// ---- repair ----------------------------------------------------------------------------------------

TEST_F(StrongTurnTest, ABadlyDamagedTankGoesToItsOwnBuildingToBeRepaired) {
    // The own city lies behind the tank, the enemy far ahead and out of reach for a turn, so
    // nothing but its hit points calls it back; with 2 of them it is no use at the front, and at
    // the start of the next turn the city doubles them.
    ComputerWorld w(field(16, 3));
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(15, 1).terrain = owned(Hq, 1);
    w.cell(2, 2).terrain = owned(City, 0);
    w.cell(12, 0).terrain = owned(City, 1);
    setUp(w, {{}, {{0, Tank, 5, 1, 2}, {1, Infantry, 14, 1}, {1, Infantry, 14, 2}}});
    playTurn(w);
    const Unit& tank = w.unit(0, 0);
    const TerrainType& ground = w.terrainTypes[static_cast<size_t>(w.cell(tank.x, tank.y).terrain)];
    EXPECT_EQ(ground.owner, 1) << "the tank ended at " << tank.x << "," << tank.y;
    serviceUnits(0, w.players, w.map, w.terrainTypes, w.units, w.unitTypes);
    EXPECT_EQ(w.unit(0, 0).hp, 4);
}

// ---- purchases -------------------------------------------------------------------------------------

struct PurchaseCase {
    const char* name;
    int funds;
    bool parked;  // an infantry of its own stands on the factory at the start of the turn
    bool buys;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class PurchaseTest : public StrongTurnTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, AFreeFactoryAndTheFundsForAUnitMeanAPurchase) {
    const PurchaseCase& c = GetParam();
    ComputerWorld w(field(9, 3));
    w.cell(0, 1).terrain = owned(Hq, 0);
    w.cell(8, 1).terrain = owned(Hq, 1);
    w.cell(1, 1).terrain = owned(Factory, 0);
    w.cell(4, 0).terrain = City;
    w.cell(6, 2).terrain = City;
    std::vector<Placed> units = {{1, Infantry, 7, 1}};
    if (c.parked) units.push_back({0, Infantry, 1, 1});
    setUp(w, {{}, units, c.funds});
    const size_t before = w.units[0].size();
    playTurn(w);
    const Unit* onFactory = unitAt(w, 0, 1, 1);
    if (!c.buys) {
        EXPECT_EQ(w.units[0].size(), before);
        EXPECT_EQ(w.player(0).funds, c.funds);
        return;
    }
    ASSERT_EQ(w.units[0].size(), before + 1) << describe(w);
    ASSERT_NE(onFactory, nullptr);
    EXPECT_EQ(onFactory, &w.units[0].back()) << "the new unit stands on the factory";
    const int price = w.unitTypes[static_cast<size_t>(onFactory->type)].price;
    EXPECT_EQ(w.player(0).funds, c.funds - price);
}

INSTANTIATE_TEST_SUITE_P(Cases, PurchaseTest,
                         ::testing::Values(PurchaseCase{"freeFactory", 10000, false, true},
                                           // The infantry walks off so the factory can produce.
                                           PurchaseCase{"ownInfantryOnTheFactory", 10000, true, true},
                                           PurchaseCase{"fundsBelowTheCheapestUnit", 999, false, false}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });

TEST_F(StrongTurnTest, AFactoryCutOffBySeaBuysNothingThatWouldStandThereForGood) {
    // No unit type of these tables crosses the sea. The open factory below buys; a unit bought
    // on the one above could never leave it.
    Grid rows = field(9, 5);
    for (const Cell& c : {Cell{1, 0}, Cell{2, 0}, Cell{3, 0}, Cell{1, 1}, Cell{3, 1}, Cell{1, 2}, Cell{2, 2}, Cell{3, 2}})
        rows[static_cast<size_t>(c[1])][static_cast<size_t>(c[0])] = Sea;
    ComputerWorld w(rows);
    w.cell(0, 3).terrain = owned(Hq, 0);
    w.cell(8, 3).terrain = owned(Hq, 1);
    w.cell(2, 1).terrain = owned(Factory, 0);
    w.cell(2, 4).terrain = owned(Factory, 0);
    setUp(w, {{}, {{0, Infantry, 5, 0}, {0, Infantry, 5, 4}, {1, Tank, 7, 2}}, 20000});
    playTurn(w);
    EXPECT_NE(unitAt(w, 0, 2, 4), nullptr) << "the open factory buys\n" << describe(w);
    EXPECT_EQ(unitAt(w, 0, 2, 1), nullptr) << describe(w);
}

}  // namespace
