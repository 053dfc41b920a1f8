#include "match/notices.h"

#include <algorithm>

#include "data/records.h"
#include "platform/kit.h"

namespace {

constexpr int kFadeMs = 400;
constexpr int kTop = 112;
constexpr int kLineHeight = 24;

}  // namespace

void postNotice(Notices& notices, const std::string& text, int now) {
    notices.list.push_back(Notice{text, now});
    if (notices.list.size() > kNoticesShown) notices.list.erase(notices.list.begin());
}

void drawNotices(Notices& notices, int now) {
    std::erase_if(notices.list, [&](const Notice& n) {
        const int32_t age = elapsedSince(now, n.postedAt);
        return age < 0 || age >= kNoticeMs;
    });
    int y = kTop;
    for (const Notice& n : notices.list) {
        const int left = kNoticeMs - elapsedSince(now, n.postedAt);
        const int opacity = left >= kFadeMs ? 255 : 255 * left / kFadeMs;
        const int width = 8 * sys::cp932Length(n.text);
        const int x = (640 - width) / 2;
        gfx::setBlend(1, opacity * 3 / 4);
        gfx::rect(x - 12, y - 4, x + width + 12, y + 20, gfx::color(0, 0, 0), true);
        gfx::setBlend(1, opacity);
        gfx::rect(x - 12, y - 4, x - 9, y + 20, gfx::color(255, 220, 90), true);
        gfx::text(x, y, n.text, gfx::color(255, 255, 255));
        gfx::setBlend(0, 255);
        y += kLineHeight;
    }
}
