// The computer's turn at a pace a person can follow. At the fast pace the computer takes one
// step per frame, as it always has. At the normal and slow paces the frame loop shows each step
// for a while before the next one runs: the view rests on a unit before it walks, the walk goes
// cell by cell at a readable speed, and what the computer bought, captured, built or repaired is
// told in a notice. Only frames are added between the same updates, so a match ends in the same
// state at every pace.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/settings.h"
#include "data/records.h"

struct ComputerPace {
    int holdFrames = 0;           // frames still to show before the computer's next step
    bool turnEndPending = false;  // the turn has ended; the hand-over waits for the hold
};

// Frames shown after each kind of step (60 frames are a second in the window).
struct PaceFrames {
    int look = 0;    // the view has come to the unit about to walk
    int step = 0;    // one cell of the walk
    int act = 0;     // an action with nothing to tell
    int notice = 0;  // an action or purchases that are told
};
PaceFrames paceFrames(int pace);

// What a computer step is looked at for, taken just before it runs.
struct StepBefore {
    int mode = 0;
    int pathRemaining = 0;
    int pathSize = 0;
    bool unitKnown = false;  // the current unit and the cell it stands on
    int cellX = 0;
    int cellY = 0;
    MapCell cell;
    size_t ownUnits = 0;
};
StepBefore lookBeforeStep(const Player& computer, const UnitLists& units, const GameMap& map, int pathRemaining,
                          int pathSize);

// The notices a person should see about the step that has just run: the purchases of the turn's
// last step, or the capture, building or repair of an action.
std::vector<std::string> describeStep(const StepBefore& before, const Player& computer, const UnitLists& units,
                                      const GameMap& map, const TerrainTable& terrainTypes,
                                      const UnitTypeTable& unitTypes);

// Frames to show after the step, by what it was.
int holdAfterStep(const StepBefore& before, bool told, const PaceFrames& frames);
