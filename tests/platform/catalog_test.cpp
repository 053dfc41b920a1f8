// The message catalog: the Japanese texts are the keys, English comes from the compiled catalog,
// and a game folder whose catalog is missing or damaged falls back to the build's copy without
// harm.
#include "platform/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/temp_folder.h"

namespace {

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

}  // namespace
