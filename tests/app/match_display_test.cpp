// What the match tells a player over the map: the turn banner and the day it counts (kept across
// a save and a load), the status strip, notices of saves and refused purchases, the dimmed rows
// of the production list and the victory summary.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "app/hud/status_strip.h"
#include "app/hud/turn_banner.h"
#include "match/match_fixture.h"
#include "app/hud/victory_summary.h"

namespace {

class MatchDisplayTest : public MatchTest {
public:
    void SetUp() override {
        MatchTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(folder.path / "gamedata");
        std::filesystem::current_path(folder.path);
        // Red's headquarters at (3,2) and factory at (1,0); Blue's headquarters at (8,4).
        setMap({".X........", "..........", "...A......", "..........", "........B.", ".........."});
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        MatchTest::TearDown();
    }
    // The banner's line, not the strip's (which says the same over the funds).
    bool bannerShows(const std::string& text) {
        const auto& texts = headless::texts();
        for (const auto& t : texts) {
            if (t.text != text) continue;
            const bool strip = std::any_of(texts.begin(), texts.end(), [&](const headless::TextShown& u) {
                return u.x == t.x && u.y == t.y + 16 && u.text.rfind("資金 ", 0) == 0;
            });
            if (!strip) return true;
        }
        return false;
    }
    // Through the system menu, whose items are end turn, close, save, back to the title.
    void chooseSystemItem(int downs) {
        loopFrame();  // a hand-over counts every key as held until it is let go
        loopFrame({kKeyEsc}, 100);
        ASSERT_EQ(me().mode, SystemMenu);
        for (int i = 0; i < downs; ++i) {
            loopFrame({kKeyDown}, 200);
            loopFrame();
        }
        loopFrame({kKeyReturn}, 100);
    }
    void endTurn() { chooseSystemItem(0); }

