#include "platform/catalog.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include <boost/locale/gnu_gettext.hpp>

#include "platform/format_placeholders.h"

namespace {

constexpr const char* kDomain = "vortmark";
constexpr const char* kCodes[kLanguageCount] = {"", "en"};

using Catalog = boost::locale::message_format<char>;

struct InForce {
    int language = kLanguageJapanese;
    // The catalog lives in a locale of its own: the facet's destructor is the locale's to call.
    std::locale holder;
    const Catalog* catalog = nullptr;
};

InForce& inForce() {
    static InForce state;
    return state;
}

std::string catalogFile(const std::string& folder, const char* code) {
    return folder + "/" + code + "/LC_MESSAGES/" + kDomain + ".mo";
}

// GCC 12 sees the strings of Boost's messages_info as maybe uninitialised when they are assigned
// (a false alarm inside the library's header); nothing else here is hidden from it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wrestrict"
// Boost reads the catalog without the system's locales, so a machine with only the C locale
// shows the game in any language. A damaged file is refused by its reader with an exception.
bool openCatalog(const std::string& folder, const char* code, std::locale& holder, std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(catalogFile(folder, code), ec)) {
        problem = "言語ファイル " + catalogFile(folder, code) + " がありません";
        return false;
    }
    boost::locale::gnu_gettext::messages_info info;
    info.language = code;
    info.encoding = "UTF-8";
    info.paths.push_back(folder);
    info.domains.push_back(boost::locale::gnu_gettext::messages_info::domain(kDomain));
    try {
        Catalog* catalog = boost::locale::gnu_gettext::create_messages_facet<char>(info);
        if (catalog == nullptr) {
            problem = "言語ファイル " + catalogFile(folder, code) + " を読めません";
            return false;
        }
        holder = std::locale(std::locale::classic(), catalog);
    } catch (const std::exception&) {
        problem = "言語ファイル " + catalogFile(folder, code) + " が壊れています";
        return false;
    }
    return true;
}
#pragma GCC diagnostic pop

// Whether a translation reads the values its Japanese text is given, judged on its first use and
// said once: the key is both texts, so another catalog's translation is judged anew.
bool fitsItsValues(const char* japanese, const std::string& translated) {
    static std::unordered_map<std::string, bool> verdicts;
    const auto [verdict, first] = verdicts.try_emplace(std::string(japanese) + '\0' + translated, true);
    if (first) {
        const std::string why = placeholderMismatch(japanese, translated);
        verdict->second = why.empty();
        if (!why.empty())
            std::fprintf(stderr, "Vortmark: \"%s\" is shown in Japanese: its %s translation \"%s\" %s\n", japanese,
                         sys::languageCode(inForce().language), translated.c_str(), why.c_str());
    }
    return verdict->second;
}

}  // namespace

namespace sys {

std::string setLanguage(int language, const std::string& folder) {
    InForce& state = inForce();
    if (language <= kLanguageJapanese || language >= kLanguageCount) {
        state = InForce{};
        return "";
    }
    std::locale holder;
    std::string problem;
    bool opened = openCatalog(folder, kCodes[language], holder, problem);
#ifdef VORTMARK_CATALOG_BUILD_COPY
    // An installed game has no build beside it: the copy named here lies on the machine that built it.
    std::string ignored;
    if (!opened && !gameFolders().installed)
        opened = openCatalog(VORTMARK_CATALOG_BUILD_COPY, kCodes[language], holder, ignored);
#endif
    if (!opened) {
        state = InForce{};
        return problem;
    }
    state.language = language;
    state.holder = holder;
    state.catalog = &std::use_facet<Catalog>(state.holder);
    return "";
}

int language() { return inForce().language; }

const char* languageCode(int language) {
    return language > kLanguageJapanese && language < kLanguageCount ? kCodes[language] : "";
}

}  // namespace sys

std::string tr(std::string_view japanese) {
    const InForce& state = inForce();
    if (state.catalog == nullptr || japanese.empty()) return std::string(japanese);
    const std::string key(japanese);
    try {
        const char* translated = state.catalog->get(0, nullptr, key.c_str());
        if (translated != nullptr && *translated != '\0') return translated;
    } catch (const std::exception&) {
        // A catalog damaged past what its reader checked on opening: the text stays Japanese.
    }
    return key;
}

std::string trFormat(const char* japanese, ...) {
    // The translation is the format of values made for the Japanese one: when it reads others,
    // printf would take an int for a string and the game would fall over a catalog's typo.
    std::string format = tr(japanese);
    if (format != japanese && !fitsItsValues(japanese, format)) format = japanese;
    va_list args;
    va_start(args, japanese);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format.c_str(), args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format.c_str(), again);
        text.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}
