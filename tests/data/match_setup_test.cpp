/*
 * Tests match start-up and the per-turn money rules on the headless kit, using a hand-built 15-row
 * terrain table and a 4 x 3 map of plain cells. newMatch is checked for clearing the board,
 * resetting both players and assigning input pads. payRoundIncome pays each side for its owned
 * buildings in proportion to their durability, capped at kMaxFunds. serviceUnits resupplies and
 * then repairs the units of one side standing on that side's buildings, spending its funds unit by
 * unit. Every fixture starts the kit in SetUp and ends it in TearDown, so each test begins with
 * fresh state.
 */
#include "data/match_setup.h"
#include "rules/income_service.h"

#include <gtest/gtest.h>

#include "data/value_ranges.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// Rows as the game's table lays them out: plain ground, then three-row owner groups.
enum Row { Plain = 0, Hq0 = 7, Hq1 = 8, CityNeutral = 9, City0 = 10, City1 = 11, Factory0 = 13 };

// Rows 6 to 14 form three groups of three, indexed by owner 0, 1 and 2. Owner 0 is neutral, and
// side s owns owner s + 1: Hq0 = 7 is base 6 + owner 1. Rows 0 to 5 keep default values. Each
// image is 100 + row, so a copied row can be told apart.
TerrainTable makeTerrain() {
    TerrainTable t(15);
    for (int row = 0; row < 15; ++row) t[static_cast<size_t>(row)].image = 100 + row;
    auto group = [&](int base, int durability, int income) {
        for (int owner = 0; owner < 3; ++owner) {
            TerrainType& r = t[static_cast<size_t>(base + owner)];
            r.owner = owner;
            r.durability = durability;
            r.income = income;
        }
    };
    group(6, 50, 1);   // headquarters
    group(9, 30, 1);   // cities
    // Factories carry an owner but an income of 0, so payRoundIncome pays nothing for them.
    group(12, 30, 0);  // factories: owned, no income
    return t;
}

// Every cell is plain with durability -1 and image 100, so a cell a test does not place pays
// nothing and serves no unit.
GameMap makeMap(int width, int height) {
    GameMap map(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) map[static_cast<size_t>(y)].push_back(MapCell{x, y, Plain, -1, 100});
    return map;
}

// Only the row and the durability change. The image keeps the plain value, which none of these
// tests read.
void place(GameMap& map, int x, int y, int row, int durability) {
    MapCell& c = map[static_cast<size_t>(y)][static_cast<size_t>(x)];
    c.terrain = row;
    c.durability = durability;
}

class MatchSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }

    TerrainTable terrain = makeTerrain();
    // Price 1000 makes the resupply and repair costs in the service cases round numbers. Price 5
    // makes both come to zero.
    UnitTypeTable unitTypes = {UnitType{.name = "tank", .price = 1000, .maxFuel = 99, .maxAmmo = 8, .maxHp = 100},
                               UnitType{.name = "scout", .price = 5, .maxFuel = 50, .maxAmmo = 2, .maxHp = 100}};
    GameMap map = makeMap(4, 3);
    UnitLists units;
    Players players;
    std::array<PlayerInput, 2> inputs;
    ImageBank bank{{1, 2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11, 12, 13, 14, 15}, 42};
};

// Every player field is filled with junk and the clock is set first, so each expectation proves
// that newMatch wrote the field. lastActionTime must equal the tick count set here.
TEST_F(MatchSetupTest, NewMatchEmptiesTheMatchAndGivesBothSidesTheirStart) {
    units[0].push_back(Unit{});
    units[1].push_back(Unit{});
    for (Player& p : players) {
        p.funds = 3;
        p.cursorX = 7;
        p.cursorY = 9;
        p.mode = 55;
        p.name = "old";
        p.type = 5;
        p.selIndex = 4;
        p.reachable = Grid(3, std::vector<int>(4, 1));
    }
    headless::setTicks(123456);

    newMatch(units, map, players, bank, inputs);

    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(units[0].empty());
    EXPECT_TRUE(units[1].empty());
    const char* names[2] = {"Red", "Blue"};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const Player& p = players[static_cast<size_t>(side)];
        EXPECT_EQ(p.name, names[side]);
        EXPECT_EQ(p.type, side == 0 ? Human : Computer);
        EXPECT_EQ(p.side, side);
        EXPECT_EQ(p.funds, 10000);
        EXPECT_EQ(p.cursorX, 0);
        EXPECT_EQ(p.cursorY, 0);
        EXPECT_EQ(p.mode, 0);
        EXPECT_EQ(p.input, &inputs[static_cast<size_t>(side)]);
        EXPECT_EQ(p.lastActionTime, 123456);
        EXPECT_EQ(p.cursorImage, 42);
        EXPECT_EQ(p.commandImages, &bank.command);
        EXPECT_EQ(p.menuImages, &bank.menu);
        EXPECT_EQ(p.infoImages, &bank.info);
        EXPECT_EQ(p.selIndex, 0);
        EXPECT_TRUE(p.reachable.empty());
    }
}

