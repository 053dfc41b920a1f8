// Where the game's files are. Run from the checkout (make run), the game works in its game/
// folder: everything it reads and writes is named relative to the working directory, as it always
// was. Installed, it reads what it ships from share/vortmark/ beside its own bin/ folder and keeps
// what a player makes in the player's own folders (the XDG base directories), so one copy of the
// game serves every user of the machine without ever being written to.
#pragma once

#include <string>

struct GameFolders {
    bool installed = false;
    // Each folder is "" for the working directory itself.
    std::string shipped;     // the rule tables, maps, pictures, sounds and catalogs
    std::string settings;    // settings.txt and config.txt
    std::string saves;       // savedata.vmk, autosave.vmk, network_stop.vmk
    std::string replays;     // the recorded matches
    std::string playerMaps;  // the maps the editor and the random map keep; listed beside the shipped ones
};

// The checkout's game/ folder, the working directory.
GameFolders checkoutFolders();

// What the player's folders are found from: $XDG_CONFIG_HOME, $XDG_DATA_HOME and the home folder
// ($HOME, or the user's entry in the system's password file when it is not set).
struct PlayerEnvironment {
    std::string configHome;
    std::string dataHome;
    std::string home;
};
PlayerEnvironment playerEnvironment();

// The installed layout: shipped data in shipped, settings in $XDG_CONFIG_HOME/vortmark and the
// rest in $XDG_DATA_HOME/vortmark. An unset, empty or relative XDG variable (the standard holds
// such a value void) falls back to ~/.config and ~/.local/share. With no home folder at all the
// player's files stay in the working directory, under the checkout's names.
GameFolders installedFolders(const std::string& shipped, const PlayerEnvironment& environment);

// The layout for a program in programFolder: installed when the shipped data lies where the
// install puts it relative to the program (share/vortmark/gamedata beside bin/), the checkout's
// otherwise (the build's programs lie in build/, with no share/ beside them).
GameFolders foldersForProgram(const std::string& programFolder, const PlayerEnvironment& environment);

// The folder of the running program, "" when the system cannot tell.
std::string runningProgramFolder();

// From now on every file of the game is found through folders. The checkout's until then.
void useGameFolders(const GameFolders& folders);
const GameFolders& gameFolders();

// Start-up of the game and vortmark-sim: chooses the layout of the running program and uses it.
// Installed, the player's folders are made when missing (readable by the player alone, as the
// standard asks); one that cannot be made shows itself later, when a file there cannot be written.
void useFoldersOfThisProgram();

// name inside folder: name itself when folder is "" (the working directory).
std::string pathIn(const std::string& folder, const std::string& name);
// A file the game ships, named as in the checkout's game/ folder ("img/title.png").
std::string shippedPath(const std::string& name);
