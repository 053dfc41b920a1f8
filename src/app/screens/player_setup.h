// Scene 60: names, funds and player types of both sides, and the line that starts the match.
#pragma once

#include "app/scene.h"

#include <array>
#include <string>

#include "data/images.h"
#include "data/records.h"
#include "data/value_ranges.h"

struct PlayerSetupState {
    int setupItem = 0;  // 0-5: side item / 3, column item % 3 (name, funds, type); 6: start
    int lastAction = 0;
    bool entered = false;
    int backdrop = kPictureNotLoaded;
    // The map the match is set up on, named on the screen with its size.
    std::string mapName;
    int mapWidth = 0;
    int mapHeight = 0;
    // A hosted match: side 1 is played on the joiner's machine, which chooses its type.
    bool hosting = false;
    // The players of the last match started here, offered again by the next setup: the same people
    // mostly play again, under the same names and against the same computer.
    struct Seat {
        std::string name;
        int funds = 0;
        int type = 0;
    };
    std::array<Seat, 2> lastSeats;
    bool remembered = false;
};

// A new match's setup begins with the players of the last match set up, when there was one.
void offerLastPlayers(const PlayerSetupState& state, Players& players);

// The map the next setup is for: the name it is known by and the map as built.
void nameSetupMap(PlayerSetupState& state, const std::string& name, const GameMap& map);

// Results: 60 stay, 100 start the match.
Scene runPlayerSetupScreen(PlayerSetupState& state, Players& players, PlayerInput& input);
