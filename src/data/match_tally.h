// What a match counts beyond the rules: the day (day 1 is the first round of both sides' turns),
// each side's units bought and lost, and the funds its buildings have paid it. Shown on screen,
// kept in the save; the rules never read it.
#pragma once

#include <array>
#include <string>
#include <cstddef>

#include "data/records.h"

struct MatchTally {
    int day = 1;
    std::array<int, 2> bought{0, 0};
    std::array<int, 2> lost{0, 0};
    std::array<int, 2> earned{0, 0};
    // The name of the map the match began on, told where the match is offered for loading; ""
    // when not known (a save written before it was kept).
    std::string mapName = "";
};

// Counts the change of each side's list over one frame: only production lengthens a list and
// only combat shortens one, so a longer list was bought and a shorter one lost.
// The counts stop at the top of their range.
void tallyListChanges(MatchTally& tally, const std::array<size_t, 2>& sizesBefore, const UnitLists& units);
// The next round begins; the day stops at the top of its range.
void countNextDay(MatchTally& tally);
// Side's buildings have paid it amount; the sum stops at the top of its range.
void countEarned(MatchTally& tally, int side, int amount);
