// The strong computer's purchases against an army stronger than its own: the money waits for the
// combat unit next turn's income pays for, instead of going to one more capture unit now; and in
// the race for neutral buildings, as many capture units as the enemy's.
#include "ai/strong_production.h"

#include <gtest/gtest.h>

#include <string>

#include "ai/computer_world.h"

using namespace world;

namespace {

struct SavingCase {
    const char* name;
    int ownTanks;  // beside side 0's two capture units, facing four enemy scouts
    bool buysACaptureUnit;
};

void PrintTo(const SavingCase& c, std::ostream* os) { *os << c.name; }

class SavingTest : public ::testing::TestWithParam<SavingCase> {};

TEST_P(SavingTest, BehindInArmsItSavesForTheCombatUnitRatherThanBuyACaptureUnit) {
    const SavingCase& c = GetParam();
    ComputerWorld w(field(14, 5));
    w.cell(0, 2).terrain = owned(Hq, 0);
    w.cell(13, 2).terrain = owned(Hq, 1);
    w.cell(1, 2).terrain = owned(Factory, 0);
    w.cell(0, 2).durability = 50;
    w.cell(1, 2).durability = 30;
    for (int x = 4; x <= 9; ++x) w.cell(x, 0).terrain = City;  // neutral: more capture units wanted
    w.add(0, Infantry, 2, 4);
    w.add(0, Infantry, 3, 4);
    for (int y = 0; y < 4; ++y) w.add(1, Scout, 12, y);
    for (int i = 0; i < c.ownTanks; ++i) w.add(0, Tank, 4 + i, 3);
    // The combat type that trades best and is paid for next (3000) is out of reach now, and
    // within it with the 800 the buildings bring next turn.
    w.player(0).funds = 2500;
    const PurchasePlan plan = planStrongProduction(w.position(0));
    bool captureUnit = false;
    std::string bought;
    for (const Command& buy : plan.purchases) {
        captureUnit = captureUnit || buy.unitType == Infantry;
        bought += " " + std::to_string(buy.unitType);
    }
    EXPECT_EQ(captureUnit, c.buysACaptureUnit) << "bought:" << bought;
}

INSTANTIATE_TEST_SUITE_P(Cases, SavingTest,
                         ::testing::Values(SavingCase{"behind", 0, false},
                                           // Even in arms, the capture unit is bought as before.
                                           SavingCase{"even", 4, true}),
                         [](const ::testing::TestParamInfo<SavingCase>& info) { return std::string(info.param.name); });

struct RaceCase {
    const char* name;
    int enemyCaptureUnits;  // against side 0's six
    bool citiesNeutral;     // the twelve cities still to race for, or the enemy's already
    bool buysACaptureUnit;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RaceTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RaceTest, InTheRaceForNeutralBuildingsItMatchesTheEnemysCaptureUnits) {
    const RaceCase& c = GetParam();
    ComputerWorld w(field(20, 7));
    w.cell(0, 3).terrain = owned(Hq, 0);
    w.cell(19, 3).terrain = owned(Hq, 1);
    w.cell(1, 3).terrain = owned(Factory, 0);
    w.cell(0, 3).durability = 50;
    w.cell(19, 3).durability = 50;
    w.cell(1, 3).durability = 30;
    for (int x = 4; x <= 15; ++x) w.cell(x, 0).terrain = c.citiesNeutral ? City : owned(City, 1);
    for (int i = 0; i < 6; ++i) w.add(0, Infantry, 2 + i, 5);
    for (int i = 0; i < c.enemyCaptureUnits; ++i) w.add(1, Infantry, 17 - i, 6);
    w.add(0, Tank, 3, 3);
    w.add(1, Tank, 16, 3);
    // Too little for any combat type: the money either waits for one or buys a capture unit.
    w.player(0).funds = 2500;
    const PurchasePlan plan = planStrongProduction(w.position(0));
    bool captureUnit = false;
    std::string bought;
    for (const Command& buy : plan.purchases) {
        captureUnit = captureUnit || buy.unitType == Infantry;
        bought += " " + std::to_string(buy.unitType);
    }
    EXPECT_EQ(captureUnit, c.buysACaptureUnit) << "bought:" << bought;
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceTest,
                         ::testing::Values(RaceCase{"outnumbered", 9, true, true},
                                           RaceCase{"notOutnumbered", 5, true, false},
                                           // Nothing neutral left to race for: six are enough.
                                           RaceCase{"nothingNeutralLeft", 9, false, false}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}  // namespace
