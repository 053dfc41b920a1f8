// The battle animation, frame by frame: figures on the backdrops, the lost ones exploding and
// vanishing, the numbers counting down, the skip, and one battle after another.
#include "match/battle_display.h"
#include "rules/combat.h"

#include <filesystem>

#include "match/match_fixture.h"

namespace {

struct Place {
    int who;  // 0 attacker, 1 defender
    int k;    // figure number
    int x;
    int y;
};

// Row r holds figures 5 - r and 10 - r of each unit: the attacker's to the left of the middle,
// the defender's to the right.
const Place kPlaces[5][4] = {
    {{0, 5, 230, 240}, {0, 10, 190, 240}, {1, 5, 410, 240}, {1, 10, 450, 240}},
    {{0, 4, 246, 256}, {0, 9, 206, 256}, {1, 4, 394, 256}, {1, 9, 434, 256}},
    {{0, 3, 262, 272}, {0, 8, 222, 272}, {1, 3, 378, 272}, {1, 8, 418, 272}},
    {{0, 2, 278, 288}, {0, 7, 238, 288}, {1, 2, 362, 288}, {1, 7, 402, 288}},
    {{0, 1, 294, 304}, {0, 6, 254, 304}, {1, 1, 346, 304}, {1, 6, 386, 304}},
};

struct Draw {
    int handle;
    int x;
    int y;
    bool mirrored;
    bool operator==(const Draw&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Draw& d) {
    return os << "{" << d.handle << " at " << d.x << "," << d.y << (d.mirrored ? " mirrored" : "") << "}";
}

// What one battle shows, as the pictures of frame F should be drawn.
struct Shown {
    int before[2];
    int after[2];
    int backdrop[2];
    int picture[2];

