/*
 * Turns a refusal sentence from the rules into the player's language. The two sentences ending in
 * a number are matched by their prefix and the number is taken out, so the catalog translates each
 * once with a %ld slot. Any other sentence is looked up whole.
 */
#include "match/refusal_text.h"

#include <cstdlib>
#include <string_view>

#include "platform/catalog.h"

namespace {

// The number in "PREFIXN）", or -1 when text is not that sentence.
long numberAfter(std::string_view text, std::string_view prefix) {
    constexpr std::string_view kClose = "）";
    if (text.substr(0, prefix.size()) != prefix || text.size() < prefix.size() + kClose.size() + 1 ||
        text.substr(text.size() - kClose.size()) != kClose)
        return -1;
    const std::string digits(text.substr(prefix.size(), text.size() - prefix.size() - kClose.size()));
    // At most nine digits, so strtol cannot overflow a long.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

}  // namespace

std::string refusalInLanguage(const std::string& japanese) {
    if (const long short_ = numberAfter(japanese, "資金が足りません（不足 "); short_ >= 0)
        return trFormat("資金が足りません（不足 %ld）", short_);
    if (const long most = numberAfter(japanese, "これ以上ユニットを増やせません（上限 "); most >= 0)
        return trFormat("これ以上ユニットを増やせません（上限 %ld）", most);
    return tr(japanese);
}
