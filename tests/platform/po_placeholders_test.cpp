// Every translation of po/ reads the values its Japanese text is given, held to it by the same
// function the game uses (a translation that does not is shown in Japanese; this names its line).
#include <gtest/gtest.h>

#include <filesystem>

#include "config/temp_folder.h"
#include "platform/format_placeholders.h"
#include "platform/po_translations.h"

namespace fs = std::filesystem;

namespace {

// "FILE:LINE: why" for each translation of text whose placeholders do not agree with its source's.
std::vector<std::string> placeholderFaults(const std::string& file, const std::string& text) {
    std::vector<std::string> faults;
    for (const PoTranslation& t : poTranslations(text)) {
        if (t.translation.empty()) continue;  // not translated: the Japanese is shown
        const std::string why = placeholderMismatch(t.source, t.translation);
        if (!why.empty())
            faults.push_back(file + ":" + std::to_string(t.line) + ": \"" + t.translation + "\" for \"" + t.source +
                             "\" " + why);
    }
    return faults;
}

TEST(CatalogSources, EveryTranslationReadsTheValuesOfItsJapaneseText) {
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VORTMARK_SOURCE_DIR) / "po")) {
        if (entry.path().extension() != ".po") continue;
        ++files;
        const std::string name = "po/" + entry.path().filename().string();
        const std::string text = readWholeFile(entry.path().string());
        ASSERT_FALSE(poTranslations(text).empty()) << name << " holds no translation the reader sees";
        for (const std::string& fault : placeholderFaults(name, text)) ADD_FAILURE() << fault;
    }
    EXPECT_GT(files, 0) << "no po/*.po to check";
}

// The check itself, on a catalog with faults planted at known lines.
TEST(CatalogSources, TheCheckNamesTheLineOfEachTranslationThatDoesNotAgree) {
    const std::string planted =
        "msgid \"\"\n"                                   // 1
        "msgstr \"\"\n"                                  // 2
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"  // 3
        "\n"
        "#, c-format\n"                                  // 5
        "msgid \"%d日目 %sのターン\"\n"                   // 6
        "msgstr \"%s%s\"\n"                              // 7: a number read as a string
        "\n"
        "msgid \"\"\n"                                   // 9
        "\"%sの地形番号%lldは\"\n"                          // 10
        "\"地形表にありません(0から%d)\"\n"                 // 11
        "msgstr \"\"\n"                                  // 12: agrees, over three lines
        "\"The terrain number %2$lld of %1$s \"\n"       // 13
        "\"is not in the terrain table (0 to %3$d)\"\n"  // 14
        "\n"
        "msgid \"シード %llu\"\n"                         // 16
        "msgstr \"Seed %d\"\n"                           // 17: an int for an unsigned long long
        "\n"
        "msgid \"設定の終了\"\n"                           // 19
        "msgstr \"Done\"\n"                              // 20
        "\n"
        "msgid \"%d→0 撃破\"\n"                           // 22
        "msgstr \"\"\n"                                  // 23: not translated
        "\n"
        "msgid \"100%%\"\n"                              // 25
        "msgstr \"100%\"\n"                              // 26: a lone percent sign
        "\n"
        "#~ msgid \"%d\"\n"                              // 28: obsolete, never used
        "#~ msgstr \"%s\"\n"                             // 29
        "\n"
        "msgid \"ユニット%d体\"\n"                          // 31
        "msgid_plural \"ユニット%d体\"\n"                   // 32
        "msgstr[0] \"%d unit\"\n"                        // 33
        "msgstr[1] \"%s units\"\n";                      // 34: the plural form reads a string
    const std::vector<std::string> faults = placeholderFaults("po/xx.po", planted);
    std::vector<std::string> places;
    for (const std::string& fault : faults) places.push_back(fault.substr(0, fault.find(": ")));
    EXPECT_EQ(places, (std::vector<std::string>{"po/xx.po:7", "po/xx.po:17", "po/xx.po:26", "po/xx.po:34"}));
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0], "po/xx.po:7: \"%s%s\" for \"%d日目 %sのターン\" reads %s %s where the Japanese reads %d %s");
}

}  // namespace
