// A match on the shipped outpost map (15 x 10, the shipped tables, 10,000 funds each) between a
// person's moves, played through the executor as the keys would, and a computer player, played
// frame by frame. The scenarios of the tricks once played against the strong computer there
// stand on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/computer_world.h"
#include "data/map_file.h"
#include "data/rule_tables.h"
#include "match/walk_step.h"
#include "rules/actions.h"
#include "rules/path_search.h"

namespace outpost {

constexpr int kInfantry = 0;
constexpr int kHelicopter = 4;
// The outpost turned half way round is itself with the sides' buildings swapped.
inline Cell mirrored(Cell c) { return {14 - c[0], 9 - c[1]}; }
inline Cell headquarters(int side) { return side == 0 ? Cell{1, 1} : Cell{13, 8}; }
inline Cell factory(int side) { return side == 0 ? Cell{5, 1} : Cell{9, 8}; }

// One of a person's moves: the unit standing at from goes to to (from alone: it stays) and acts
// there.
struct PersonMove {
    Cell from, to;
    UnitAction action = UnitAction::Wait;
    Cell target{-1, -1};
};

struct PersonDay {
    std::vector<PersonMove> moves;
    int buy = -1;  // the type bought at the person's first factory, or none
};

// The shipped tables and the outpost map, no unit on it.
inline void loadOutpost(ComputerWorld& w) {
    const std::string game = std::string(VORTMARK_SOURCE_DIR) + "/game";
    std::vector<TableProblem> problems;
    w.unitTypes.clear();
    w.terrainTypes.clear();
    ASSERT_EQ(readTables(game + "/gamedata", w.unitTypes, w.terrainTypes, problems), TableStatus::Ok);
    MapFault fault;
    const Grid outpost = parseMapFile(game + "/mapdata/02_outpost.vmk", w.terrainTypes, fault);
    ASSERT_FALSE(outpost.empty()) << fault.problem;
    buildMapFromGrid(w.terrainTypes, outpost, w.map);
}

inline int unitAt(const ComputerWorld& w, int side, Cell at) {
    const auto& list = w.units[static_cast<size_t>(side)];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].x == at[0] && list[i].y == at[1]) return static_cast<int>(i);
    return -1;
}

// The person's move through the executor, walked and acted out, the battle shown; false when
// refused.
inline bool playPersonMove(ComputerWorld& w, int side, const PersonMove& m) {
    const int unit = unitAt(w, side, m.from);
    if (unit < 0) return false;
    Command c;
    c.kind = CommandKind::Move;
    c.side = side;
    c.unit = unit;
    c.route = m.from == m.to ? Route{m.from}
                             : routeForUnit(w.units, side, unit, -1, m.to[0], m.to[1], w.map, w.unitTypes, w.terrainTypes);
    c.action = m.action;
    c.target = m.target;
    FrameContext f = w.context(side);
    if (!startMove(f, c, kPlayerAllowance, true).empty()) return false;
    for (int step = 0; step < 100 && w.scratch.pathRemaining > 0; ++step) walkOneStep(f);
    if (!finishMove(f, c.action, c.target).empty()) {
        // The walk stands; only the action was refused.
        w.unit(side, unit).acted = true;
        return false;
    }
    for (int frame = 0; frame < 5000 && w.player(side).mode == Battle; ++frame) w.frame(side);
    EXPECT_NE(w.player(side).mode, Battle) << "the battle did not end";
    return true;
}

// The person's day: its moves and its purchase at its first factory. What the rules refuse (where
// the computer now stands otherwise than when the moves were made) is left out and named in
// refused.
inline void playPersonDay(ComputerWorld& w, int side, int day, const PersonDay& script, std::string& refused) {
    for (const PersonMove& m : script.moves) {
        if (!playPersonMove(w, side, m))
            refused += " day " + std::to_string(day) + " (" + std::to_string(m.from[0]) + "," + std::to_string(m.from[1]) + ")";
        if (w.player(side).mode == Victory) return;
    }
    if (script.buy < 0) return;
    Command buy;
    buy.kind = CommandKind::Buy;
    buy.side = side;
    buy.unitType = script.buy;
    buy.factory = factory(side);
    FrameContext f = w.context(side);
    if (!buyUnits(f, {buy}, kPlayerAllowance).empty()) refused += " day " + std::to_string(day) + " buy";
}

// A computer side's whole turn, frame by frame.
inline void playComputerTurn(ComputerWorld& w, int side) {
    for (int frame = 0; frame < 100000; ++frame) {
        if (w.frame(side) == TurnEnded || w.player(side).mode == Victory) return;
    }
    ADD_FAILURE() << "side " << side << "'s turn did not end";
}

inline bool holdsHeadquarters(ComputerWorld& w, int side) {
    const Cell hq = headquarters(side);
    const MapCell& cell = w.cell(hq[0], hq[1]);
    return w.terrainTypes[static_cast<size_t>(cell.terrain)].owner == side + 1;
}

}  // namespace outpost
