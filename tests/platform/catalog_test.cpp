// The message catalog: the Japanese texts are the keys, English comes from the compiled catalog,
// and a game folder whose catalog is missing or damaged falls back to the build's copy without
// harm.
#include "platform/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>

#include "config/temp_folder.h"

namespace {

// A catalog made as the build makes po/en.po's: msgfmt --check, into LANG/LC_MESSAGES/vortmark.mo
// under locale. True when msgfmt took it.
bool compileCatalog(const std::filesystem::path& locale, const std::string& po) {
    std::filesystem::create_directories(locale / "en" / "LC_MESSAGES");
    const std::filesystem::path source = locale / "en.po";
    writeWholeFile(source.string(), po);
    const std::string command = std::string("'") + VORTMARK_MSGFMT + "' --check -o '" +
                                (locale / "en" / "LC_MESSAGES" / "vortmark.mo").string() + "' '" + source.string() + "'";
    return std::system(command.c_str()) == 0;
}

size_t linesIn(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

class CatalogTest : public ::testing::Test {
protected:
    void TearDown() override { sys::setLanguage(kLanguageJapanese); }
    TempFolder folder;
};

TEST_F(CatalogTest, JapaneseIsTheTextItselfAndEnglishComesFromTheCatalog) {
    EXPECT_EQ(tr("設定の終了"), "設定の終了");
    EXPECT_EQ(trFormat("%d日目 %sのターン", 3, "Red"), "3日目 Redのターン");
    ASSERT_EQ(sys::setLanguage(kLanguageEnglish), "");
    EXPECT_EQ(sys::language(), kLanguageEnglish);
    EXPECT_EQ(tr("設定の終了"), "Done");
    EXPECT_EQ(trFormat("%d日目 %sのターン", 3, "Red"), "Day 3  Red's turn");
    // A translation that takes its values in another order than the Japanese.
    EXPECT_EQ(trFormat("%sの地形番号%lldは地形表にありません(0から%d)", "cell (1, 2)", 40LL, 11),
              "The terrain number 40 of cell (1, 2) is not in the terrain table (0 to 11)");
    // A text the catalog does not hold (a player's name, say) stays as it is.
    EXPECT_EQ(tr("ミサキ"), "ミサキ");
    ASSERT_EQ(sys::setLanguage(kLanguageJapanese), "");
    EXPECT_EQ(tr("設定の終了"), "設定の終了");
    ASSERT_EQ(sys::setLanguage(7), "");
    EXPECT_EQ(sys::language(), kLanguageJapanese);
}

TEST_F(CatalogTest, AMissingOrDamagedCatalogInTheGameFolderFallsBackToTheBuildsCopy) {
    const std::string built = std::string(VORTMARK_BUILD_CATALOGS) + "/en/LC_MESSAGES/vortmark.mo";
    const std::string whole = readWholeFile(built);
    ASSERT_GT(whole.size(), 100u);
    const struct {
        const char* what;
        std::string bytes;  // empty: no file at all
    } cases[] = {
        {"missing", ""},
        {"not a catalog", std::string(200, 'x')},
        {"cut short", whole.substr(0, whole.size() / 3)},
        {"header only", whole.substr(0, 28)},
    };
    for (const auto& c : cases) {
        const std::filesystem::path locale = folder.path / c.what;
        std::filesystem::create_directories(locale / "en" / "LC_MESSAGES");
        if (!c.bytes.empty()) writeWholeFile((locale / "en" / "LC_MESSAGES" / "vortmark.mo").string(), c.bytes);
        EXPECT_EQ(sys::setLanguage(kLanguageEnglish, locale.string()), "") << c.what;
        EXPECT_EQ(tr("設定の終了"), "Done") << c.what;
        sys::setLanguage(kLanguageJapanese);
    }
}

// msgfmt holds placeholders to their source only in entries marked c-format: a catalog written by
// hand, or compiled without --check, carries any. Its translations that read other values than
// the Japanese text is given would crash printf; the Japanese stands in, filled in, and the
// catalog's fault is told once per text on standard error.
TEST_F(CatalogTest, ATranslationReadingOtherValuesIsLeftForTheJapaneseFilledInAndToldOnce) {
    const std::filesystem::path locale = folder.path / "locale";
    ASSERT_TRUE(compileCatalog(locale,
                               "msgid \"\"\n"
                               "msgstr \"\"\n"
                               "\"Project-Id-Version: Vortmark\\n\"\n"
                               "\"PO-Revision-Date: 2026-12-14 12:00+0000\\n\"\n"
                               "\"Last-Translator: Vortmark developers\\n\"\n"
                               "\"Language-Team: English\\n\"\n"
                               "\"Language: en\\n\"\n"
                               "\"MIME-Version: 1.0\\n\"\n"
                               "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                               "\"Content-Transfer-Encoding: 8bit\\n\"\n\n"
                               "msgid \"%d日目 %sのターン\"\n"
                               "msgstr \"%s%s\"\n\n"
                               "msgid \"シード %llu\"\n"
                               "msgstr \"Seed %s\"\n\n"
                               "msgid \"収入 +%d　修理 -%d\"\n"
                               "msgstr \"Income +%d\"\n\n"
                               "msgid \"%sの地形番号%lldは地形表にありません(0から%d)\"\n"
                               "msgstr \"Terrain %2$lld of %1$s is not in the table (0 to %3$d)\"\n\n"
                               "msgid \"設定の終了\"\n"
                               "msgstr \"Done\"\n"));
    ASSERT_EQ(sys::setLanguage(kLanguageEnglish, locale.string()), "");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(trFormat("%d日目 %sのターン", 3, "Red"), "3日目 Redのターン");
    EXPECT_EQ(trFormat("%d日目 %sのターン", 12, "Blue"), "12日目 Blueのターン");
    EXPECT_EQ(trFormat("シード %llu", 18446744073709551615ULL), "シード 18446744073709551615");
    EXPECT_EQ(trFormat("収入 +%d　修理 -%d", 300, 40), "収入 +300　修理 -40");
    // The rest of the catalog serves as before, a translation taking its values in its own order among it.
    EXPECT_EQ(trFormat("%sの地形番号%lldは地形表にありません(0から%d)", "cell (1, 2)", 40LL, 11),
              "Terrain 40 of cell (1, 2) is not in the table (0 to 11)");
    EXPECT_EQ(tr("設定の終了"), "Done");
    const std::string told = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(linesIn(told), 3u) << told;
    for (const char* text : {"\"%d日目 %sのターン\"", "\"シード %llu\"", "\"収入 +%d　修理 -%d\""})
        EXPECT_NE(told.find(text), std::string::npos) << text << " is not named in:\n" << told;
    EXPECT_NE(told.find("\"%s%s\" reads %s %s where the Japanese reads %d %s"), std::string::npos) << told;
}

}  // namespace
