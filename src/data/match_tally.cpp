#include "data/match_tally.h"

void tallyListChanges(MatchTally& tally, const std::array<size_t, 2>& sizesBefore, const UnitLists& units) {
    for (size_t side = 0; side < 2; ++side) {
        const int change = static_cast<int>(units[side].size()) - static_cast<int>(sizesBefore[side]);
        if (change > 0) tally.bought[side] += change;
        if (change < 0) tally.lost[side] -= change;
    }
}
