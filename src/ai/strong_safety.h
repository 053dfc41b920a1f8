// How safe the strong computer's headquarters is, counted in enemy turns. A headquarters falls
// in one turn when an enemy capture unit can end its move on it: it must be free, or the unit of
// ours standing on it (the guard) must be destroyed by the enemy's blows earlier in that turn.
// The watch works out, for our units standing where a move would leave them, whether that can
// happen next turn, and if so, how badly: how many capture units could do it and how far the
// blows would exceed what the guard can take.
#pragma once

#include <algorithm>
#include <vector>

#include "ai/strong_board.h"

// A change to the position as it stands: one unit of ours moved (or destroyed), one enemy unit
// left with fewer hit points (0: destroyed).
struct PositionChange {
    int unit = -1;         // index in our list
    int to = -1;           // the cell it stands on afterwards; -1 when it is destroyed
    int enemy = -1;        // index in the enemy list
    int enemyHp = 0;
};

// What the enemy's next turn could do to our headquarters.
struct HeadquartersOutlook {
    int turns = 3;         // enemy turns needed to take one: 1, 2, or 3 for three or more
    int capturers = 0;     // capture units that could take one next turn
    bool guarded = false;  // a unit of ours stands on every headquarters cell a capture unit could take
    int overkill = 0;      // how many hit points the blows on a falling guard would have to spare
};

class HeadquartersWatch {
public:
    explicit HeadquartersWatch(const StrongBoard& board);

    // An enemy capture unit is within two turns of one of our headquarters: the watch has work.
    bool active() const { return active_; }
    // The fewest turns an enemy capture unit needs to walk onto one of our headquarters, counting
    // no unit in its way (a large number when none can).
    int enemyTurns() const { return enemyTurns_; }
    // Cells where a unit of ours may make the difference: a headquarters and the cells around it.
    bool watchesCell(int cell) const { return active_ && cellWatched_[static_cast<size_t>(cell)] != 0; }
    // Enemy units whose hit points may make the difference: the capture units near and the units
    // that can strike a guard or the units around it.
    bool watchesEnemy(int enemy) const { return active_ && enemyWatched_[static_cast<size_t>(enemy)] != 0; }

    // The enemy unit is a capture unit within two turns of one of our headquarters.
    bool approaches(int enemy) const {
        return std::find(twoTurnCapturers_.begin(), twoTurnCapturers_.end(), enemy) != twoTurnCapturers_.end();
    }

    HeadquartersOutlook outlook(const PositionChange& change = {}) const;
    // The outlook in funds: nothing while no capture unit can take a headquarters next turn.
    long long loss(const PositionChange& change = {}) const;
    // Whether our unit (an index in our list) would hold headquarters cell hq through the enemy's
    // next turn, standing there with the hit points it has and everything else as it stands.
    bool holds(int hq, int unit) const;

private:
    struct Striker {
        int enemy;
        int cells;  // bit k: it can stand on the k-th neighbour of the headquarters next turn
    };
    struct Watched {
        int cell;
        std::vector<int> around;     // neighbours on the map
        std::vector<int> capturers;  // enemy capture units that may reach it next turn
        std::vector<Striker> strikers;
    };
    struct Blows {
        bool falls = false;
        int overkill = 0;
        std::vector<int> strikers;   // the enemy units that struck
    };

    int ownAt(int cell, const PositionChange& change) const;
    const Unit& own(int index) const { return board_.units[static_cast<size_t>(board_.side)][static_cast<size_t>(index)]; }
    int enemyHp(int enemy, const PositionChange& change) const;
    bool blockerHolds(const Unit& blocker, int cell, const PositionChange& change) const;
    Blows blowsOn(const Watched& w, Unit guard, const std::vector<uint8_t>& open, const PositionChange& change) const;
    bool reaches(int enemy, int hq, const std::vector<int>& fallen, bool guardFalls, const PositionChange& change) const;

    const StrongBoard& board_;
    bool active_ = false;
    int enemyTurns_ = 1 << 20;
    std::vector<Watched> watched_;
    std::vector<uint8_t> cellWatched_;
    std::vector<uint8_t> enemyWatched_;
    std::vector<int> twoTurnCapturers_;
    mutable MoveRange range_;
    mutable UnitLists blockers_;
};
