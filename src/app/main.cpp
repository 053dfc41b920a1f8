// Entry point: everything happens in the scene loop.
#include "app/scene_loop.h"

int main() { return runProgram(); }
