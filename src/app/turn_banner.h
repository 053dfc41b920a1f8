// The banner that opens every turn: "N日目 NAMEのターン" slides in over the map, stays a moment
// and fades. It only draws; a person's first input takes it away at once.
#pragma once

#include <string>

constexpr int kBannerMs = 1200;

struct TurnBanner {
    bool pending = false;  // a turn has begun whose banner has not started yet
    bool showing = false;
    int shownAt = 0;       // sys::ticks when it started
};

std::string turnBannerText(int day, const std::string& nameUtf8);
// Starts a pending banner at now and ends one whose time is up.
void advanceTurnBanner(TurnBanner& banner, int now);
void drawTurnBanner(const TurnBanner& banner, int now, int day, const std::string& nameUtf8, int side);
