#include "rules/combat.h"

#include <gtest/gtest.h>

namespace {

enum Row { Plain = 0, Fort = 1, Ruin = 2, Wall = 3, Rubble = 4 };

TerrainTable makeTerrain() {
    TerrainTable t(5);
    t[Plain] = TerrainType{.name = "plain", .defence = 0, .durability = -1, .wreckTo = Plain, .image = 200};
    t[Fort] = TerrainType{.name = "fort", .defence = 10, .durability = 5, .wreckTo = Ruin, .image = 201};
    t[Ruin] = TerrainType{.name = "ruin", .defence = 0, .durability = -1, .wreckTo = Ruin, .image = 202};
    t[Wall] = TerrainType{.name = "wall", .defence = 0, .durability = 8, .wreckTo = Rubble, .image = 203};
    t[Rubble] = TerrainType{.name = "rubble", .defence = 0, .durability = 3, .wreckTo = Plain, .image = 204};
    return t;
}

UnitType typeWith(int attack, int defence) {
    UnitType t;
    t.attack = attack;
    t.defence = defence;
    t.maxHp = 100;
    return t;
}

// Attacker at (0, 0) for side 0, defender at (1, 0) for side 1, on a 3 x 2 map of plain ground.
struct Battle {
    TerrainTable terrain = makeTerrain();
    UnitTypeTable types;
    GameMap map;
    UnitLists units;

