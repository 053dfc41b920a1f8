// A match as data, one item at a time: a command with the day it was given on, or the mark (the
// state hash) of the position a turn left. A replay's lines, the network's messages and the
// record kept in memory are all lists of these, and a feed plays them.
#pragma once

#include <cstdint>

#include "rules/command.h"

struct ReplayItem {
    bool isHash = false;
    int day = 1;
    int side = 0;
    Command command;
    uint64_t hash = 0;
};
