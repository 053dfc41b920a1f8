// The banner that opens every turn, as the match keeps it: when it is due, when it began, and the
// money of the turn it opens. While it shows, the computer's next step waits at the normal and
// slow paces; a person's first input takes it away. The screen draws it (app/turn_banner.h).
#pragma once

#include <array>

constexpr int kBannerMs = 1200;

struct TurnBanner {
    bool pending = false;  // a turn has begun whose banner has not started yet
    bool showing = false;
    int shownAt = 0;       // sys::ticks when it started
    // The money of the turn the banner opens; known only for a turn the match handed over (not
    // the first of a new or loaded match).
    bool moneyKnown = false;
    int income = 0;
    int repairs = 0;
    std::array<int, 2> received{0, 0};  // income paid to each side since its last turn began
};

// A turn of side begins after a hand-over: its banner is due, with the income the side has
// received since its last turn and the repairs that have just been paid.
void openTurnBanner(TurnBanner& banner, int side, int repairs);
// Starts a pending banner at now and ends one whose time is up.
void advanceTurnBanner(TurnBanner& banner, int now);