// newMatch runs again at each pad count. Side 1 starts on pad 1, like side 0, and moves to pad 2
// once two pads appear. The later counts 1 and 0 check that it stays on pad 2.
TEST_F(MatchSetupTest, SecondPadIsTakenBySideOneOnceTwoAreConnected) {
    struct Step {
        int padCount;
        int expectedPadIndex;
    };
    // Once switched it never goes back, even when a pad is unplugged later.
    const Step steps[] = {{0, 1}, {1, 1}, {2, 2}, {1, 2}, {0, 2}};
    for (const Step& s : steps) {
        headless::setPadCount(s.padCount);
        newMatch(units, map, players, bank, inputs);
        EXPECT_EQ(inputs[1].padIndex, s.expectedPadIndex) << "pads " << s.padCount;
        // Side 0 keeps pad 1 at every pad count.
        EXPECT_EQ(inputs[0].padIndex, 1);
    }
}

// Each owned income building pays ten times its durability: 20 gives 200, 5 gives 50, 30 gives 300
// and HQ 50 gives 500. Neutral rows pay nobody, and the factory pays 0.
TEST_F(MatchSetupTest, RoundIncomePaysOwnedBuildingsByTheirDurability) {
    players[0].funds = 1000;
    players[1].funds = 2000;
    place(map, 0, 0, City0, 20);        // 200 to side 0
    place(map, 1, 0, City0, 5);         // a damaged city pays less: 50
    place(map, 2, 0, City1, 30);        // 300 to side 1
    place(map, 3, 0, CityNeutral, 30);  // nobody
    place(map, 0, 1, Hq1, 50);          // 500 to side 1
    place(map, 1, 1, Factory0, 30);     // owned but no income
    payRoundIncome(players, map, terrain);
    EXPECT_EQ(players[0].funds, 1000 + 200 + 50);
    EXPECT_EQ(players[1].funds, 2000 + 300 + 500);
}

// All cases reuse cell (0, 0), and the other cells stay plain. In the last case, top durability
// pays 1,000,000, so the result is one short of the limit, with no clamping.
TEST_F(MatchSetupTest, RoundIncomeStopsAtTheFundsLimit) {
    struct Case {
        int funds;
        int durability;
        int expected;
    };
    const Case cases[] = {
        {kMaxFunds - 300, 30, kMaxFunds},        // exactly reaches the limit
        {kMaxFunds - 299, 30, kMaxFunds},        // would pass it by one
        {kMaxFunds, kDurabilityRange.high, kMaxFunds},
        {kMaxFunds - 1000001, kDurabilityRange.high, kMaxFunds - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.funds);
        players[0].funds = c.funds;
        place(map, 0, 0, City0, c.durability);
        payRoundIncome(players, map, terrain);
        EXPECT_EQ(players[0].funds, c.expected);
    }
}

// Every cell of the largest map a city of the most durable kind: one round pays 65,536 million,
// far beyond int, and the funds stop at the limit round after round.
TEST_F(MatchSetupTest, IncomeOfTheLargestMapSaturates) {
    // Cells alternate between City0 and City1, so each side owns half the cells. With 1,000,000
    // per cell, one round would far overflow int unless the sum is capped. Side 1 starts at the
    // cap and must stay there.
    GameMap large = makeMap(kMaxMapSide, kMaxMapSide);
    for (auto& row : large)
        for (MapCell& cell : row) {
            cell.terrain = (cell.x + cell.y) % 2 == 0 ? City0 : City1;
            cell.durability = kDurabilityRange.high;
        }
    players[0].funds = 0;
    players[1].funds = kMaxFunds;
    for (int round = 0; round < 3; ++round) {
        payRoundIncome(players, large, terrain);
        EXPECT_EQ(players[0].funds, kMaxFunds);
        EXPECT_EQ(players[1].funds, kMaxFunds);
    }
}

// One unit on a cell, one start-of-turn service.
struct ServiceCase {
    const char* name;
    int cellRow;
    int unitType;
    int hp;
    int fuel;
    int ammo;
    int funds;
    int expectedHp;
    int expectedFunds;
    bool resupplied;
};

