// One fault found in a game folder: where it is and what is wrong, printed as file:line: problem.
#pragma once

#include <string>
#include <vector>

struct Fault {
    std::string file;  // the path as printed, below the folder given on the command line
    int line = 0;      // 1-based; 0 = the file as a whole
    std::string problem;
};

using Faults = std::vector<Fault>;
