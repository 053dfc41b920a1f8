/*
 * Draws the turn banner from how long it has been showing. Over the first kSlideMs the title
 * slides in from beyond the left edge to the centre, and over the last kFadeMs of kBannerMs the
 * whole band fades out. The band spans the 640-pixel width, with a rim in the side's colour at its
 * top and bottom and an optional money line centred under the title.
 */
#include "app/hud/turn_banner.h"
#include "platform/catalog.h"

#include <algorithm>

#include "data/records.h"
#include "platform/kit.h"

namespace {

constexpr int kSlideMs = 250;
constexpr int kFadeMs = 300;

gfx::Color sideColour(int side) { return side == 0 ? gfx::color(220, 50, 40) : gfx::color(50, 100, 230); }

}  // namespace

std::string turnBannerText(int day, const std::string& nameUtf8) {
    return trFormat("%d日目 %sのターン", day, nameUtf8.c_str());
}

std::string turnMoneyText(int income, int repairs) {
    return trFormat("収入 +%d　修理 -%d", income, repairs);
}

void drawTurnBanner(const TurnBanner& banner, int now, int day, const std::string& nameUtf8, int side, int bandTop,
                    bool withMoney) {
    if (!banner.showing) return;
    // A shownAt that reads as later than now gives age 0 rather than a negative value.
    const int age = std::max(0, static_cast<int>(elapsedSince(now, banner.shownAt)));
    const int left = kBannerMs - age;
    // Full opacity until the last 300 ms; with 150 ms left it is 255 * 150 / 300 = 127, and it
    // reaches 0 at the end.
    const int opacity = left >= kFadeMs ? 255 : std::max(0, 255 * left / kFadeMs);
    const bool money = withMoney && banner.moneyKnown;
    const std::string text = turnBannerText(day, nameUtf8);
    const int width = 8 * sys::cp932Length(text);
    const int centre = (640 - width) / 2;
    // The text comes in from the left edge and settles in the middle.
    const int x = age >= kSlideMs ? centre : -width + (centre + width) * age / kSlideMs;
    const int bandBottom = bandTop + kBannerHeight;
    // With a money line the title rises 16 pixels, so the two rows, 18 apart, stay centred in the
    // band.
    const int textY = (bandTop + bandBottom) / 2 - (money ? 16 : 8);

    // The band's fill keeps 5/8 of the text's opacity, 159 at full strength.
    gfx::setBlend(1, opacity * 5 / 8);
    gfx::rect(0, bandTop, 640, bandBottom, gfx::color(0, 0, 0), true);
    gfx::setBlend(1, opacity);
    gfx::rect(0, bandTop, 640, bandTop + 4, sideColour(side), true);
    gfx::rect(0, bandBottom - 4, 640, bandBottom, sideColour(side), true);
    const std::string line = money ? turnMoneyText(banner.income, banner.repairs) : "";
    // The money line is centred under the title and slides with it.
    const int lineX = x + (width - 8 * sys::cp932Length(line)) / 2;
    // Coming in from beyond the left edge is meant; beyond the band is not.
    const gfx::TextBox box(std::min({0, x, lineX}), bandTop, 640, bandBottom);
    gfx::text(x, textY, text, gfx::color(255, 255, 255), gfx::color(0, 0, 0));
    if (money) gfx::text(lineX, textY + 18, line, gfx::color(255, 230, 150), gfx::color(0, 0, 0));
    gfx::setBlend(0, 255);
}
