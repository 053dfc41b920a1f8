// What a list of replays shows of a file: its header, from the file's first bytes, and its result,
// from its last line. The rest is never read, so a folder of long matches lists at once.
#pragma once

#include <string>

#include "session/replay_file.h"

// The first bytes of a file that are read: more than any header takes (its lines are bounded),
// and the start position's first lines.
constexpr size_t kReplayHeadingBytes = 64u << 10;

struct ReplayHeading {
    Replay header;          // date, map, tables and seats; winner from a last line "result N"
    uintmax_t size = 0;     // of the whole file, in bytes
    bool tooLarge = false;  // over kLargestReplay: it is never read whole, nor played
};

// False with the reason (in the player's words) when the file cannot be read or its header is
// damaged. What follows the header is not checked: that waits until the replay is opened.
bool readReplayHeading(const std::string& path, ReplayHeading& heading, std::string& error);
