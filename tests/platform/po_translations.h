// The translations of a gettext catalog's source (po/LANG.po), each with the line of its msgstr,
// so a test can name the line of a translation that is wrong.
#pragma once

#include <string>
#include <vector>

struct PoTranslation {
    int line = 0;             // of its msgstr
    std::string source;       // msgid (msgid_plural for the plural forms after the first)
    std::string translation;  // "" when not translated
};

namespace po_detail {

// The text of a quoted PO string ("a\"b\n"), escapes undone.
inline std::string unquoted(const std::string& quoted) {
    const size_t open = quoted.find('"');
    const size_t close = quoted.rfind('"');
    std::string text;
    for (size_t i = open + 1; open != std::string::npos && i < close; ++i) {
        if (quoted[i] != '\\' || i + 1 >= close) {
            text += quoted[i];
            continue;
        }
        const char escaped = quoted[++i];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
    return text;
}

}  // namespace po_detail

// Every msgstr of text in order; the header (msgid "") and obsolete entries (#~) are left out.
inline std::vector<PoTranslation> poTranslations(const std::string& text) {
    std::vector<PoTranslation> found;
    std::string msgid;
    std::string plural;
    std::string* continued = nullptr;  // the string a line starting with " goes on
    size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        start = end + 1;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        const size_t first = row.find_first_not_of(" \t");
        if (first == std::string::npos || row[first] == '#') {
            continued = nullptr;
            continue;
        }
        row = row.substr(first);
        if (row[0] == '"') {
            if (continued) *continued += po_detail::unquoted(row);
            continue;
        }
        const std::string keyword = row.substr(0, row.find_first_of(" \t"));
        if (keyword == "msgid") {
            msgid = po_detail::unquoted(row);
            plural.clear();
            continued = &msgid;
        } else if (keyword == "msgid_plural") {
            plural = po_detail::unquoted(row);
            continued = &plural;
        } else if (keyword.rfind("msgstr", 0) == 0) {
            const bool laterForm = keyword.size() > 6 && keyword != "msgstr[0]";
            found.push_back({line, laterForm ? plural : msgid, po_detail::unquoted(row)});
            continued = &found.back().translation;
        } else {
            continued = nullptr;  // msgctxt and whatever else: no part of a translation
        }
    }
    std::erase_if(found, [](const PoTranslation& t) { return t.source.empty(); });
    return found;
}
