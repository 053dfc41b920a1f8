// The strong computer's turn as a whole, chosen among candidate plans by the enemy's answer.
// Each candidate is the whole turn played out on a copy of the position (its moves as the move
// planner makes them with one weight of the enemy's blows, then one choice of purchases); the
// enemy's next turn is then played on what it leaves (ai/strong_answer), and the plan whose
// position is worth most after that answer is the one carried out. The work is spread over frames:
// one move or one answer a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ai/production_planning.h"
#include "ai/strong_answer.h"
#include "rules/command.h"
#include "rules/command_check.h"

struct StrongPlanning {
    bool planning = false;  // candidates are being played out
    bool ready = false;     // a plan is chosen and handed out move by move
    int side = -1;
    int day = 0;
    uint64_t startHash = 0;  // the position planning started from
    BoardCopy start;
    // The candidate being played out: its weight of enemy blows (percent of the usual), its
    // position, its moves and the position each started from, then its purchases to weigh.
    int style = 0;
    BoardCopy work;
    std::vector<Command> moves;
    std::vector<uint64_t> before;
    std::vector<PurchasePlan> purchases;
    bool movesDone = false;
    int candidateStep = 0;  // the purchase candidates are made one a frame
    bool candidatesMade = false;
    size_t purchase = 0;
    // The candidate weighed now: the position the enemy's answer left, and its worth, once the
    // answer has been played (the frame after plays our blows on it).
    bool answered = false;
    BoardCopy afterAnswer;
    long long answeredWorth = 0;
    long long sooner = 0;
    // The best candidate so far.
    bool found = false;
    long long bestWorth = 0;
    int bestStyle = 0;
    std::vector<Command> bestMoves;
    std::vector<uint64_t> bestBefore;
    PurchasePlan bestPurchases;
    uint64_t bestAfter = 0;  // the position its moves leave
    size_t next = 0;  // the next of bestMoves to hand out
};

// The position's fingerprint for the side to move, to tell that the match still stands where the
// plan expects it.
uint64_t planningHash(const GameMap& map, const UnitLists& units, int funds, int enemyFunds, int side);

// Starts planning the turn of the position's side.
void startStrongPlanning(StrongPlanning& plan, const Position& position, int day);
// One frame's share of the planning; true once a plan is chosen.
bool stepStrongPlanning(StrongPlanning& plan, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes);
// The chosen plan's next move when the position is where the plan expects it; empty once the
// moves are done (the purchases are next) or when the position has left the plan (then
// followsPlan is false).
bool followsPlan(const StrongPlanning& plan, const Position& position, int day);
std::optional<Command> nextPlannedMove(StrongPlanning& plan);

// How the candidate plans weigh the enemy's blows against their own: percent of the usual.
constexpr int kPlanStyles[] = {100, 200, 50};
constexpr int kPlanStyleCount = static_cast<int>(sizeof kPlanStyles / sizeof kPlanStyles[0]);