    Battle() {
        map.assign(2, {});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) map[static_cast<size_t>(y)].push_back(MapCell{x, y, Plain, -1, 200});
    }
    void setCell(int x, int y, int row, int durability) {
        MapCell& c = map[static_cast<size_t>(y)][static_cast<size_t>(x)];
        c.terrain = row;
        c.durability = durability;
        c.image = terrain[static_cast<size_t>(row)].image;
    }
    // Adds a type and a unit of it.
    void addUnit(int side, int x, int y, int attack, int defence, int hp, int ammo) {
        types.push_back(typeWith(attack, defence));
        units[static_cast<size_t>(side)].push_back(
            Unit{x, y, false, static_cast<int>(types.size()) - 1, hp, 40, ammo, 300 + static_cast<int>(types.size())});
    }
    void fight() { resolveCombat(units, map, types, terrain, 0, 0, 1, 0); }
    const MapCell& cell(int x, int y) const { return map[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
};

bool sameUnit(const Unit& a, const Unit& b) {
    return a.x == b.x && a.y == b.y && a.acted == b.acted && a.type == b.type && a.hp == b.hp && a.fuel == b.fuel &&
           a.ammo == b.ammo && a.image == b.image;
}

bool sameCell(const MapCell& a, const MapCell& b) {
    return a.x == b.x && a.y == b.y && a.terrain == b.terrain && a.durability == b.durability && a.image == b.image;
}

// The forecast taken before the battle leaves the match as it is and tells exactly what the
// battle then does to the two units (one each side) and their cells.
void fightCheckingForecast(Battle& b) {
    const UnitLists before = b.units;
    const GameMap mapBefore = b.map;
    const CombatForecast f = forecastCombat(b.units, b.map, b.types, b.terrain, 0, 0, 1, 0);
    // Weighing the two units on their cells directly tells the same.
    const CombatForecast g = forecastBattle(b.units[0][0], b.cell(0, 0), b.units[1][0], b.cell(1, 0), b.types, b.terrain);
    EXPECT_EQ(g.attackerLoss, f.attackerLoss);
    EXPECT_EQ(g.defenderLoss, f.defenderLoss);
    EXPECT_TRUE(sameCell(g.attackerCell, f.attackerCell));
    EXPECT_TRUE(sameCell(g.defenderCell, f.defenderCell));
    for (size_t side = 0; side < 2; ++side) {
        ASSERT_EQ(b.units[side].size(), before[side].size());
        for (size_t i = 0; i < before[side].size(); ++i) EXPECT_TRUE(sameUnit(b.units[side][i], before[side][i]));
    }
    for (size_t y = 0; y < b.map.size(); ++y)
        for (size_t x = 0; x < b.map[y].size(); ++x) EXPECT_TRUE(sameCell(b.map[y][x], mapBefore[y][x]));
    b.fight();
    const int hpAfter[2] = {before[0][0].hp - f.attackerLoss, before[1][0].hp - f.defenderLoss};
    for (size_t side = 0; side < 2; ++side) {
        ASSERT_EQ(b.units[side].size(), hpAfter[side] > 0 ? 1u : 0u) << "side " << side;
        if (hpAfter[side] > 0) {
            EXPECT_EQ(b.units[side][0].hp, hpAfter[side]) << "side " << side;
        }
    }
    ASSERT_TRUE(f.attackerOnMap && f.defenderOnMap);
    EXPECT_TRUE(sameCell(b.cell(0, 0), f.attackerCell));
    EXPECT_TRUE(sameCell(b.cell(1, 0), f.defenderCell));
}

TEST(CombatTest, WorkedExample) {
    Battle b;
    b.addUnit(0, 0, 0, 60, 20, 10, 9);   // A1 = 60, D1 = 20 on plain
    b.addUnit(1, 1, 0, 30, 40, 10, 3);   // A2 = 30, D2 = 40 + 10 on the fort
    b.setCell(1, 0, Fort, 5);
    b.fight();

    ASSERT_EQ(b.units[0].size(), 1u);
    ASSERT_EQ(b.units[1].size(), 1u);
    EXPECT_EQ(b.units[1][0].hp, 9);  // (60 - 50) div 10
    EXPECT_EQ(b.units[0][0].hp, 9);  // (30 - 20) div 10
    EXPECT_EQ(b.units[0][0].ammo, 8);
    EXPECT_EQ(b.units[1][0].ammo, 2);
    // (60 - 10) div 10 = 5 wrecks the fort into the ruin, which cannot be damaged.
    EXPECT_EQ(b.cell(1, 0).terrain, Ruin);
    EXPECT_EQ(b.cell(1, 0).image, 202);
    EXPECT_EQ(b.cell(1, 0).durability, -1);
    EXPECT_EQ(b.cell(0, 0).terrain, Plain);
    EXPECT_EQ(b.cell(0, 0).durability, -1);
}

struct UnitCase {
    const char* name;
    int aAttack, aDefence, aHp, aAmmo;
    int dAttack, dDefence, dHp, dAmmo;
    int aHpAfter, dHpAfter;  // 0: removed from its list
    int aAmmoAfter, dAmmoAfter;
};

const UnitCase kUnitCases[] = {
    {"difference below 10 costs nothing", 59, 0, 10, 1, 0, 50, 10, 0, 10, 10, 0, 0},
    {"negative difference costs nothing", 30, 90, 10, 1, 30, 90, 10, 1, 10, 10, 0, 0},
    // 29 div 10 x 7 = 14, not 29 x 7 div 10 = 20.
    {"division before multiplication", 29, 0, 7, 1, 0, 0, 10, 0, 7, 9, 0, 0},
    {"exactly ten per hit point destroys", 100, 0, 10, 1, 0, 0, 10, 0, 10, 0, 0, 0},
    {"one hit point short survives", 100, 0, 10, 1, 0, 0, 11, 0, 10, 1, 0, 0},
    {"attacker without ammunition does no harm", 100, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0, 0},
    {"defender without ammunition does not strike back", 10, 0, 10, 5, 100, 0, 10, 0, 10, 9, 4, 0},
    // The defender answers with the hit points it had before the blow that destroys it.
    {"destroyed defender still strikes back", 100, 0, 10, 5, 50, 0, 10, 5, 5, 0, 4, 0},
    {"both destroyed", 100, 0, 10, 5, 100, 0, 10, 5, 0, 0, 0, 0},
};

TEST(CombatTest, HitPointsAmmunitionAndDestruction) {
    for (const UnitCase& c : kUnitCases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.addUnit(0, 0, 0, c.aAttack, c.aDefence, c.aHp, c.aAmmo);
        b.addUnit(1, 1, 0, c.dAttack, c.dDefence, c.dHp, c.dAmmo);
        fightCheckingForecast(b);
        ASSERT_EQ(b.units[0].size(), c.aHpAfter > 0 ? 1u : 0u);
        ASSERT_EQ(b.units[1].size(), c.dHpAfter > 0 ? 1u : 0u);
        if (c.aHpAfter > 0) {
            EXPECT_EQ(b.units[0][0].hp, c.aHpAfter);
            EXPECT_EQ(b.units[0][0].ammo, c.aAmmoAfter);
        }
        if (c.dHpAfter > 0) {
            EXPECT_EQ(b.units[1][0].hp, c.dHpAfter);
            EXPECT_EQ(b.units[1][0].ammo, c.dAmmoAfter);
        }
    }
}

struct TerrainCase {
    const char* name;
    int aAmmo;
    int row, durability;  // under the defender
    int rowAfter, durabilityAfter, imageAfter;
};

// The attacker hits with 120 (attack 120, 10 hit points); the defender cannot be hurt by it or
// hurt back, so only the ground shows the blow.
const TerrainCase kTerrainCases[] = {
    {"indestructible ground", 1, Plain, -1, Plain, -1, 200},
    {"worn down but standing", 1, Fort, 12, Fort, 1, 201},  // (120 - 10) div 10 = 11
    {"wrecked at exactly 0", 1, Fort, 11, Ruin, -1, 202},
    // The wall turns into rubble with rubble's durability; the same blow does not wreck it again.
    {"wrecked only once per battle", 1, Wall, 8, Rubble, 3, 204},
    {"no ammunition, no damage", 0, Fort, 1, Fort, 1, 201},
};

TEST(CombatTest, GroundUnderTheDefender) {
    for (const TerrainCase& c : kTerrainCases) {
        SCOPED_TRACE(c.name);
        Battle b;
        b.addUnit(0, 0, 0, 120, 0, 10, c.aAmmo);
        b.addUnit(1, 1, 0, 0, 1000, 10, 0);
        b.setCell(1, 0, c.row, c.durability);
        fightCheckingForecast(b);
        EXPECT_EQ(b.cell(1, 0).terrain, c.rowAfter);
        EXPECT_EQ(b.cell(1, 0).durability, c.durabilityAfter);
        EXPECT_EQ(b.cell(1, 0).image, c.imageAfter);
        EXPECT_EQ(b.units[1].size(), 1u);
    }
}

TEST(CombatTest, GroundIsDamagedWhenItsUnitIsDestroyedAndOnlyByTheOtherSide) {
    Battle b;
    b.addUnit(0, 0, 0, 60, 0, 10, 1);  // A1 = 60 destroys the defender and hits its fort
    b.addUnit(1, 1, 0, 40, 0, 5, 1);   // A2 = 20 hits the attacker's wall
    b.setCell(1, 0, Fort, 9);
    b.setCell(0, 0, Wall, 8);
    fightCheckingForecast(b);
    EXPECT_TRUE(b.units[1].empty());
    EXPECT_EQ(b.cell(1, 0).durability, 9 - 5);  // (60 - 10) div 10
    EXPECT_EQ(b.cell(0, 0).durability, 8 - 2);  // (20 - 0) div 10
    EXPECT_EQ(b.units[0][0].hp, 10 - 2);
}

TEST(CombatTest, BystandersKeepTheirStateAndOrder) {
    Battle b;
    b.addUnit(0, 2, 0, 80, 80, 10, 5);  // side 0 bystander before the attacker
    b.addUnit(0, 0, 0, 10, 0, 1, 5);    // the attacker, destroyed by the answer
    b.addUnit(0, 2, 1, 80, 80, 10, 5);  // side 0 bystander after it
    b.addUnit(1, 0, 1, 80, 80, 10, 5);  // side 1 bystander next to the attacker
    b.addUnit(1, 1, 0, 90, 90, 10, 5);  // the defender
    for (auto& list : b.units)
        for (Unit& u : list) {
            u.acted = true;
            u.fuel = 17;
        }
    const UnitLists before = b.units;
    b.fight();

    ASSERT_EQ(b.units[0].size(), 2u);
    ASSERT_EQ(b.units[1].size(), 2u);
    EXPECT_TRUE(sameUnit(b.units[0][0], before[0][0]));
    EXPECT_TRUE(sameUnit(b.units[0][1], before[0][2]));
    EXPECT_TRUE(sameUnit(b.units[1][0], before[1][0]));
    // The defender spent a shot; nothing else of it but its hit points may change.
    const Unit& defender = b.units[1][1];
    EXPECT_EQ(defender.ammo, 4);
    EXPECT_EQ(defender.hp, 10);
    EXPECT_TRUE(defender.acted);
    EXPECT_EQ(defender.fuel, 17);
    EXPECT_EQ(defender.image, before[1][1].image);
}

}  // namespace
