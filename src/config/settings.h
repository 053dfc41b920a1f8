// settings.txt: the player's preferences beside the key bindings of config.txt. One `name value`
// line per entry (the value a decimal integer), CR LF, replaced whole through a temporary file
// like config.txt. Two words follow them once the player has met a match server: `server
// HOST:PORT` and `server_name NAME`, the name a word of UTF-8 (the only bytes that may not be
// ASCII); a file without them has none.
//
// Adding an entry is two small changes:
//   1. a field in Settings, its initialiser being the default;
//   2. a row in kSettingEntries (settings.cpp): the name in the file, the label on the settings
//      screen, the field, the range of values, and the text shown for each value (or none, to
//      show the number itself).
// The file reader and writer and the settings screen all walk that table, so nothing else needs
// to know about the new entry except the code it changes: the game reads the field where it
// needs it, and what the kit carries out (the display, for example) goes in applySettings
// (app/settings_screen.h), which runs at start-up and after every change on the screen.
#pragma once

#include <span>
#include <string>

#include "platform/catalog.h"

struct Settings {
    int display = 0;      // 0 in a window, 1 on the whole screen
    int windowScale = 0;  // 0 automatic (largest that fits the desktop), 1-4 whole multiples
    int computerPace = 1; // how the computer's turn is shown: 0 one step a frame, 1 normal, 2 slow
    int musicVolume = 7;    // 0 silent to 10 full
    int effectsVolume = 8;  // 0 silent to 10 full
    int battleScenes = 0;   // which battles are played as scenes (kBattleScenes...)
    int confirmEndTurn = 1; // 1: ending a turn while units have not acted asks first
    int language = 0;       // the texts: 0 Japanese, 1 English (platform/catalog.h)
    // A held key's repeat (config/input.h): the first step again after the delay, then one every
    // rate, in milliseconds.
    int keyRepeatDelay = 150;
    int keyRepeatRate = 150;
    int minimap = 1;        // 1: a map larger than the screen shows its minimap in a corner
    std::string server;      // the match server last used, HOST:PORT; empty before the first
    std::string serverName;  // the player's name on match servers; empty before the first
};

// A word settings.txt keeps for the server's address or the player's name: 1 to 255 bytes, no
// spaces or control characters (the server and the lobby check the rest).
bool settingWord(const std::string& word);

constexpr int kDisplayWindow = 0;
constexpr int kDisplayFullscreen = 1;
// The computer's pace (app/computer_pace.h). The game in its window starts at the normal pace; the
// tools and tests run at the fast one, one step a frame, unless they ask for another.
constexpr int kPaceFast = 0;
constexpr int kPaceNormal = 1;
constexpr int kPaceSlow = 2;
// Battles shown as their scene: every one, all but those the computer starts, or none; a battle
// not shown so is shown on the map in a moment. Either way the match is the same.
constexpr int kBattleScenesAll = 0;
constexpr int kBattleScenesPersonOnly = 1;
constexpr int kBattleScenesNone = 2;

struct SettingEntry {
    const char* name;   // in settings.txt: ASCII letters and underscores
    const char* label;  // on the settings screen
    int Settings::*field;
    int minValue;
    int maxValue;
    // The text shown for each value from minValue up; nullptr shows the number.
    const char* const* valueTexts;
    // How far Left and Right move the value on the settings screen, and the unit after the number.
    int step = 1;
    const char* unit = nullptr;
};

// The label of the language's line, the same in every language: a player who reads neither half
// still finds the way to the other language (the title's line to this screen reads alike).
constexpr const char* kLanguageLabel = "言語 / Language";
constexpr const char* kSettingsLine = "設定 / Settings";

std::span<const SettingEntry> settingEntries();
// The text the settings screen shows for value of entry, in the language in force (each
// language's name is written in that language).
std::string settingValueText(const SettingEntry& entry, int value);

constexpr const char* kSettingsFile = "settings.txt";
// settings.txt in the settings' folder (platform/game_folders.h).
std::string settingsPath();

// Reads the text of settings.txt over settings. Every entry that is missing, damaged (not a
// `name value` line, a value that is not a number or out of range), repeated or not known keeps
// its default; the result is false when there was a fault, true when the text was clean. A
// missing entry is not a fault: files written before an entry was added lack it.
bool parseSettings(const std::string& text, Settings& settings);
// The text of the file: every entry in table order.
std::string formatSettings(const Settings& settings);

// The language settings.txt at path chooses, read without a word to the player (a damaged file is
// told when it is read whole): the texts of the start-up's messages are then already in it.
int languageInSettingsFile(const std::string& path = settingsPath());

// Loads the file into settings. A missing file is a first start: the defaults are kept and
// written, with nothing to tell. A file with any fault is told once, keeps what it held right,
// and is rewritten so the message does not come back; one that cannot be read at all (a folder
// of its name) is such a file that held nothing right.
void readSettingsFile(Settings& settings, const std::string& path = settingsPath());
// Replaces the file with settings; a failure is told to the player and the old file stays.
void writeSettingsFile(const Settings& settings, const std::string& path = settingsPath());