    int number(int who, int frame) const {
        // The numbers fall by one after the frames 60, 65, 70, ... down to the final value.
        const int falls = frame <= 60 ? 0 : (frame - 61) / 5 + 1;
        return std::max(after[who], before[who] - falls);
    }
    std::vector<Draw> frame(int f, const std::vector<int>& explosion, const std::vector<int>& numbers) const {
        std::vector<Draw> out{{backdrop[0], 120, 140, false}, {backdrop[1], 320, 140, false}};
        for (const auto& row : kPlaces) {
            for (const Place& p : row) {
                const int lost = before[p.who] - after[p.who];
                const bool shown = p.k <= before[p.who] && (f < 72 || p.k > lost);
                if (shown) out.push_back({picture[p.who], p.x, p.y, p.who == 1});
            }
            for (const Place& p : row) {
                const int lost = before[p.who] - after[p.who];
                if (f >= 60 && f <= 105 && p.k <= lost)
                    out.push_back({explosion[static_cast<size_t>((f - 60) / 3)], p.x, p.y, false});
            }
        }
        out.push_back({numbers[static_cast<size_t>(number(0, f))], 290, 110, false});
        out.push_back({numbers[static_cast<size_t>(number(1, f))], 320, 110, false});
        return out;
    }
};

std::vector<Draw> drawn() {
    std::vector<Draw> out;
    for (const auto& d : headless::images()) out.push_back({d.handle, d.x, d.y, d.mirrored});
    return out;
}

class BattleDisplayTest : public MatchTest {
public:
    void SetUp() override {
        MatchTest::SetUp();
        setMap({"A.....", "..f...", "....m.", ".....B"});
    }
    // The rules fight the battle between the two cells, the display noting the units before and
    // after, as the executor does when an attack is carried out.
    void fight(BattleDisplay& b, Cell from, Cell to) {
        noteBattleBefore(b, game.units, game.map, game.unitTypes, game.terrainTypes, from, to);
        resolveCombat(game.units, game.map, game.unitTypes, game.terrainTypes, from[0], from[1], to[0], to[1]);
        noteBattleAfter(b, game.units, from, to);
    }
    // A frame of the display; a battle not yet under way is fought first.
    int frame(bool skip, Cell from, Cell to) {
        gfx::clear();
        if (!underWay) fight(game.battle, from, to);
        const int ended = showFrame(game.battle, skip, from, to);
        underWay = ended == 0;
        return ended;
    }
    // A frame of the battle as the match screen has it: moved on, and what it showed drawn.
    int showFrame(BattleDisplay& b, bool skip, Cell from, Cell to) {
        FrameShow show;
        const int ended = advanceBattle(b, skip, from, to, &show);
        drawFrameShow(show, me(), game.unitTypes, b, ViewPlacement{});
        return ended;
    }
    bool underWay = false;
    void playAll(const Shown& expected, Cell from, Cell to) {
        for (int f = 0; f < 150; ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            EXPECT_EQ(frame(false, from, to), f == 149 ? 1 : 0);
            ASSERT_EQ(drawn(), expected.frame(f, game.battle.explosion, game.battle.numbers));
        }
    }
    void expectIdle() {
        EXPECT_EQ(game.battle.frame, 0);
        EXPECT_EQ(game.battle.before[0], 0);
        EXPECT_EQ(game.battle.before[1], 0);
        EXPECT_EQ(game.battle.after[0], 0);
        EXPECT_EQ(game.battle.after[1], 0);
        EXPECT_EQ(game.battle.backdrop[0], -1);
        EXPECT_EQ(game.battle.picture[1], -1);
    }
};

// Tank against infantry in the forest: the infantry loses 3 of 10, the tank nothing.
TEST_F(BattleDisplayTest, FiguresExplosionsAndNumbersFrameByFrame) {
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    const Shown expected{{10, 10},
                         {10, 7},
                         {tile(kBackdropTile + Plain), tile(kBackdropTile + Forest)},
                         {tile(kUnitTile + 2 * Tank), tile(kUnitTile + 2 * Infantry + 1)}};
    playAll(expected, {1, 1}, {2, 1});
    EXPECT_EQ(unit(1, 0).hp, 7);
    expectIdle();
}

TEST_F(BattleDisplayTest, LostFiguresExplodeThenVanish) {
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    const int infantry = tile(kUnitTile + 2 * Infantry + 1);
    const int numberSeven = tile(kNumberTile + 7);
    for (int f = 0; f <= 106; ++f) {
        frame(false, {1, 1}, {2, 1});
        if (f == 59) {
            EXPECT_TRUE(drawnAt(infantry, 346, 304));
            EXPECT_FALSE(drawnAt(tile(kExplosionTile), 346, 304));
        }
        if (f == 60) {
            EXPECT_TRUE(drawnAt(tile(kExplosionTile), 346, 304));
        }
        if (f == 71) {
            EXPECT_TRUE(drawnAt(infantry, 378, 272));  // figure 3, about to go
            EXPECT_TRUE(drawnAt(tile(kExplosionTile + 3), 378, 272));
            EXPECT_TRUE(drawnAt(numberSeven, 320, 110));
        }
        if (f == 72) {
            EXPECT_FALSE(drawnAt(infantry, 346, 304));
            EXPECT_FALSE(drawnAt(infantry, 362, 288));
            EXPECT_FALSE(drawnAt(infantry, 378, 272));
            EXPECT_TRUE(drawnAt(infantry, 394, 256));  // figure 4 stays
            EXPECT_TRUE(drawnAt(tile(kExplosionTile + 4), 346, 304));
        }
        if (f == 105) {
            EXPECT_TRUE(drawnAt(tile(kExplosionTile + 15), 362, 288));
        }
        if (f == 106) {
            for (int k = 0; k < 16; ++k) EXPECT_FALSE(drawnAt(tile(kExplosionTile + k), 346, 304));
        }
    }
}

// A unit of 3 hit points has figures 1 to 3 only; destroyed, all of them go and its number
// falls to 0.
TEST_F(BattleDisplayTest, DestroyedUnitOfThreeHitPoints) {
    addUnit(1, Tank, 4, 1);
    addUnit(0, Infantry, 4, 2);
    unit(0, 0).hp = 3;
    // Blue attacks: its tank is the attacker on the left, Red's infantry on the mountain the
    // mirrored defender.
    const Shown expected{{10, 3},
                         {10, 0},
                         {tile(kBackdropTile + Plain), tile(kBackdropTile + Mountain)},
                         {tile(kUnitTile + 2 * Tank + 1), tile(kUnitTile + 2 * Infantry)}};
    frame(false, {4, 1}, {4, 2});
    ASSERT_EQ(drawn(), expected.frame(0, game.battle.explosion, game.battle.numbers));
    int defenderFigures = 0;
    for (const auto& d : headless::images()) defenderFigures += d.mirrored ? 1 : 0;
    EXPECT_EQ(defenderFigures, 3);
    EXPECT_TRUE(drawnAt(tile(kUnitTile + 2 * Infantry), 378, 272));  // figure 3
    EXPECT_FALSE(drawnAt(tile(kUnitTile + 2 * Infantry), 394, 256));
    EXPECT_TRUE(game.units[0].empty());
    for (int f = 1; f < 150; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        EXPECT_EQ(frame(false, {4, 1}, {4, 2}), f == 149 ? 1 : 0);
        ASSERT_EQ(drawn(), expected.frame(f, game.battle.explosion, game.battle.numbers));
    }
}

// The combat happens on the first frame whatever the skip flag says; skipped there, that one
// frame is all that is shown.
TEST_F(BattleDisplayTest, SkipOnTheFirstFrame) {
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    EXPECT_EQ(frame(true, {1, 1}, {2, 1}), 1);
    EXPECT_EQ(unit(1, 0).hp, 7);
    EXPECT_TRUE(drawnAt(tile(kBackdropTile + Forest), 320, 140));
    EXPECT_TRUE(drawnAt(tile(kNumberTile + 10), 320, 110));
    expectIdle();
    // The next call is a new battle: the infantry (now 7) is fought again.
    EXPECT_EQ(frame(false, {1, 1}, {2, 1}), 0);
    EXPECT_TRUE(drawnAt(tile(kNumberTile + 7), 320, 110));
    EXPECT_EQ(unit(1, 0).hp, 4);
}

TEST_F(BattleDisplayTest, SecondBattleShowsItsOwnValues) {
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    addUnit(1, Scout, 3, 2);
    addUnit(0, Infantry, 4, 2);
    for (int f = 0; f < 20; ++f) frame(false, {1, 1}, {2, 1});
    EXPECT_EQ(frame(true, {1, 1}, {2, 1}), 1);
    expectIdle();
    // Blue's scout on plain attacks Red's infantry of 6 on the mountain: 50 against 3 x 6 + 30,
    // too little to cost a hit point, so nothing explodes and the numbers stay.
    unit(0, 1).hp = 6;
    const Shown expected{{10, 6},
                         {10, 6},
                         {tile(kBackdropTile + Plain), tile(kBackdropTile + Mountain)},
                         {tile(kUnitTile + 2 * Scout + 1), tile(kUnitTile + 2 * Infantry)}};
    for (int f = 0; f < 80; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        frame(false, {3, 2}, {4, 2});
        ASSERT_EQ(drawn(), expected.frame(f, game.battle.explosion, game.battle.numbers));
    }
}

// Half-transparent black over the whole map, and blending off again afterwards.
TEST_F(BattleDisplayTest, VeilDarkensTheMap) {
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    gfx::clear();
    gfx::rect(0, 0, 640, 480, gfx::color(255, 255, 255), true);
    fight(game.battle, {1, 1}, {2, 1});
    showFrame(game.battle, false, {1, 1}, {2, 1});
    const uint32_t veiled = headless::pixel(5, 5);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((veiled >> shift) & 0xFF), 127, 1);
    gfx::rect(0, 0, 10, 10, gfx::color(255, 255, 255), true);
    EXPECT_EQ(headless::pixel(5, 5), 0xFFFFFFu);
}

// The first battle of the run cuts explosion.png into 16 frames of 32 x 32 and number.png into
// 11 tiles of 30 x 30, from the working directory.
TEST_F(BattleDisplayTest, PicturesAreCutAtTheFirstBattle) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path / "img");
    ASSERT_TRUE(writeTiledPng(folder.file("img/explosion.png"), 16, 1, 32, 32));
    ASSERT_TRUE(writeTiledPng(folder.file("img/number.png"), 11, 1, 30, 30));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    BattleDisplay fresh;
    addUnit(0, Tank, 1, 1);
    addUnit(1, Infantry, 2, 1);
    fight(fresh, {1, 1}, {2, 1});
    std::filesystem::current_path(previous);
    ASSERT_EQ(fresh.explosion.size(), 16u);
    ASSERT_EQ(fresh.numbers.size(), 11u);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(tileShown(fresh.explosion[static_cast<size_t>(k)]), k);
    for (int n = 0; n < 11; ++n) EXPECT_EQ(tileShown(fresh.numbers[static_cast<size_t>(n)]), n);
    int w = 0, h = 0;
    gfx::imageSize(fresh.numbers[0], &w, &h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 30);
}

