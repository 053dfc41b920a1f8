// The rules reference: its pages tell what the tables hold (a small table of our own here, not the
// shipped one), F1 opens it over a match and its line on the settings screen from there, and it
// goes back to where it was opened.
#include "app/reference/rules_pages.h"

#include <sstream>

#include "config/key_bindings.h"
#include "match/match_fixture.h"
#include "rules/buildings.h"

namespace {

UnitTypeTable smallUnits() {
    UnitType rover;
    rover.name = "試作車";
    rover.price = 1234;
    rover.move = 5;
    rover.moveType = 2;
    rover.attack = 77;
    rover.defence = 66;
    rover.role = kRoleCaptures | kRoleBuilds;
    rover.maxFuel = 55;
    rover.maxAmmo = 4;
    rover.maxHp = 12;
    UnitType guard = rover;
    guard.name = "番兵";
    guard.price = 321;
    guard.move = 2;
    guard.moveType = 0;
    guard.role = kRoleCombat;
    return {rover, guard};
}

TerrainTable smallTerrain() {
    TerrainTable t(3);
    t[0].name = "沼";
    t[0].defence = -5;
    t[0].moveCost = {3, 7, 99};
    t[1].name = "砦";
    t[1].defence = 25;
    t[1].durability = 40;
    t[1].wreckTo = 2;
    t[1].owner = 0;
    t[1].income = 1;
    t[1].moveCost = {1, 1, 2};
    t[2].name = "瓦礫";
    t[2].defence = 5;
    t[2].wreckTo = 2;
    t[2].buildTo = 1;
    t[2].moveCost = {2, 99, 1};
    return t;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The words of the page's line that starts with the given one; empty when there is none.
std::vector<std::string> rowOf(const RulesPage& page, const std::string& first) {
    for (const std::string& line : page.lines) {
        const std::vector<std::string> words = wordsOf(line);
        if (!words.empty() && words[0] == first) return words;
    }
    return {};
}

bool pageSays(const RulesPage& page, const std::string& text) {
    std::string all;
    for (const std::string& line : page.lines) all += line;
    // Broken lines go on after an indent of two blanks.
    for (size_t at = all.find("  "); at != std::string::npos; at = all.find("  ")) all.erase(at, 2);
    return all.find(text) != std::string::npos;
}

using Words = std::vector<std::string>;

class RulesPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::use();
        ASSERT_EQ(sys::init(), 0);
    }
    void TearDown() override { sys::end(); }
};

TEST_F(RulesPagesTest, EveryPageTellsTheValuesOfTheTables) {
    const std::vector<RulesPage> pages = rulesPages(smallUnits(), smallTerrain());
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].title, "ユニット");
    EXPECT_EQ(pages[1].title, "移動コスト");
    EXPECT_EQ(pages[2].title, "地形");
    EXPECT_EQ(pages[3].title, "ルール");

    // Price, movement and its type, attack, defence, fuel, ammunition, hit points, role.
    EXPECT_EQ(rowOf(pages[0], "試作車"), (Words{"試作車", "1234", "5", "2", "77", "66", "55", "4", "12", "占領・建設修理"}));
    EXPECT_EQ(rowOf(pages[0], "番兵"), (Words{"番兵", "321", "2", "0", "77", "66", "55", "4", "12", "-"}));

    // A column for each movement type the units use (0 and 2 here); × where a type cannot enter.
    EXPECT_EQ(rowOf(pages[1], "地形"), (Words{"地形", "型0", "型2"}));
    EXPECT_EQ(rowOf(pages[1], "沼"), (Words{"沼", "3", "×"}));
    EXPECT_EQ(rowOf(pages[1], "瓦礫"), (Words{"瓦礫", "2", "1"}));
    EXPECT_EQ(rowOf(pages[1], "型2:"), (Words{"型2:", "試作車"}));

    // Cover, durability, income, capture, what a wreck becomes, what can be built and its price.
    EXPECT_EQ(rowOf(pages[2], "砦"), (Words{"砦", "25", "40", "400", "可", "瓦礫", "-"}));
    EXPECT_EQ(rowOf(pages[2], "瓦礫"), (Words{"瓦礫", "5", "--", "-", "-", "-", "砦", "(800)"}));
    EXPECT_EQ(rowOf(pages[2], "沼"), (Words{"沼", "-5", "--", "-", "-", "-", "-"}));

    // The rules name the units and buildings of the tables.
    EXPECT_TRUE(pageSays(pages[3], "■占領: 試作車 は、敵か中立の建物 (砦) の上で「占領」を選ぶと、その1回の行動で"));
    EXPECT_TRUE(pageSays(pages[3], "耐久が0になると別の地形に変わる (砦→瓦礫)"));
    EXPECT_TRUE(pageSays(pages[3], "試作車 は「建設修理」で、瓦礫に砦を建てる (耐久1につき" +
                                       std::to_string(kCostPerDurability) + "の資金)"));
    EXPECT_TRUE(pageSays(pages[3], "収入のある建物 (砦) が持ち主に"));
    for (const RulesPage& page : pages)
        for (const std::string& line : page.lines) EXPECT_LE(sys::cp932Length(line), kRulesLineBytes) << line;
}

