/*
 * Keeps a short, oldest-first list of timed texts, trimmed by count when posting and by age when
 * dropping.
 */
#include "match/notices.h"

#include <algorithm>

#include "data/records.h"

void postNotice(Notices& notices, const std::string& text, int now) {
    notices.list.push_back(Notice{text, now});
    // Only one notice is added at a time, so dropping the front keeps at most 3.
    if (notices.list.size() > kNoticesShown) notices.list.erase(notices.list.begin());
}

void dropOldNotices(Notices& notices, int now) {
    std::erase_if(notices.list, [&](const Notice& n) {
        // A notice with a negative age is dropped as well as one 2000 or older.
        const int32_t age = elapsedSince(now, n.postedAt);
        return age < 0 || age >= kNoticeMs;
    });
}
