// The range of every number that the rule tables, maps and saves feed into the rules. The readers
// refuse anything outside; inside, no rule can leave int. The limits come from the arithmetic:
//
//   strength    (attack or defence / 10) x hit points   <= 1,000 x 1,000      = 1,000,000
//               plus a terrain cover of at most +-1,000,000, so every strength, every difference
//               of combat and every strike score of the computer lies within +-2,000,000
//   repair      price / 10 per hit point                <= 100,000 x 1,000    = 100,000,000
//   buildings   20 per point to build or mend, 10 per point of income
//                                                       <= 20 x 100,001       = 2,000,020
//   funds       every payment is checked against the funds first and income saturates, so they
//               stay within 0..kMaxFunds
//   walking     1..99 per cell; a route crosses at most every cell of the largest map once
#pragma once

struct ValueRange {
    int low;
    int high;
    bool holds(int value) const { return value >= low && value <= high; }
};

// Unit types.
constexpr ValueRange kPriceRange{0, 1000000};
constexpr ValueRange kMovePointsRange{0, 98};  // 99 and up would make the attack search reach enemies' cells
constexpr ValueRange kMoveTypeRange{0, 2};
constexpr ValueRange kStrengthRange{0, 10000};  // attack and defence
constexpr ValueRange kSupplyRange{0, 10000};    // fuel and ammunition
constexpr ValueRange kHitPointsRange{1, 1000};

// Terrain rows. A durability is -1 (indestructible) or within kDurabilityRange.
constexpr ValueRange kCoverRange{-1000000, 1000000};
constexpr ValueRange kDurabilityRange{1, 100000};
constexpr ValueRange kOwnerRange{-1, 2};
constexpr ValueRange kBackdropRange{0, 9999};
constexpr ValueRange kMoveCostRange{1, 99};

// Maps and saves: at most this many cells each way, so a damaged or hostile file cannot make us
// allocate without bound.
constexpr int kMaxMapSide = 256;

// The most a side can hold: what the setup screen lets a player type, what a save may carry, and
// where income stops.
constexpr int kMaxFunds = 1073741822;

// The save's tally line: the day and each side's units bought and lost. No match comes near these
// (a day is two turns; a side holds at most 63 units), so the counters stop there instead of
// overflowing, and a line outside them is taken as no tally at all.
constexpr ValueRange kDayRange{1, 1000000};
constexpr ValueRange kTallyCountRange{0, 1000000000};
// The funds each side's buildings have paid it over the match (a later line of the save): the
// sum stops at the top instead of overflowing.
constexpr ValueRange kEarnedRange{0, 2000000000};

// A computer unit sent the whole way to a far goal pays for the route even beyond its fuel, but
// once below zero it reaches no cell and never walks again; so fuel never falls below one whole
// route across the largest map.
constexpr int kLowestFuel = -(kMoveCostRange.high - 1) * kMaxMapSide * kMaxMapSide;

// Funds after a payment in (amount > 0) or out, held within 0..kMaxFunds.
inline int addFunds(int funds, int amount) {
    const long long sum = static_cast<long long>(funds) + amount;
    return sum > kMaxFunds ? kMaxFunds : sum < 0 ? 0 : static_cast<int>(sum);
}
