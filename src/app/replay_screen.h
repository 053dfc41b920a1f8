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
#include "match/replay_file.h"
#include "match/replay_scan.h"
#include "match/replay_turn.h"

struct Game;

// A line of the list: what its header and result say, or why it cannot be read.
struct ReplayEntry {
    std::string file;
    std::string date;
    std::string map;
    std::string names;
    std::string result;
    std::string damage;  // empty when it reads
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

// The replays of folder, newest first.
std::vector<ReplayEntry> listReplays(const std::string& folder);

// One frame of the list or the viewer; the scene that comes next.
Scene runReplayScreen(Game& game);
