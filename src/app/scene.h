// The screens of the program, one at a time; each screen's frame answers which one comes next.
#pragma once

enum class Scene {
    Quit = -1,  // no screen: the program ends
    Title = 0,
    MapSelect = 50,
    PlayerSetup = 60,
    LoadSave = 70,
    Match = 100,
    KeyConfig = 200,
    Settings = 300,
    MapEditor = 400,
    Replay = 500,
    RulesReference = 600,
    Network = 700,
    TurnLog = 800,
    SaveSlot = 900,
    Graphs = 1000,
    Lobby = 1100,
};
