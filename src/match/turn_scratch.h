// Transient state of the turn in progress. Only one side acts at a time, so both sides share
// one record, owned by the entry point; it is never saved.
#pragma once

#include <vector>

#include "ai/strong_plan.h"
#include "data/records.h"
#include "rules/command.h"

struct TurnScratch {
    Route path;                 // destination first, start cell last
    int pathRemaining = 0;      // entries not yet walked; the next step is path[pathRemaining - 1]
    int menuItems = 0;          // bit set of the open menu's items; 0 = not built yet
    int menuSelection = 0;      // rank of the highlighted item among the offered ones
    int menuCount = 0;
    std::vector<Cell> targets;  // cells of the attack targets
    int targetIndex = 0;
    Cell battleFrom{0, 0};
    Cell battleTo{0, 0};
    int productionSelection = 0;
    // The cell a click opened the menu beside ({-1, -1}: the keys opened it, in its fixed column).
    Cell menuBeside{-1, -1};
    Command move;               // the move under way, from its walk to its action
    int refusedCommands = 0;    // commands of a computer the executor refused: none is expected
    StrongPlanning strongPlan;  // the strong computer's turn, planned over frames and then carried out
};

// Modes of a human side.
enum HumanMode {
    Browse = 0,
    UnitSelected = 1,
    CommandMenu = 2,
    TargetSelect = 3,
    SystemMenu = 10,
    Production = 20,
    Moving = 30,
    Battle = 500,
    Victory = 1000,
};

// Modes of a computer side; Battle and Victory are shared with the human modes.
enum ComputerMode {
    SelectNext = 0,
    Plan = 10,
    Walk = 20,
    Act = 30,
    Produce = 100,
};
