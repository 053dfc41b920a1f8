// Entry point: the scene loop lives in app/scene_loop.cpp.
int main() { return 0; }
