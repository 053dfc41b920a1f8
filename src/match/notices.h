// Short texts over the match that say what just happened (a save, a refused purchase, what the
// computer bought or took) and go away after a moment. Only drawn: nothing in the match reads them.
#pragma once

#include <string>
#include <vector>

struct Notice {
    std::string text;  // UTF-8
    int postedAt = 0;  // sys::ticks
};

struct Notices {
    std::vector<Notice> list;  // oldest first
};

// How long a notice stays, and how many are shown at once (older ones make room).
constexpr int kNoticeMs = 2000;
constexpr size_t kNoticesShown = 3;

void postNotice(Notices& notices, const std::string& text, int now);
// Drops the notices whose time is up, then draws the rest as lines in the upper middle of the
// screen, newest at the bottom, fading out over their last moments.
void drawNotices(Notices& notices, int now);
