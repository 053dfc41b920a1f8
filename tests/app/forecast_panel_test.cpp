// The attack forecast in the frame: while 攻撃 is highlighted and while a target is chosen, the
// panel shows what the battle then really does.
#include "app/hud/forecast_panel.h"

#include <algorithm>

#include "data/rule_tables.h"
#include "match/match_fixture.h"
#include "platform/catalog.h"
#include "platform/game_folders.h"

namespace {

class ForecastPanelTest : public MatchTest {
public:
    // The panel's lines of the last frame, top to bottom.
    static std::vector<std::string> panelLines(int x) {
        std::vector<std::string> lines;
        for (const auto& t : headless::texts())
            if (t.x == x + 40 || t.x == x + 4) lines.push_back(t.text);
        return lines;
    }
    int hpAfterBattle(int side, int x, int y) {
        for (const Unit& u : game.units[static_cast<size_t>(side)])
            if (u.x == x && u.y == y) return u.hp;
        return 0;
    }
};

struct ForecastCase {
    const char* name;
    int attackerKind, attackerHp;
    int defenderKind, defenderHp, defenderAmmo;
    char ground;  // map code under the defender
    const char* targetLine;
    const char* counterLine;
    int defenderAfter, attackerAfter;  // what the battle leaves; 0 = destroyed
};

// Test types: infantry attack 40 defence 30, tank attack 80 defence 60; forest cover 20.
const ForecastCase kCases[] = {
    {"plain ground", Tank, 10, Infantry, 10, 9, '.', "10→5 (-5)", "10→10 無傷", 5, 10},
    {"cover of the forest", Tank, 10, Infantry, 10, 9, 'f', "10→7 (-3)", "10→10 無傷", 7, 10},
    {"hurt attacker hits less and is hit back", Tank, 4, Infantry, 10, 9, '.', "10→10 無傷", "4→3 (-1)", 10, 3},
    {"destroyed defender", Tank, 10, Infantry, 2, 9, '.', "2→0 撃破", "10→10 無傷", 0, 10},
    {"defender without ammunition", Tank, 10, Tank, 10, 0, '.', "10→8 (-2)", "反撃なし", 8, 10},
    {"both hurt", Tank, 10, Tank, 10, 8, '.', "10→8 (-2)", "10→8 (-2)", 8, 8},
    {"counter destroys the attacker", Infantry, 1, Tank, 10, 8, '.', "10→10 無傷", "1→0 撃破", 10, 0},
};

TEST_F(ForecastPanelTest, NumbersAreWhatTheBattleDoes) {
    for (const ForecastCase& c : kCases) {
        SCOPED_TRACE(c.name);
        game.units = {};
        me().mode = Browse;
        setPlainMap(10, 8);
        setCell(3, 2, rowForCode(c.ground), -1);
        addUnit(0, c.attackerKind, 2, 2);
        addUnit(1, c.defenderKind, 3, 2);
        unit(0, 0).hp = c.attackerHp;
        unit(1, 0).hp = c.defenderHp;
        unit(1, 0).ammo = c.defenderAmmo;
        openCommandMenu(2, 2, 2, 2);
        // Not while another item is highlighted.
        highlight(WaitItem);
        loopFrame();
        EXPECT_TRUE(panelLines(540 - 8 - kForecastWidth).empty());

        highlight(AttackItem);
        loopFrame();
        const std::string attackerName = game.unitTypes[static_cast<size_t>(c.attackerKind)].name;
        const std::string defenderName = game.unitTypes[static_cast<size_t>(c.defenderKind)].name;
        EXPECT_EQ(panelLines(540 - 8 - kForecastWidth),
                  (std::vector<std::string>{"攻撃の予測", "相手 " + defenderName, c.targetLine,
                                            "反撃 " + attackerName, c.counterLine}));

        // One target: the attack starts at once; the battle leaves what the panel said.
        loopFrame({kKeyReturn});
        for (int i = 0; i < 300 && me().mode != Browse && me().mode != Victory; ++i) loopFrame();
        EXPECT_EQ(hpAfterBattle(1, 3, 2), c.defenderAfter);
        EXPECT_EQ(hpAfterBattle(0, 2, 2), c.attackerAfter);
    }
}

// A blow on a unit wears the building under it: the panel says by how much, or that it is wrecked,
// for the defender's ground and the attacker's, and the battle leaves the ground as it said.
TEST_F(ForecastPanelTest, TheBuildingUnderEachUnitWearsAsTheBattleWearsIt) {
    struct WearCase {
        const char* name;
        int defenderGround, defenderDurability;
        int attackerGround, attackerDurability;
        int defenderKind;
        const char* defenderWear;  // "" when the panel shows none
        const char* attackerWear;
    };
    // A tank's blow of 80 against a city's cover of 20 takes 6; the infantry's answer of 40, 2.
    const WearCase cases[] = {
        {"a city under the defender", CityNeutral, 30, Plain, -1, Infantry, "建物 30→24", ""},
        {"a city worn down to ruins", City1, 5, Plain, -1, Infantry, "建物 5→0 破壊", ""},
        {"the counter wears the attacker's city", Plain, -1, City0, 30, Infantry, "", "建物 30→28"},
        {"indestructible ground takes nothing", Plain, -1, Plain, -1, Infantry, "", ""},
    };
    for (const WearCase& c : cases) {
        SCOPED_TRACE(c.name);
        game.units = {};
        me().mode = Browse;
        setPlainMap(10, 8);
        setCell(3, 2, c.defenderGround, c.defenderDurability);
        setCell(2, 2, c.attackerGround, c.attackerDurability);
        addUnit(0, Tank, 2, 2);
        addUnit(1, c.defenderKind, 3, 2);
        openCommandMenu(2, 2, 2, 2);
        highlight(AttackItem);
        loopFrame();
        const std::vector<std::string> lines = panelLines(540 - 8 - kForecastWidth);
        auto shows = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
        if (*c.defenderWear) {
            EXPECT_TRUE(shows(c.defenderWear)) << testing::PrintToString(lines);
        }
        if (*c.attackerWear) {
            EXPECT_TRUE(shows(c.attackerWear)) << testing::PrintToString(lines);
        }
        if (!*c.defenderWear && !*c.attackerWear) {
            EXPECT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
        }
        const CombatForecast said =
            forecastCombat(game.units, game.map, game.unitTypes, game.terrainTypes, 2, 2, 3, 2);
        loopFrame({kKeyReturn});
        for (int i = 0; i < 300 && me().mode != Browse && me().mode != Victory; ++i) loopFrame();
        EXPECT_EQ(cell(3, 2).terrain, said.defenderCell.terrain);
        EXPECT_EQ(cell(3, 2).durability, said.defenderCell.durability);
        EXPECT_EQ(cell(2, 2).durability, said.attackerCell.durability);
    }
}

// With several targets the panel follows the choice, and goes to the left of the menu column
// when the cursor is in the right half.
TEST_F(ForecastPanelTest, FollowsTheChosenTarget) {
    setPlainMap(20, 8);
    setCell(12, 3, Forest, -1);
    addUnit(0, Tank, 12, 0);
    addUnit(1, Infantry, 13, 2);
    addUnit(1, Infantry, 12, 3);  // both next to (12,2), where the tank goes
    openCommandMenu(12, 0, 12, 2);
    highlight(AttackItem);
    loopFrame();
    const int x = 90 + 64 + 8;
    // (13,2) is first in the list and so first in the choice.
    EXPECT_EQ(panelLines(x)[0], "攻撃の予測 1/2");
    EXPECT_EQ(panelLines(x)[2], "10→5 (-5)");
    loopFrame({kKeyReturn});
    ASSERT_EQ(me().mode, TargetSelect);
    loopFrame();
    EXPECT_EQ(panelLines(x)[0], "攻撃の予測 1/2");
    loopFrame({kKeyRight}, 200);
    loopFrame();
    EXPECT_EQ(panelLines(x)[0], "攻撃の予測 2/2");
    EXPECT_EQ(panelLines(x)[2], "10→7 (-3)");  // the one in the forest
}

// Every pairing of the shipped unit types, in both languages, with the longest lines the panel can
// have (a hurt unit, a building worn under each): no word runs out of the panel.
TEST_F(ForecastPanelTest, EveryPairingOfTheShippedTypesFitsThePanelInBothLanguages) {
    UnitTypeTable shipped;
    TerrainTable shippedTerrain;
    std::vector<TableProblem> problems;
    ASSERT_EQ(readTables(std::string(VORTMARK_SOURCE_DIR) + "/game/gamedata", shipped, shippedTerrain, problems), TableStatus::Ok);
    game.unitTypes = shipped;
    setPlainMap(10, 8);
    setCell(3, 2, CityNeutral, 30);
    setCell(2, 2, City0, 30);
    for (int language : {kLanguageJapanese, kLanguageEnglish}) {
        ASSERT_EQ(sys::setLanguage(language), "");
        for (int attacker = 0; attacker < static_cast<int>(shipped.size()); ++attacker)
            for (int defender = 0; defender < static_cast<int>(shipped.size()); ++defender) {
                game.units = {};
                addUnit(0, attacker, 2, 2);
                addUnit(1, defender, 3, 2);
                game.units[1][0].hp = 9;
                gfx::clear();
                drawForecastPanel(game.units, game.map, game.unitTypes, game.terrainTypes, {2, 2}, {3, 2}, 1, 2,
                                  MenuPlace{90});  // the keys' column
                for (const headless::TextShown& t : headless::overflows())
                    ADD_FAILURE() << shipped[static_cast<size_t>(attacker)].name << " on "
                                  << shipped[static_cast<size_t>(defender)].name << ": " << headless::describeOverflow(t);
                EXPECT_GE(headless::texts().size(), 5u);
            }
    }
    sys::setLanguage(kLanguageJapanese);
}

}  // namespace