// The controls paragraph names the keys as bound: the defaults, or those the player chose.
TEST_F(RulesPagesTest, TheControlsNameTheKeysAsBound) {
    EXPECT_TRUE(pageSays(rulesPages(smallUnits(), smallTerrain())[3],
                         "TAB・パッドのボタン4: まだ行動していない次のユニットへ。F1: このルール説明。"));
    BindingTable bindings{};
    bindings[0].entries = kKeyboardDefaults;
    bindings[1].entries = kPadDefaults;
    bindings[0].entries[NextUnit] = kKeyN;
    bindings[1].entries[NextUnit] = 0;
    bindings[0].entries[Rules] = kKeyH;
    bindings[1].entries[Rules] = 1 << 9;
    EXPECT_TRUE(pageSays(rulesPages(smallUnits(), smallTerrain(), &bindings)[3],
                         "N: まだ行動していない次のユニットへ。H・パッドのボタン6: このルール説明。"));
}

// Lines break at the width; a comma, a stop or a closing bracket is never the first letter of a
// line: the letter before it goes down with it.
TEST_F(RulesPagesTest, LinesBreakAtTheWidthButNeverBeforeAComma) {
    const struct {
        const char* text;
        int bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"あいうえおか", 6, {"あいう", "  えお", "  か"}},
        {"あいう、えお", 6, {"あい", "  う、", "  えお"}},
        {"あい「う」。え", 8, {"あい「", "  う」。", "  え"}},
        {"abcd efgh", 4, {"abcd", "  ef", "  gh"}},  // the blank at a break is left out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrappedText(c.text, c.bytes, "  "), c.lines);
    }
}

class RulesReferenceTest : public MatchTest {
public:
    void SetUp() override {
        MatchTest::SetUp();
        game.unitTypes = smallUnits();
        setPlainMap(20, 15);
        setCell(0, 0, Hq0, 50);
        setCell(19, 14, Hq1, 50);
        me().cursorX = 4;
        me().cursorY = 5;
    }
    bool shownAt(const std::string& text, int y) {
        for (const auto& t : headless::texts())
            if (t.y == y && t.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// F1 in a match shows the rules; the match waits as it was and goes on when they close.
TEST_F(RulesReferenceTest, F1OpensTheRulesOverAMatchAndTheMatchWaits) {
    loopFrame({}, 100);
    loopFrame({kKeyF1});
    EXPECT_EQ(game.scene, Scene::RulesReference);
    loopFrame();
    EXPECT_TRUE(headless::shown("試作車"));
    EXPECT_TRUE(headless::shown(" 1234"));
    // A page further on, and back.
    loopFrame({kKeyRight}, 100);
    loopFrame();
    EXPECT_TRUE(shownAt("平地", 28 + 18));  // the movement costs, the match's terrain first
    EXPECT_EQ(game.scene, Scene::RulesReference);
    loopFrame({kKeyEsc}, 100);
    EXPECT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(me().mode, Browse);
    EXPECT_EQ((Cell{me().cursorX, me().cursorY}), (Cell{4, 5}));
    // F1 again opens them, and F1 closes them too.
    loopFrame();
    loopFrame({kKeyF1});
    ASSERT_EQ(game.scene, Scene::RulesReference);
    loopFrame();
    loopFrame({kKeyF1});
    EXPECT_EQ(game.scene, Scene::Match);
}

// Bound to another key, the rules open and close with it, and F1 is only F1.
TEST_F(RulesReferenceTest, TheReboundRulesKeyOpensThemAndF1NoLonger) {
    game.bindings[0].entries[Rules] = kKeyH;
    loopFrame({}, 100);
    loopFrame({kKeyF1});
    loopFrame();
    EXPECT_EQ(game.scene, Scene::Match);
    loopFrame({kKeyH});
    EXPECT_EQ(game.scene, Scene::RulesReference);
    loopFrame();
    loopFrame({kKeyH});
    EXPECT_EQ(game.scene, Scene::Match);
}

// From the settings screen's line, and back to it.
TEST_F(RulesReferenceTest, TheSettingsLineOpensTheRules) {
    game.scene = Scene::Settings;
    loopFrame();
    const int rulesRow = static_cast<int>(settingEntries().size());
    for (int i = 0; i < rulesRow; ++i) {
        loopFrame({kKeyDown}, 200);
        loopFrame();
    }
    loopFrame({kKeyReturn});
    ASSERT_EQ(game.scene, Scene::RulesReference);
    loopFrame();
    EXPECT_TRUE(headless::shown("試作車"));
    loopFrame({kKeyEsc});
    EXPECT_EQ(game.scene, Scene::Settings);
}

}  // namespace
