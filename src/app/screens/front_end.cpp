/*
 * Helpers the front-end screens share: the menu repeat test, a translucent highlight bar, and a
 * millisecond moment written as local date and time.
 */
#include "app/screens/front_end.h"

#include <ctime>

#include "config/input.h"

bool frontEndStep(const PlayerInput& input, int action, int now, int lastStep) {
    return steps(input, action, now, lastStep, true);
}

void drawHighlight(int x1, int y1, int x2, int y2) {
    gfx::setBlend(1, 128);
    gfx::rect(x1, y1, x2, y2, white(), true);
    gfx::setBlend(0, 255);
}

std::string localTimeText(long long milliseconds) {
    // Whole seconds; any milliseconds under a second are dropped.
    const std::time_t t = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
