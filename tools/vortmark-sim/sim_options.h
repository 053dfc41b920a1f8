// The command line of vortmark-sim.
#pragma once

#include <string>
#include <vector>

struct SimOptions {
    std::string dataDir = "game";
    std::vector<std::string> maps;  // in the order given; --all-maps fills it from the folder
    bool allMaps = false;
    int rounds = 200;
    std::string loadPath;           // a saved match instead of new matches
    std::string saveFinalPath;
    int screenshotEvery = 0;        // 0: no screenshots
    std::string screenshotDir;
    bool help = false;
};

// Reads the arguments (without the program name). False with a message in error when they do
// not make a command.
bool parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

extern const char* const kSimUsage;