// For the tank, resupply costs 10 and a repair point costs 100. In the first case 5000 - 10 - 3000
// = 1990. With 1010, the 10 for resupply leaves 1000, which buys 10 points, so hp goes from 30 to
// 40 and the funds end at 0.
const ServiceCase kServiceCases[] = {
    // Resupply 10; below half strength the 30 points double for 3000.
    {"repair below half", City0, 0, 30, 99, 4, 5000, 60, 1990, true},
    // After resupply 1000 buys 1000 / 100 = 10 points.
    {"repair as far as funds go", City0, 0, 30, 99, 4, 1010, 40, 0, true},
    // At or above half the missing points are filled: 30 for 3000.
    {"repair fills up", City0, 0, 70, 50, 8, 5000, 100, 1990, true},
    {"no supplies needed, no repair", City0, 0, 30, 99, 8, 5000, 30, 5000, false},
    {"cannot pay the resupply", City0, 0, 30, 99, 4, 9, 30, 9, false},
    {"full health only resupplied", City0, 0, 100, 10, 8, 5000, 100, 4990, true},
    {"enemy building", City1, 0, 30, 99, 4, 5000, 30, 5000, false},
    {"neutral building", CityNeutral, 0, 30, 99, 4, 5000, 30, 5000, false},
    {"own headquarters", Hq0, 0, 30, 99, 4, 5000, 60, 1990, true},
    {"plain ground", Plain, 0, 30, 99, 4, 5000, 30, 5000, false},
    // Price 5: supply and repair cost nothing, and nothing divides by the zero point price.
    {"free repair of a cheap type", City0, 1, 30, 1, 0, 0, 60, 0, true},
};

// Each case resets cell (1, 1) to durability 30 and places side 0's only unit there. Side 1's
// funds are set to 123 and must not move, because only side 0 is served.
TEST_F(MatchSetupTest, StartOfTurnServiceResuppliesAndRepairsOnOwnTerrain) {
    for (const ServiceCase& c : kServiceCases) {
        SCOPED_TRACE(c.name);
        place(map, 1, 1, c.cellRow, 30);
        const UnitType& type = unitTypes[static_cast<size_t>(c.unitType)];
        units[0] = {Unit{1, 1, true, c.unitType, c.hp, c.fuel, c.ammo, 77}};
        players[0].funds = c.funds;
        players[1].funds = 123;

        serviceUnits(0, players, map, terrain, units, unitTypes);

        const Unit& u = units[0][0];
        EXPECT_EQ(u.hp, c.expectedHp);
        EXPECT_EQ(players[0].funds, c.expectedFunds);
        EXPECT_EQ(u.ammo, c.resupplied ? type.maxAmmo : c.ammo);
        EXPECT_EQ(u.fuel, c.resupplied ? type.maxFuel : c.fuel);
        EXPECT_TRUE(u.acted);
        EXPECT_EQ(players[1].funds, 123);
    }
}

// Side 1 is served in list order from 3020. The first unit pays 10 for supplies plus 3000 to
// double 30 hp to 60, which leaves 10. That 10 resupplies the second unit, so its ammo reaches 8
// but no repair is affordable. Side 0's unit keeps ammo 0 and hp 30.
TEST_F(MatchSetupTest, EarlierUnitsSpendTheFundsOfLaterOnes) {
    place(map, 0, 0, City1, 30);
    place(map, 1, 0, City1, 30);
    place(map, 2, 0, City0, 30);
    units[1] = {Unit{0, 0, false, 0, 30, 0, 0, -1}, Unit{1, 0, false, 0, 30, 0, 0, -1}};
    units[0] = {Unit{2, 0, false, 0, 30, 0, 0, -1}};  // side 0's unit is not served on side 1's turn
    players[1].funds = 3020;
    players[0].funds = 5000;

    serviceUnits(1, players, map, terrain, units, unitTypes);

    // First: 10 + 3000. Second: resupply 10, then nothing left for repair.
    EXPECT_EQ(units[1][0].hp, 60);
    EXPECT_EQ(units[1][1].hp, 30);
    EXPECT_EQ(units[1][1].ammo, 8);
    EXPECT_EQ(players[1].funds, 0);
    EXPECT_EQ(units[0][0].hp, 30);
    EXPECT_EQ(units[0][0].ammo, 0);
    EXPECT_EQ(players[0].funds, 5000);
}

}  // namespace
