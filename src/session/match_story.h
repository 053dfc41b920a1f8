// The match told back: every command of the log as a line a player can read (who moved what where,
// a battle's hit points and the ground's wear before and after, captures, work, purchases, the
// income and repairs a turn's end brought), and a sample of both sides at each new day for the
// victory screen's plots. It is worked out from the command log alone, on a copy of the position
// the log starts from, so a match played here, one watched from a replay and one over the network
// tell the same story.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/match_tally.h"
#include "data/records.h"
#include "rules/command.h"

enum class StoryKind { Move, Battle, Capture, Work, Buy, TurnEnd };

// A cell before and after a command.
struct GroundChange {
    Cell cell{-1, -1};
    int terrainBefore = -1;
    int terrainAfter = -1;
    int durabilityBefore = -1;
    int durabilityAfter = -1;
};

struct StoryLine {
    StoryKind kind = StoryKind::Move;
    int day = 1;
    int side = 0;
    int unitType = -1;  // the unit that moved, fought, captured, worked or was bought
    Cell from{-1, -1};
    Cell to{-1, -1};    // where it stands after the command (the factory for a purchase)
    // A battle: the attacked cell and its unit, both units' hit points (0 when destroyed) and
    // both cells' ground.
    Cell target{-1, -1};
    int enemyType = -1;
    int hpBefore = 0;
    int hpAfter = 0;
    int enemyHpBefore = 0;
    int enemyHpAfter = 0;
    GroundChange ground;       // under the acting unit (captured, worked on, or worn in battle)
    GroundChange enemyGround;  // under the attacked unit
    int cost = 0;              // funds the command took (a purchase, a build or repair)
    bool won = false;          // the command took the enemy's last headquarters
    // An end of turn: what the passing of the turn brought each side (income) and the next side's
    // units it repaired, with what the service cost.
    std::array<int, 2> income{0, 0};
    int repaired = 0;
    int serviceCost = 0;
};

// Both sides as a day begins, or as the match stands now.
struct DaySample {
    int day = 1;
    std::array<int, 2> funds{0, 0};
    std::array<int, 2> income{0, 0};     // what each side's buildings paid it as the day began
    std::array<int, 2> units{0, 0};      // units in the field
    std::array<int, 2> worth{0, 0};      // their price, weighed by their hit points
    std::array<int, 2> buildings{0, 0};  // cells the side owns
    std::array<int, 2> blows{0, 0};      // attacks the side has made since the story began

    bool operator==(const DaySample&) const = default;
};

struct MatchStory {
    bool started = false;
    // The position the log has been told up to.
    GameMap map;
    UnitLists units;
    Players players;
    int sideToMove = 0;
    MatchTally tally;
    std::vector<StoryLine> lines;
    std::vector<DaySample> days;  // the start of the story, then the start of each day begun
    DaySample now;                // the position the story has reached
    size_t commandsTold = 0;      // of the command log
    std::array<int, 2> blows{0, 0};
    bool stopped = false;         // a command the copy could not carry out: nothing more is told
};

// The story begins at the position given, before the log's first command.
void startStory(MatchStory& story, const GameMap& map, const UnitLists& units, const Players& players, int sideToMove,
                const MatchTally& tally, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes);
// Tells the commands the log gained since the last call; each day that began on the way is
// sampled, and now brought up to date.
void tellCommands(MatchStory& story, const std::vector<Command>& log, const UnitTypeTable& unitTypes,
                  const TerrainTable& terrainTypes);
// The funds, units, their worth and the buildings of the position (the day, income and blows are
// the caller's).
DaySample samplePosition(const GameMap& map, const UnitLists& units, const Players& players,
                         const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes);

// The line in the player's language, naming each side by its player's name.
std::string storyLineText(const StoryLine& line, const Players& players, const UnitTypeTable& unitTypes,
                          const TerrainTable& terrainTypes);
// The cells a line is about, to be shown on the map when it is chosen: the first is the one to
// look at.
std::vector<Cell> storyLineCells(const StoryLine& line);
