// The computer's turn at each pace: the same updates spread over more frames, so the turn ends in
// the same state, while a person can follow the walk and is told what the computer took and bought.
#include "session/computer_pace.h"
#include "match/match_fixture.h"

namespace {

struct TurnSeen {
    long frames = 0;
    std::vector<std::string> notices;  // every notice text seen, once each, in order
    int shortestStepGap = 1 << 30;     // fewest frames between two cells of the walker's route
    bool viewFollowed = true;          // the cursor stood on the walker whenever it had moved
    GameMap map;
    UnitLists units;
    std::array<int, 2> funds{};
};

class ComputerPaceTest : public MatchTest {
public:
    // Blue, the computer, has an infantry one walk away from a neutral city and an empty factory;
    // Red stands far off. Blue's whole turn is played through the frame loop.
    TurnSeen playBlueTurn(int pace) {
        game.units = {};
        game.scratch = TurnScratch{};
        game.pace = ComputerPace{};
        game.notices = Notices{};
        game.banner = TurnBanner{};
        setMap({"A.........", "..........", "......c...", "..........", ".Y......B."});
        addUnit(0, Infantry, 0, 1);
        addUnit(1, Infantry, 3, 2);
        game.players[1].type = Computer;
        game.players[1].mode = SelectNext;
        game.players[0].funds = 10000;
        game.players[1].funds = 2500;
        game.currentSide = 1;
        game.settings.computerPace = pace;

        TurnSeen seen;
        Cell last = {3, 2};
        long lastMove = 0;
        for (int i = 0; i < 5000 && game.currentSide == 1; ++i) {
            loopFrame();
            ++seen.frames;
            for (const std::string& text : game.notices.list.empty() ? std::vector<std::string>{}
                                                                      : std::vector<std::string>{game.notices.list.back().text})
                if (std::find(seen.notices.begin(), seen.notices.end(), text) == seen.notices.end() &&
                    headless::shown(text))
                    seen.notices.push_back(text);
            if (game.units[1].empty()) continue;
            const Unit& walker = game.units[1][0];
            if (Cell{walker.x, walker.y} != last) {
                if (lastMove > 0) seen.shortestStepGap = std::min<int>(seen.shortestStepGap, static_cast<int>(seen.frames - lastMove));
                lastMove = seen.frames;
                last = {walker.x, walker.y};
                seen.viewFollowed = seen.viewFollowed && game.players[1].cursorX == walker.x &&
                                    game.players[1].cursorY == walker.y;
            }
        }
        EXPECT_EQ(game.currentSide, 0) << "the turn did not end";
        seen.map = game.map;
        seen.units = game.units;
        seen.funds = {game.players[0].funds, game.players[1].funds};
        return seen;
    }
};

void expectSameState(const TurnSeen& a, const TurnSeen& b) {
    ASSERT_EQ(a.map.size(), b.map.size());
    for (size_t y = 0; y < a.map.size(); ++y)
        for (size_t x = 0; x < a.map[y].size(); ++x) {
            EXPECT_EQ(a.map[y][x].terrain, b.map[y][x].terrain) << x << "," << y;
            EXPECT_EQ(a.map[y][x].durability, b.map[y][x].durability) << x << "," << y;
        }
    for (size_t side = 0; side < 2; ++side) {
        ASSERT_EQ(a.units[side].size(), b.units[side].size());
        for (size_t i = 0; i < a.units[side].size(); ++i) {
            const Unit& u = a.units[side][i];
            const Unit& v = b.units[side][i];
            EXPECT_TRUE(u.x == v.x && u.y == v.y && u.acted == v.acted && u.type == v.type && u.hp == v.hp &&
                        u.fuel == v.fuel && u.ammo == v.ammo)
                << "side " << side << " unit " << i;
        }
    }
    EXPECT_EQ(a.funds, b.funds);
}

TEST_F(ComputerPaceTest, EveryPaceEndsTheTurnTheSameAndOnlyThePacedOnesTell) {
    const TurnSeen fast = playBlueTurn(kPaceFast);
    // The infantry has taken the city, and the rest of the money bought another at the factory.
    EXPECT_EQ(fast.map[2][6].terrain, City1);
    ASSERT_EQ(fast.units[1].size(), 2u);
    EXPECT_TRUE(fast.notices.empty());
    EXPECT_EQ(fast.shortestStepGap, 1);

    int previousFrames = static_cast<int>(fast.frames);
    for (const int pace : {kPaceNormal, kPaceSlow}) {
        SCOPED_TRACE(pace);
        const TurnSeen paced = playBlueTurn(pace);
        expectSameState(paced, fast);
        EXPECT_GT(paced.frames, previousFrames);
        previousFrames = static_cast<int>(paced.frames);
        EXPECT_GE(paced.shortestStepGap, paceFrames(pace).step);
        EXPECT_TRUE(paced.viewFollowed);
        EXPECT_EQ(paced.notices, (std::vector<std::string>{"Blueが都市を占領しました", "Blueが歩兵を生産しました"}));
    }
}

// What is told is read from the step itself: a repair raises a building's durability, a purchase
// of several types lists each with its count.
TEST_F(ComputerPaceTest, RepairsAndMixedPurchasesAreToldAsSuch) {
    setMap({"A....", "..D..", "....B"});
    setCell(2, 1, City1, 10);
    addUnit(1, Engineer, 2, 1);
    Player& blue = game.players[1];
    blue.selSide = 1;
    blue.selIndex = 0;
    blue.mode = Act;
    StepBefore before = lookBeforeStep(blue, game.units, game.map, 0, 1);
    game.map[1][2].durability = 30;
    EXPECT_EQ(describeStep(before, blue, game.units, game.map, game.terrainTypes, game.unitTypes),
              std::vector<std::string>{"Blueが都市を修理しました"});

    blue.mode = Produce;
    before = lookBeforeStep(blue, game.units, game.map, 0, 0);
    addUnit(1, Tank, 0, 2);
    addUnit(1, Infantry, 1, 2);
    addUnit(1, Tank, 3, 0);
    EXPECT_EQ(describeStep(before, blue, game.units, game.map, game.terrainTypes, game.unitTypes),
              std::vector<std::string>{"Blueが戦車×2、歩兵を生産しました"});
}

}  // namespace