// The battle scenes setting: every battle as its scene, the computer's left out, or none. A battle
// left out is resolved the same and shown on the map in a few frames: the blow over each cell, the
// explosion where a unit is lost. Red's tank on a city attacks Blue's infantry of 1 hit point
// (lost) and, in a second match, Blue's tank (hurt; its answer damages the city).
class BattleScenes : public MatchTest {};

TEST_F(BattleScenes, TheMatchIsTheSameWithEverySetting) {
    struct Case {
        const char* what;
        int scenes;
        bool computerAttacks;  // the attacking side played by the computer
        bool sceneShown;
    };
    const Case cases[] = {
        {"every scene", kBattleScenesAll, false, true},
        {"the computer's left out, a person's battle", kBattleScenesPersonOnly, false, true},
        {"the computer's left out, the computer's battle", kBattleScenesPersonOnly, true, false},
        {"none", kBattleScenesNone, false, false},
    };
    for (const int defender : {Infantry, Tank}) {
        std::vector<std::string> outcomes;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", defender " << defender);
            MatchTest& t = *this;
            t.game.units = {};
            t.game.currentSide = 0;
            t.me().type = Human;
            t.me().mode = Browse;
            t.game.scratch = TurnScratch{};
            t.setMap({"..........", "..c.......", "..........", ".........."});
            t.addUnit(0, Tank, 2, 1);
            const int target = t.addUnit(1, defender, 3, 1);
            if (defender == Infantry) t.unit(1, target).hp = 1;
            t.game.settings.battleScenes = c.scenes;
            t.openCommandMenu(2, 1, 2, 1);
            t.highlight(AttackItem);
            t.loopFrame({kKeyReturn});
            t.loopFrame();  // one target: the battle starts without a choice
            ASSERT_EQ(t.me().mode, Battle);
            if (c.computerAttacks) t.me().type = Computer;
            int frames = 0;
            bool explosionOnTheMap = false;
            bool blowOnTheMap = false;
            bool backdrop = false;
            const Cell target0 = t.screenOf(3, 1);
            while (t.me().mode == Battle && frames < 400) {
                t.loopFrame();
                ++frames;
                for (int k = 0; k < 16; ++k)
                    explosionOnTheMap = explosionOnTheMap || t.drawnAt(t.tile(kExplosionTile + k), target0[0], target0[1]);
                blowOnTheMap = blowOnTheMap || headless::shown(defender == Infantry ? "撃破" : "-2");
                backdrop = backdrop || t.drawnAt(t.tile(kBackdropTile + CityNeutral), 120, 140);
            }
            EXPECT_EQ(frames, c.sceneShown ? kBattleFrames : kBattleOnMapFrames);
            EXPECT_EQ(backdrop, c.sceneShown);
            EXPECT_EQ(blowOnTheMap, !c.sceneShown);
            if (defender == Infantry) {
                EXPECT_EQ(explosionOnTheMap, !c.sceneShown);
            }
            // What the battle left: every unit and both cells.
            std::string outcome;
            for (const auto& list : t.game.units)
                for (const Unit& u : list)
                    outcome += std::to_string(u.x) + "," + std::to_string(u.y) + " hp " + std::to_string(u.hp) + " ammo " +
                               std::to_string(u.ammo) + "; ";
            for (const Cell at : {Cell{2, 1}, Cell{3, 1}})
                outcome += std::to_string(t.cell(at[0], at[1]).terrain) + "/" + std::to_string(t.cell(at[0], at[1]).durability) + " ";
            outcomes.push_back(outcome);
        }
        for (size_t i = 1; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i], outcomes[0]) << cases[i].what;
        // The infantry is gone; the tank is hurt and the city under Red's tank damaged.
        if (defender == Infantry) {
            EXPECT_EQ(outcomes[0].find("3,1"), std::string::npos) << outcomes[0];
        }
        if (defender == Tank) {
            EXPECT_NE(outcomes[0].find("3,1 hp 8 ammo 7; 9/24"), std::string::npos) << outcomes[0];
        }
    }
}

}  // namespace
