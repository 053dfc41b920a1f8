// Every match is recorded as it is played: the header and start position as it begins, then each
// command with its day as the executor carries it out, a turn's state hash as it ends, and the
// winner. Each line goes to the file at once, so a crash loses nothing played before it.
#pragma once

#include <string>
#include <vector>

#include "data/match_tally.h"
#include "match/replay_file.h"

struct ReplayRecorder {
    std::string path;   // empty: nothing is being recorded
    size_t written = 0; // commands of the match's log already in the file
    bool ended = false; // the winner has been written
};

// The file name of a match begun at dateTime ("2026-12-14 06:30:12") on the map:
// "20261214-063012_01_valley.vmr", with anything but letters, digits, '_' and '-' of the map's
// name as '_'.
std::string replayFileName(const std::string& dateTime, const std::string& mapName);

// Starts recording into path (an existing file is replaced). False when it cannot be written:
// the match is then played without a replay.
bool startRecording(ReplayRecorder& recorder, const std::string& path, const Replay& header);
// Writes the commands the log gained since the last call, all given on day, and after an end of
// turn the hash of the position as it stands now.
void recordCommands(ReplayRecorder& recorder, const std::vector<Command>& log, int day, uint64_t positionHash);
void recordWinner(ReplayRecorder& recorder, int winner);
void stopRecording(ReplayRecorder& recorder);

// Deletes the oldest replays of folder beyond the newest kept - 1, to make room for one more.
void pruneReplays(const std::string& folder, int kept);
