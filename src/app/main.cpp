// Entry point: everything happens in the scene loop, on the files of the checkout's game/ folder or
// of the install the program belongs to.
#include "app/scene_loop.h"
#include "platform/game_folders.h"

int main() {
    useFoldersOfThisProgram();
    return runProgram();
}
