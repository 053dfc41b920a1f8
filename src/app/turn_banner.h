// The banner that opens every turn: "N日目 NAMEのターン" slides in over the map, stays a moment
// and fades. On a person's turn that came after another it adds the turn's money: the income
// received since the side's last turn and what its units' supplies and repairs have just cost.
// It only draws; a person's first input takes it away at once.
#pragma once

#include <array>
#include <string>

constexpr int kBannerMs = 1200;
constexpr int kBannerHeight = 64;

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

std::string turnBannerText(int day, const std::string& nameUtf8);
// "収入 +N　修理 -M".
std::string turnMoneyText(int income, int repairs);
// A turn of side begins after a hand-over: its banner is due, with the income the side has
// received since its last turn and the repairs that have just been paid.
void openTurnBanner(TurnBanner& banner, int side, int repairs);
// Starts a pending banner at now and ends one whose time is up.
void advanceTurnBanner(TurnBanner& banner, int now);
// The band's top edge is bandTop (app/panel_places.h chooses it); the money line only when
// withMoney and it is known.
void drawTurnBanner(const TurnBanner& banner, int now, int day, const std::string& nameUtf8, int side, int bandTop,
                    bool withMoney);
