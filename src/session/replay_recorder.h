// Every match is recorded as it is played: the header and start position as it begins, then each
// command with its day as the executor carries it out, a turn's state hash as it ends, and the
// winner. The record is kept in memory, where a match over the network sends it from, and each
// line goes to the file at once, so a crash loses nothing played before it. A file that cannot be
// written ends only the file: the record in memory and the match go on.
#pragma once

#include <string>
#include <vector>

#include "data/match_tally.h"
#include "session/replay_file.h"

struct ReplayRecorder {
    bool recording = false;
    std::string path;    // the file; empty when there is none or it could not be written
    bool fileFailed = false;   // the file could not be written (once: the player is told once)
    std::string header;  // the header lines and start position, as the file begins
    int firstTurn = 0;   // 2 * day + side of the turn the record begins with
    std::vector<ReplayItem> items;  // every command and turn's hash since the start
    size_t written = 0;  // commands of the match's log already recorded
    bool ended = false;  // the winner has been recorded
    int winner = -1;
};

// The file name of a match begun at dateTime ("2026-12-14 06:30:12") on the map:
// "20261214-063012_01_valley.vmr", with anything but letters, digits, '_' and '-' of the map's
// name as '_'.
// A match played with another machine is marked in the name, "..._01_valley@net.vmr": the header
// has no room for the fact (a line more would stop every older reader), and no map's name holds '@'.
std::string replayFileName(const std::string& dateTime, const std::string& mapName, bool network = false);
// Whether a replay's file name carries the mark of a match played with another machine.
bool replayFromNetwork(const std::string& fileName);

// Starts recording the match that stands on day at side's turn, in memory and into path (an
// existing file is replaced; "" for memory alone). False when the file cannot be written: the
// match is then recorded in memory only.
bool startRecording(ReplayRecorder& recorder, const std::string& path, const Replay& header, int day, int side);
// Writes the commands the log gained since the last call, all given on day, and after an end of
// turn the hash of the position as it stands now.
void recordCommands(ReplayRecorder& recorder, const std::vector<Command>& log, int day, uint64_t positionHash);
void recordWinner(ReplayRecorder& recorder, int winner);
void stopRecording(ReplayRecorder& recorder);
// The record as a replay's text, as the file would hold it whole.
std::string recordText(const ReplayRecorder& recorder);
// The line of an item.
std::string itemLine(const ReplayItem& item);

// Deletes the oldest replays of folder beyond the newest kept - 1, to make room for one more.
void pruneReplays(const std::string& folder, int kept);
