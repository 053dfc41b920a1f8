// Which layout a program runs in, and where the player's folders are found in the installed one.
#include "platform/game_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Where the checkout keeps the player's files: relative to game/, the working directory.
void expectCheckoutNames(const GameFolders& folders, const std::string& what) {
    // Empty shipped and settings paths and bare folder names, not absolute paths, are what mark
    // the checkout; the installed flag must agree with them.
    EXPECT_FALSE(folders.installed) << what;
    EXPECT_EQ(folders.shipped, "") << what;
    EXPECT_EQ(folders.settings, "") << what;
    EXPECT_EQ(folders.saves, "gamedata") << what;
    EXPECT_EQ(folders.replays, "replays") << what;
    EXPECT_EQ(folders.playerMaps, "mapdata") << what;
}

// Each XDG variable counts only when it is absolute; otherwise HOME supplies .config or
// .local/share. vortmark is added beneath, and replays and mapdata sit under the data folder. With
// the home "/home/p/", the settings folder comes out as "/home/p/.config/vortmark", with no
// doubled slash.
TEST(InstalledFolders, TakesTheXdgFoldersOrTheirFallbacksUnderHome) {
    struct Case {
        const char* what;
        PlayerEnvironment environment;
        const char* settings;  // "" : left in the working directory
        const char* data;
    };
    // The last case shows that HOME is needed only as a fallback: absolute variables suffice
    // without it.
    const Case cases[] = {
        {"both variables", {"/x/conf", "/x/data", "/home/p"}, "/x/conf/vortmark", "/x/data/vortmark"},
        {"neither set", {"", "", "/home/p"}, "/home/p/.config/vortmark", "/home/p/.local/share/vortmark"},
        {"only the data's", {"", "/x/data", "/home/p"}, "/home/p/.config/vortmark", "/x/data/vortmark"},
        {"relative values are void", {"conf", "./data", "/home/p"}, "/home/p/.config/vortmark",
         "/home/p/.local/share/vortmark"},
        {"a home with a slash at its end", {"", "", "/home/p/"}, "/home/p/.config/vortmark",
         "/home/p/.local/share/vortmark"},
        {"no home, the variables set", {"/x/conf", "/x/data", ""}, "/x/conf/vortmark", "/x/data/vortmark"},
    };
    for (const Case& c : cases) {
        const GameFolders folders = installedFolders("/usr/share/vortmark", c.environment);
        EXPECT_TRUE(folders.installed) << c.what;
        EXPECT_EQ(folders.shipped, "/usr/share/vortmark") << c.what;
        EXPECT_EQ(folders.settings, c.settings) << c.what;
        EXPECT_EQ(folders.saves, c.data) << c.what;
        EXPECT_EQ(folders.replays, std::string(c.data) + "/replays") << c.what;
        EXPECT_EQ(folders.playerMaps, std::string(c.data) + "/mapdata") << c.what;
    }
}

// Nothing absolute to use: the result still says installed with its shipped folder, but the
// player's folders take the checkout's names. Those two fields are reset here so that the shared
// check can judge the rest.
TEST(InstalledFolders, WithNoHomeAtAllThePlayersFilesStayInTheWorkingDirectory) {
    GameFolders folders = installedFolders("/usr/share/vortmark", {"", "relative", ""});
    EXPECT_TRUE(folders.installed);
    EXPECT_EQ(folders.shipped, "/usr/share/vortmark");
    folders.installed = false;
    folders.shipped = "";
    expectCheckoutNames(folders, "no home");
}

// A program in prefix/bin is installed when the install's shipped data lies beside its folder.
TEST(FoldersForProgram, InstalledOnlyWithTheRuleTablesFolderBesideTheProgramsFolder) {
    // foldersForProgram is given the program's folder with a trailing slash. It calls the layout
    // installed only when share/vortmark/gamedata lies under the parent of that folder.
    // share/vortmark without gamedata, a CMake folder or another game's gamedata each leave it the
    // checkout.
    struct Case {
        const char* what;
        const char* made;  // a folder made under the prefix, "" none
        bool installed;
    };
    const Case cases[] = {
        {"the install's layout", "share/vortmark/gamedata", true},
        {"share/vortmark without its tables", "share/vortmark/img", false},
        {"a build folder", "CMakeFiles", false},
        {"another game's data", "share/othergame/gamedata", false},
    };
    const PlayerEnvironment environment{"/x/conf", "/x/data", "/home/p"};
    for (const Case& c : cases) {
        // A fresh prefix for each case, so that folders made for one case cannot make the next one
        // look installed.
        TempFolder prefix;
        fs::create_directories(prefix.path / "bin");
        fs::create_directories(prefix.path / c.made);
        const GameFolders folders = foldersForProgram((prefix.path / "bin").string() + "/", environment);
        EXPECT_EQ(folders.installed, c.installed) << c.what;
        if (c.installed) {
            EXPECT_EQ(fs::path(folders.shipped), prefix.path / "share/vortmark") << c.what;
            EXPECT_EQ(folders.saves, "/x/data/vortmark") << c.what;
        } else {
            expectCheckoutNames(folders, c.what);
        }
    }
    // An empty folder, for a program that cannot find itself, gives the checkout's layout as well.
    expectCheckoutNames(foldersForProgram("", environment), "a program whose folder is unknown");
}

// The build's own programs (as the tests are) lie in build/, with no install beside them.
TEST(FoldersForProgram, TheBuildsProgramsRunAsTheCheckout) {
    // runningProgramFolder must really be this binary's folder (test_platform lies in it) before
    // its checkout answer means anything.
    const std::string own = runningProgramFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(fs::exists(fs::path(own) / "test_platform"));
    expectCheckoutNames(foldersForProgram(own, playerEnvironment()), "this test program");
    // gameFolders(), the set the running program uses, reads as the checkout too, since no
    // InstalledLayout is alive here.
    expectCheckoutNames(gameFolders(), "the folders in use");
}

}  // namespace
