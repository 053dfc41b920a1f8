// The game's texts in the player's language. The Japanese texts written in the code are the keys
// and what is shown in Japanese; every other language is a GNU gettext catalog, po/LANG.po
// compiled by the build into the game folder's locale/LANG/LC_MESSAGES/vortmark.mo.
//
// Every text the game draws or says goes through tr(): tr("設定の終了"). A text with numbers or
// names put in is one whole sentence with printf's placeholders, so a language can put them in
// its own order (%2$s first): the Japanese form is then passed to the formatter unchanged.
#pragma once

#include <string>
#include <string_view>

#include "platform/game_folders.h"

// The languages as settings.txt numbers them.
constexpr int kLanguageJapanese = 0;
constexpr int kLanguageEnglish = 1;
constexpr int kLanguageCount = 2;

namespace sys {

// From now on tr() answers in language; folder holds the catalogs (the shipped locale/), and
// when its catalog is missing or damaged the build's own copy is tried (from the checkout only). "" when the language
// is in force; otherwise why not, in words for the player, and the texts stay Japanese.
std::string setLanguage(int language, const std::string& folder = shippedPath("locale"));
int language();
// The language code of a catalog ("en"); "" for Japanese, which needs none.
const char* languageCode(int language);

}  // namespace sys

// Marks a text kept in a table for translation where it is shown (tr(entry.label)): the catalog's
// template is gathered from the calls of tr and trLater.
constexpr const char* trLater(const char* japanese) { return japanese; }

// japanese in the language in force: the text itself in Japanese, or when the catalog lacks it.
std::string tr(std::string_view japanese);
// tr(japanese) filled in as printf fills its format: a sentence with numbers or names in it. A
// translation may take the values in its own order (%2$s before %1$d); one that reads other values
// (platform/format_placeholders.h) is not used: the Japanese is, and standard error names it once.
std::string trFormat(const char* japanese, ...) __attribute__((format(printf, 1, 2)));
