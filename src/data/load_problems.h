// Files of the game folder that cannot be used as they are: pictures, sounds and the font that are
// missing, damaged or of the wrong size. The game goes on without them (a checkerboard for a
// picture, silence for a sound, boxes for letters), but never without saying which.
#pragma once

#include <string>
#include <vector>

struct LoadProblem {
    std::string file;     // the path as opened
    std::string problem;  // what is wrong, in words for the player
};
using LoadProblems = std::vector<LoadProblem>;

void appendProblems(LoadProblems& to, const LoadProblems& more);

// What the kit found wrong with the font: the game folder's copy missing or damaged, and the copy
// used instead, or that there is none. Empty when the game folder's copy is in use.
LoadProblems fontProblems();

// The text of one message naming every problem, a line each (the first ones, when there are more
// than a box can hold).
std::string describeLoadProblems(const LoadProblems& problems);
// One message box naming every problem; nothing when there is none.
void reportLoadProblems(const LoadProblems& problems);
