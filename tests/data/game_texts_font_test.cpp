// The game's own texts, read from the string literals of its sources: each of their characters is
// one CP932 holds and gives back, so vortmark-check's font check (every such character) covers
// them, and the shipped font draws them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace {

// The characters beyond ASCII inside the string literals of a C++ source, comments left out.
void literalCharacters(const std::string& source, std::set<std::string>& found) {
    enum class In { Code, LineComment, BlockComment, String, Character } in = In::Code;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (in) {
            case In::Code:
                if (c == '/' && next == '/') in = In::LineComment;
                if (c == '/' && next == '*') in = In::BlockComment;
                if (c == '"') in = In::String;
                if (c == '\'') in = In::Character;
                break;
            case In::LineComment:
                if (c == '\n') in = In::Code;
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    in = In::Code;
                    ++i;
                }
                break;
            case In::String:
            case In::Character:
                if (c == '\\') {
                    ++i;
                } else if ((in == In::String && c == '"') || (in == In::Character && c == '\'')) {
                    in = In::Code;
                } else if (static_cast<unsigned char>(c) >= 0xC0) {
                    size_t end = i + 1;
                    while (end < source.size() && (static_cast<unsigned char>(source[end]) & 0xC0) == 0x80) ++end;
                    found.insert(source.substr(i, end - i));
                    i = end - 1;
                }
                break;
        }
    }
}

TEST(GameTexts, EveryCharacterIsOneOfCp932AndTheShippedFontDrawsIt) {
    std::set<std::string> characters;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VORTMARK_SOURCE_DIR) / "src")) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".cpp" || extension == ".h") literalCharacters(readWholeFile(entry.path().string()), characters);
    }
    // The title's first item, or the scan found nothing to hold the font to.
    for (const char* c : {"ゲ", "ー", "ム", "ス", "タ", "ト"}) ASSERT_EQ(characters.count(c), 1u) << c;

    headless::use();
    ASSERT_EQ(sys::init(), 0);
    std::string all;
    for (const std::string& c : characters) {
        std::string cp932;
        EXPECT_TRUE(sys::utf8ToCp932(c, cp932) && sys::cp932ToUtf8(cp932) == c) << c << " is not one of CP932";
        all += c;
    }
    EXPECT_EQ(gfx::fontFileProblem(std::string(VORTMARK_SOURCE_DIR) + "/game/font/unifont_jp.otf", all), "");
    sys::end();
}

}  // namespace
