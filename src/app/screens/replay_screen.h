// The title's リプレイ: the recorded matches, newest first, and a viewer that plays the chosen one
// at the computer's pace of the settings. Decide pauses and resumes, Right goes to the start of
// the next turn and Left to the start of the previous one, Cancel goes back. Paused at the start
// of a turn, ここから続ける starts a new match from there with the same players.
#pragma once

#include <string>
#include <vector>

#include "app/scene.h"
#include "config/any_device_input.h"
#include "data/images.h"
#include "session/replay_file.h"
#include "session/replay_scan.h"
#include "match/replay_turn.h"

struct Game;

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
    AnyDeviceInput input;
};

// The replays of folder, newest first, their lines not read yet.
std::vector<ReplayEntry> listReplays(const std::string& folder);
// Reads the line of entry from the first bytes and the last line of its file.
void readReplayLine(const std::string& folder, ReplayEntry& entry);

// One frame of the list or the viewer; the scene that comes next.
Scene runReplayScreen(Game& game);