    TempFolder folder;
    std::filesystem::path previous;
};

TEST_F(MatchDisplayTest, BannerOpensEveryTurnAndTheDayCountsRounds) {
    game.banner.pending = true;
    loopFrame();
    EXPECT_TRUE(bannerShows("1日目 Redのターン"));
    // It stays about a second, then the map is free again.
    loopFrame({}, kBannerMs - 100);
    EXPECT_TRUE(bannerShows("1日目 Redのターン"));
    loopFrame({}, 200);
    EXPECT_FALSE(bannerShows("1日目 Redのターン"));

    endTurn();
    loopFrame();
    EXPECT_TRUE(bannerShows("1日目 Blueのターン"));
    loopFrame({}, kBannerMs);
    endTurn();
    loopFrame();
    EXPECT_EQ(game.tally.day, 2);
    EXPECT_TRUE(bannerShows("2日目 Redのターン"));
}

// A person's banner tells what the side was paid since its last turn and what its units' supplies
// and repairs have just cost; the summary adds up what each side was paid.
TEST_F(MatchDisplayTest, APersonsBannerTellsTheTurnsMoney) {
    // Red's tank on its headquarters, hurt and short of a shot: 70 for supplies and 5 hit points
    // at 700.
    const int tank = addUnit(0, Tank, 3, 2);
    unit(0, tank).hp = 5;
    unit(0, tank).ammo = 7;
    game.settings.confirmEndTurn = 0;  // the turns end with the tank waiting
    game.banner.pending = true;
    loopFrame();
    EXPECT_TRUE(bannerShows("1日目 Redのターン"));
    EXPECT_FALSE(headless::shown("収入"));  // nothing known of the turn before a match's first
    endTurn();
    loopFrame();
    EXPECT_TRUE(bannerShows("1日目 Blueのターン"));
    EXPECT_TRUE(headless::shown("収入 +0　修理 -0"));
    loopFrame({}, kBannerMs);
    endTurn();
    loopFrame();
    // The factory (30) and the headquarters (50) pay ten times their durability.
    EXPECT_TRUE(bannerShows("2日目 Redのターン"));
    EXPECT_TRUE(headless::shown("収入 +800　修理 -3570"));
    EXPECT_EQ(game.players[0].funds, 10000 + 800 - 3570);
    EXPECT_EQ(unit(0, tank).hp, 10);
    loopFrame({}, kBannerMs);
    // The computer's banner keeps to its day and name.
    game.players[1].type = Computer;
    endTurn();
    loopFrame();
    EXPECT_TRUE(bannerShows("2日目 Blueのターン"));
    EXPECT_FALSE(headless::shown("収入"));
    EXPECT_EQ(game.tally.earned, (std::array<int, 2>{800, 500}));
}

// A person's input takes the banner away in the frame it comes, and still does its work.
TEST_F(MatchDisplayTest, APressDismissesTheBannerAndActs) {
    game.banner.pending = true;
    loopFrame();
    ASSERT_TRUE(bannerShows("1日目 Redのターン"));
    loopFrame({kKeyRight}, 100);
    EXPECT_FALSE(bannerShows("1日目 Redのターン"));
    EXPECT_EQ(me().cursorX, 1);
    loopFrame();
    EXPECT_FALSE(bannerShows("1日目 Redのターン"));
}

TEST_F(MatchDisplayTest, SavedDayAndTallyComeBackWithTheCursorsOnTheHeadquarters) {
    endTurn();
    loopFrame({}, kBannerMs);
    endTurn();
    game.tally.bought = {4, 2};
    game.tally.lost = {1, 3};
    me().cursorX = 9;
    me().cursorY = 5;
    chooseSystemItem(2);
    EXPECT_TRUE(headless::shown("セーブしました"));
    EXPECT_TRUE(headless::messages().empty());

    // Back to the title and its load choice: the new-match set-up forgets the tally, the file
    // brings it back.
    game.scene = Scene::Title;
    loopFrame({}, 200);
    loopFrame({kKeyDown}, 200);
    loopFrame({}, 200);
    loopFrame({kKeyReturn}, 200);
    ASSERT_EQ(game.scene, Scene::LoadSave);
    EXPECT_EQ(game.tally.day, 1);
    loopFrame({}, 200);  // the choice beside the autosave of this turn, the save highlighted
    loopFrame({kKeyReturn}, 200);
    loopFrame();
    ASSERT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(game.currentSide, 0);
    EXPECT_EQ(game.tally.day, 2);
    EXPECT_EQ(game.tally.bought, (std::array<int, 2>{4, 2}));
    EXPECT_EQ(game.tally.lost, (std::array<int, 2>{1, 3}));
    EXPECT_EQ(game.players[0].cursorX, 3);
    EXPECT_EQ(game.players[0].cursorY, 2);
    EXPECT_EQ(game.players[1].cursorX, 8);
    EXPECT_EQ(game.players[1].cursorY, 4);
    loopFrame();
    EXPECT_TRUE(bannerShows("2日目 Redのターン"));
    // The 10 x 6 map stands in the middle of the screen.
    EXPECT_TRUE(drawnAt(tile(kCursorTile), 160 + 3 * 32, 144 + 2 * 32));
}

// Day, side and both sides' money, at the top in the half away from the cursor while nothing stands
// there.
TEST_F(MatchDisplayTest, StatusStripKeepsAwayFromTheCursor) {
    game.players[1].funds = 8250;
    for (const int column : {2, 9, 10, 17}) {
        SCOPED_TRACE(column);
        setPlainMap(20, 15);
        me().cursorX = column;
        loopFrame();
        const int x = column < 10 ? 640 - kStatusStripWidth : 0;
        EXPECT_TRUE(textAt("1日目 Redのターン", x + 10, 2));
        EXPECT_TRUE(textAt("資金 10000", x + 10, 18));
        EXPECT_TRUE(textAt("相手 8250", x + 10 + 144, 18));
    }
}

TEST_F(MatchDisplayTest, ProductionDimsWhatCannotBePaidAndSaysWhyAPurchaseIsRefused) {
    me().funds = 1500;
    me().cursorX = 1;
    me().cursorY = 0;
    loopFrame({}, 100);
    loopFrame({kKeyReturn}, 100);
    ASSERT_EQ(me().mode, Production);
    loopFrame();
    const uint32_t white = gfx::color(255, 255, 255);
    const uint32_t grey = gfx::color(150, 150, 150);
    const char* roles[4] = {"占領", "建設", "", ""};
    for (int kind = 0; kind < 4; ++kind) {
        const UnitType& t = game.unitTypes[static_cast<size_t>(kind)];
        SCOPED_TRACE(t.name);
        const uint32_t colour = t.price <= 1500 ? white : grey;
        const int y = 72 + 32 * kind;
        int matched = 0;
        for (const auto& shown : headless::texts()) {
            if (shown.y != y || shown.x == 420) continue;
            EXPECT_EQ(shown.color, colour) << shown.text;
            ++matched;
        }
        EXPECT_EQ(matched, 5);  // name, movement, attack, defence, price
        char stats[32];
        std::snprintf(stats, sizeof stats, "%3d", t.attack);
        EXPECT_TRUE(textAt(stats, 288 + 8, y));
        // Then what it can do besides fighting.
        EXPECT_TRUE(textAt(roles[kind], 420, y));
    }
    // The panel hides the map: nothing of the terrain shows between the rows.
    EXPECT_EQ(headless::pixel(476, 440), 0x10141Cu);
    for (int i = 0; i < Tank; ++i) {
        loopFrame({kKeyDown}, 200);
        loopFrame();
    }
    loopFrame({kKeyReturn});
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ(me().funds, 1500);
    EXPECT_TRUE(game.units[0].empty());
    EXPECT_TRUE(headless::shown("資金が足りません（不足 5500）"));
    // The notice stays a moment, then goes.
    loopFrame({}, kNoticeMs - 100);
    EXPECT_TRUE(headless::shown("資金が足りません（不足 5500）"));
    loopFrame({}, 200);
    EXPECT_FALSE(headless::shown("資金が足りません（不足 5500）"));

    // A side at the unit limit is told so, whatever its money.
    me().funds = 100000;
    for (int i = 0; i < kUnitLimit - 1; ++i) addUnit(0, Infantry, 5, 5);
    loopFrame({kKeyReturn}, 100);
    ASSERT_EQ(me().mode, Production);
    loopFrame();
    loopFrame({kKeyReturn});
    EXPECT_EQ(game.units[0].size(), static_cast<size_t>(kUnitLimit - 1));
    EXPECT_TRUE(headless::shown("これ以上ユニットを増やせません（上限 63）"));
}

// Units bought and lost are counted from the lists in every frame, for either kind of side.
TEST_F(MatchDisplayTest, VictorySummaryCountsDaysPurchasesLossesAndBuildings) {
    setMap({"AXC......", ".........", "........B"});
    game.tally.day = 5;
    me().funds = 5000;
    me().cursorX = 1;
    me().cursorY = 0;
    loopFrame({}, 100);
    loopFrame({kKeyReturn}, 100);
    loopFrame();
    loopFrame({kKeyReturn});
    EXPECT_EQ(game.tally.bought, (std::array<int, 2>{1, 0}));
    addUnit(1, Infantry, 7, 2);
    addUnit(1, Infantry, 8, 1);
    unit(1, 0).hp = 1;
    addUnit(0, Tank, 6, 2);
    selectAt(6, 2);
    moveSelectedTo(6, 2);
    highlight(AttackItem);
    for (int i = 0; i < 3 && me().mode != Battle; ++i) loopFrame({kKeyReturn});
    ASSERT_EQ(me().mode, Battle);
    for (int i = 0; i < 200 && me().mode == Battle; ++i) loopFrame();
    EXPECT_EQ(game.tally.lost, (std::array<int, 2>{0, 1}));

    me().mode = Victory;
    game.tally.earned = {1200, 350};
    loopFrame();
    EXPECT_EQ(buildingsHeld(game.map, game.terrainTypes, 0), 3);  // headquarters, factory, city
    EXPECT_EQ(buildingsHeld(game.map, game.terrainTypes, 1), 1);
    // The summary stands in the victory panel, wherever that is.
    int left = -1, top = -1;
    for (const auto& t : headless::texts())
        if (t.text == "5日間の戦い") {
            left = t.x - 24;
            top = t.y - 60;
        }
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    EXPECT_TRUE(headless::shown("Redの勝利です"));
    for (const auto& [text, x, y] : std::vector<std::tuple<std::string, int, int>>{
             {"生産", 24, 100}, {"         1", 96, 100}, {"         0", 224, 100},
             {"損失", 24, 120}, {"         0", 96, 120}, {"         1", 224, 120},
             {"拠点", 24, 140}, {"         3", 96, 140}, {"         1", 224, 140},
             {"収入", 24, 160}, {"      1200", 96, 160}, {"       350", 224, 160}})
        EXPECT_TRUE(textAt(text, left + x, top + y)) << text << " at " << x << "," << y;
}

}  // namespace
