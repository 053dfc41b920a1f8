// The banner that opens every turn: "N日目 NAMEのターン" slides in over the map, stays a moment
// and fades. On a person's turn that came after another it adds the turn's money: the income
// received since the side's last turn and what its units' supplies and repairs have just cost.
// The match keeps its state (session/turn_banner.h); here it is drawn.
#pragma once

#include <string>

#include "session/turn_banner.h"

constexpr int kBannerHeight = 64;

std::string turnBannerText(int day, const std::string& nameUtf8);
// "収入 +N　修理 -M".
std::string turnMoneyText(int income, int repairs);
// The band's top edge is bandTop (app/panel_places.h chooses it); the money line only when
// withMoney and it is known.
void drawTurnBanner(const TurnBanner& banner, int now, int day, const std::string& nameUtf8, int side, int bandTop,
                    bool withMoney);
