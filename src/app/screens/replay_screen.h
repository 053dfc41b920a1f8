// The title's リプレイ: the recorded matches, newest first, and a viewer that plays the chosen one
// at the computer's pace of the settings, once, twice, four times as fast or as fast as it goes
// (FastMove or a click on the speed steps through them). Decide pauses and resumes, Right goes to
// the start of the next turn and Left to the start of the previous one, J (joypad button 6, or a
// click on the day) picks a day to go to the start of, Cancel goes back. Paused at the start of
// a turn, ここから続ける starts a new match from there with the same players.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/images.h"
#include "session/replay_file.h"
#include "session/replay_scan.h"
#include "match/replay_turn.h"

struct Game;

// The viewer's speeds: match frames played for each frame shown; the last plays as many as it can.
constexpr std::array<int, 4> kReplaySpeeds{1, 2, 4, 64};
constexpr int kJumpKey = 36;                  // J
constexpr uint32_t kJumpButton = 1u << 9;     // joypad button 6

// A line of the list: what its header and last line say, or why it cannot be read. Only the replay
// the player opens is read whole.
struct ReplayEntry {
    std::string file;
    bool read = false;   // its header has been read
    std::string date;
    std::string map;
    std::string names;
    std::string result;
    std::string damage;  // why it cannot be played, and the line is dimmed; empty when it may be
};

struct ReplayScreenState {
    bool listed = false;
    std::vector<ReplayEntry> entries;
    int selected = 0;
    int firstShown = 0;
    int lastStep = 0;
    int backdrop = kPictureNotLoaded;

    bool viewing = false;
    Replay replay;
    ReplayScan scan;
    CommandFeed feed;
    int turn = 0;            // the turn shown
    int base = 0;            // the turn last stepped to; turns ended since then are counted on
    bool paused = false;
    bool atTurnStart = false;
    bool continueChosen = false;  // ここから続ける is highlighted
    std::string stopped;     // why play cannot go on past this point
    int speed = 0;           // of kReplaySpeeds
    bool picking = false;    // the day to go to is being picked
    int pickedDay = 1;
    int pickStamp = 0;
    AnyDeviceInput input;
};

// The first turn of the scan on day, or on the last day before it that has one (a replay that
// ends earlier ends on its last turn); 0 for a day before the replay's first.
int turnStartingDay(const ReplayScan& scan, int day);
// The viewer at the start of day, as turnStartingDay finds it: play goes on from there as it was
// (paused or playing).
void jumpToDay(Game& game, ReplayScreenState& state, int day);

// The replays of folder, newest first, their lines not read yet.
std::vector<ReplayEntry> listReplays(const std::string& folder);
// Reads the line of entry from the first bytes and the last line of its file.
void readReplayLine(const std::string& folder, ReplayEntry& entry);

// One frame of the list or the viewer; the scene that comes next.
Scene runReplayScreen(Game& game);
