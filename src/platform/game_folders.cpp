/*
 * Works out which folders the game reads and writes, and holds the chosen layout for the rest of
 * the program. foldersForProgram picks the checkout layout or the installed one by looking for
 * shipped gamedata at the install's place relative to the program's folder. installedFolders
 * builds the player's folders from the XDG variables or the home folder. The layout lives in one
 * function-local static that starts as the checkout's until useGameFolders replaces it, and
 * gameFolders and shippedPath read it. useFoldersOfThisProgram is the start-up path: SDL's program
 * folder and the environment go in, missing player folders are made, then the layout is put in
 * use.
 */
#include "platform/game_folders.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

// Where the install puts the shipped data, seen from the folder of the installed programs; the
// build works it out from the install's own folders.
#ifndef VORTMARK_SHIPPED_FROM_PROGRAM
#define VORTMARK_SHIPPED_FROM_PROGRAM "../share/vortmark"
#endif

namespace {

// The game's own subfolder under both the config base and the data base.
constexpr const char* kOwnFolder = "vortmark";

// A function-local static, so anything asking before start-up already gets the checkout's layout.
GameFolders& inUse() {
    static GameFolders folders = checkoutFolders();
    return folders;
}

// An unset variable comes back as "", the same as an empty one, so callers treat both alike.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The standard asks that a relative path in an XDG variable be taken as not set.
bool usable(const std::string& folder) { return !folder.empty() && std::filesystem::path(folder).is_absolute(); }

// With $XDG_DATA_HOME unset and home "/home/p" this gives "/home/p/.local/share"; "" when neither
// is usable, which installedFolders takes as keeping the checkout's names.
std::string baseFolder(const std::string& fromVariable, const std::string& home, const char* underHome) {
    if (usable(fromVariable)) return fromVariable;
    if (usable(home)) return pathIn(home, underHome);
    return "";
}

std::string homeFromPasswordFile() {
#if !defined(_WIN32)
    // No entry, or an entry without a home folder, gives ""; on Windows the result is always "".
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
#endif
    return "";
}

}  // namespace

GameFolders checkoutFolders() {
    GameFolders folders;
    folders.saves = "gamedata";
    folders.replays = "replays";
    folders.playerMaps = "mapdata";
    return folders;
}

PlayerEnvironment playerEnvironment() {
    PlayerEnvironment environment{variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME"), variable("HOME")};
    if (environment.home.empty()) environment.home = homeFromPasswordFile();
    return environment;
}

GameFolders installedFolders(const std::string& shipped, const PlayerEnvironment& environment) {
    GameFolders folders = checkoutFolders();
    folders.installed = true;
    folders.shipped = shipped;
    const std::string config = baseFolder(environment.configHome, environment.home, ".config");
    const std::string data = baseFolder(environment.dataHome, environment.home, ".local/share");
    // With no config base, settings stays "", the working directory.
    if (!config.empty()) folders.settings = pathIn(config, kOwnFolder);
    if (!data.empty()) {
        folders.saves = pathIn(data, kOwnFolder);
        // Replays and player maps nest inside the saves folder rather than beside it.
        folders.replays = pathIn(folders.saves, "replays");
        folders.playerMaps = pathIn(folders.saves, "mapdata");
    }
    return folders;
}

GameFolders foldersForProgram(const std::string& programFolder, const PlayerEnvironment& environment) {
    if (programFolder.empty()) return checkoutFolders();
    namespace fs = std::filesystem;
    std::error_code ec;
    // The install's path is relative: "/usr/bin/" gives "/usr/bin/../share/vortmark", which is
    // normalised to "/usr/share/vortmark" before it is used.
    const fs::path shipped = fs::path(programFolder) / VORTMARK_SHIPPED_FROM_PROGRAM;
    // The error_code form makes a missing or unreadable folder count as not installed instead of
    // throwing.
    if (!fs::is_directory(shipped / "gamedata", ec)) return checkoutFolders();
    return installedFolders(shipped.lexically_normal().string(), environment);
}

std::string runningProgramFolder() {
    // SDL allocates the string; it is copied and then freed.
    char* base = SDL_GetBasePath();
    if (base == nullptr) return "";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

void useGameFolders(const GameFolders& folders) { inUse() = folders; }

const GameFolders& gameFolders() { return inUse(); }

void useFoldersOfThisProgram() {
    const GameFolders folders = foldersForProgram(runningProgramFolder(), playerEnvironment());
    if (folders.installed) {
        namespace fs = std::filesystem;
        for (const std::string& folder : {folders.settings, folders.saves, folders.replays, folders.playerMaps}) {
            std::error_code ec;
            // Folders that already exist keep their permissions; errors are dropped here and show
            // up later when a write fails.
            if (folder.empty() || fs::exists(folder, ec)) continue;
            fs::create_directories(folder, ec);
            // Only folders just made get owner-only access; parents that create_directories made
            // along the way keep their default permissions.
            if (!ec) fs::permissions(folder, fs::perms::owner_all, ec);
        }
    }
    useGameFolders(folders);
}

std::string pathIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // Avoids a doubled slash: "a/" and "b" give "a/b".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string shippedPath(const std::string& name) { return pathIn(gameFolders().shipped, name); }
