// Short texts over the match that say what just happened (a save, a refused purchase, what the
// computer bought or took) and go away after a moment. Nothing in the match reads them.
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
// Drops the notices whose time is up (the match screen then draws the rest, app/hud/match_overlays).
void dropOldNotices(Notices& notices, int now);
