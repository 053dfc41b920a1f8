/*
 * Opening a turn hands the side's received income to the banner and marks it due; each advance
 * starts a due banner at that moment and hides it after kBannerMs.
 */
#include "session/turn_banner.h"

#include "data/records.h"

void openTurnBanner(TurnBanner& banner, int side, int repairs) {
    const size_t s = side == 1 ? 1 : 0;
    banner.pending = true;
    banner.moneyKnown = true;
    // Received is zeroed once read, so the next banner counts only income paid after this one.
    banner.income = banner.received[s];
    banner.received[s] = 0;
    banner.repairs = repairs;
}

void advanceTurnBanner(TurnBanner& banner, int now) {
    if (banner.pending) {
        banner.pending = false;
        banner.showing = true;
        banner.shownAt = now;
    }
    if (banner.showing && elapsedSince(now, banner.shownAt) >= kBannerMs) banner.showing = false;
}
