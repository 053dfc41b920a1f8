// How the strong computer picks its next move. Every unit that has not acted is weighed each
// time: the best worthwhile strike, capture or block goes first, so finishing blows follow the
// blows that weakened their target; the rest then move one by one, in list order, to the cell
// that serves their role best at the least risk. Everything is scored in funds: what an action
// wins or destroys against what it loses now and may lose to the enemy's next turn. riskScale
// weighs those enemy blows, in percent of the usual weight: the candidate plans of a turn differ
// in it.
#pragma once

#include "data/records.h"

enum StrongAction { StrongWait = 0, StrongAttack = 1, StrongCapture = 2, StrongWork = 3 };

struct StrongChoice {
    int unit = -1;         // index in the own list; -1 when every unit has acted
    Cell destination{-1, -1};
    int action = StrongWait;
    Cell target{-1, -1};   // the attacked cell
    long long score = 0;
};

StrongChoice chooseStrongAction(const GameMap& map, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                                const UnitLists& units, int side, int funds, int day = 1, int riskScale = 100);
