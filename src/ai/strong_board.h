// What the strong computer reads off a position before it decides: who stands where, which enemy
// units could strike a cell next turn and from where, what units and buildings are worth, and how
// far things are for each movement type.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/records.h"
#include "rules/move_range.h"
#include "rules/victory.h"

// An enemy unit that can strike a unit standing on a cell next turn, from the best-covered cell
// it can reach next to it.
struct StrongThreat {
    int unit = -1;  // index in the enemy list
    int from = -1;  // cell index of the cell it would strike from
};

constexpr int kMaxThreatsPerCell = 8;

struct StrongBoard {
    StrongBoard(const GameMap& map, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                const UnitLists& units, int side);

    const GameMap& map;
    const TerrainTable& terrainTypes;
    const UnitTypeTable& unitTypes;
    const UnitLists& units;
    // The enemy's units and those of ours that have acted: what can stand in the enemy's way
    // next turn, since ours that have yet to move may still leave.
    UnitLists settled;
    int side;
    int enemy;
    int width;
    int height;

    std::vector<int> occupant;                 // per cell: -1, or side * kUnitLimit + index
    std::vector<uint8_t> threatCount;          // per cell, at most kMaxThreatsPerCell
    std::vector<StrongThreat> threats;         // kMaxThreatsPerCell slots per cell
    std::vector<uint8_t> enemyCaptureReach;    // per cell: an enemy capture unit can end its move there
    std::vector<int> ownHeadquarters;          // cell indices
    std::vector<int> enemyHeadquarters;
    // Per enemy unit: the cells it can end its move on next turn.
    std::vector<std::vector<int>> enemyReach;
    // One range filled again for every unit weighed, so that its memory is kept.
    mutable MoveRange range;

    int cellOf(int x, int y) const { return y * width + x; }
    Cell cellXY(int cell) const { return {cell % width, cell / width}; }
    bool onMap(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    const MapCell& mapCell(int cell) const {
        return map[static_cast<size_t>(cell / width)][static_cast<size_t>(cell % width)];
    }
    const TerrainType& rowOf(int cell) const { return terrainTypes[static_cast<size_t>(mapCell(cell).terrain)]; }
    const UnitType& typeOf(const Unit& u) const { return unitTypes[static_cast<size_t>(u.type)]; }
    const Unit& enemyUnit(int index) const { return units[static_cast<size_t>(enemy)][static_cast<size_t>(index)]; }
    bool freeFor(int cell, const Unit& mover) const;  // empty, or the mover's own cell
};

// The worth of a unit as it stands: its price scaled by the hit points it has left.
int unitWorth(const UnitType& type, int hp);
// What a building pays its owner each round (0 for other cells).
int buildingIncome(const TerrainType& row, const MapCell& cell);

// A cell to head for, and how much further it counts than it is: goals that matter less start
// with a handicap, so a unit goes to them only when they are that much nearer.
struct Goal {
    int cell;
    int handicap;
};
// The cost of getting from every cell to the best goal for a movement type (the entry cost of
// each cell entered, the goal's included, plus the goal's handicap), with impassable terrain never
// entered. kFar where no goal can be reached.
constexpr int kFar = 1 << 28;
std::vector<int> distanceToGoals(const StrongBoard& board, int moveType, const std::vector<Goal>& goals);
std::vector<int> distanceToGoals(const StrongBoard& board, int moveType, const std::vector<int>& goals);

// The cells a unit of side can end its move on this turn, with their cost: free cells and its own
// cell, and with passOwn also cells its own side holds now (those units may still move away).
struct Reach {
    std::vector<int> cells;
    std::vector<int> costs;
};
Reach reachOf(const StrongBoard& board, int side, const Unit& unit, bool passOwn = false);
// The reach of each of own's units that has not acted (empty for those that have); the index of
// the first of them, -1 when every one has acted.
int unitsToMove(const StrongBoard& board, int side, const std::vector<Unit>& own, std::vector<Reach>& reach);
// The same for an enemy unit next turn, where only settled units stand in its way.
Reach enemyReachOf(const StrongBoard& board, const Unit& unit);
