// The plain records every part of the game reads and writes. Containers are addressed by
// integer index; an owner code is a side + 1 (0 neutral, -1 not ownable).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One row of the terrain table; its index is the terrain row number.
struct TerrainType {
    std::string name;          // UTF-8 (the table file holds CP932)
    int defence = 0;
    int durability = -1;       // -1 = indestructible
    int wreckTo = 0;
    int buildTo = -1;          // first row of the group a builder makes here; -1 = none
    int owner = -1;            // -1 not ownable, 0 neutral, 1 side 0, 2 side 1
    int income = 0;            // 1 = pays durability x 10 per round
    int flags = 0;             // bit 3 (8) = factory
    int image = -1;
    int battleImage = 0;       // the backdrop number until the pictures are loaded, then a handle
    int miniImage = -1;
    std::array<int, 3> moveCost{99, 99, 99};
};

constexpr int kFactoryFlag = 8;
constexpr int kImpassable = 99;

// One row of the unit-type table; its index is the unit type number.
struct UnitType {
    std::string name;  // UTF-8
    int price = 0;
    int move = 0;
    int moveType = 0;
    int attack = 0;
    int defence = 0;
    int role = 0;      // kRoleCombat, or the bits kRoleCaptures and kRoleBuilds
    int maxFuel = 0;
    int maxAmmo = 0;
    int maxHp = 0;
    std::array<int, 2> images{-1, -1};  // unit tile for side 0 and side 1
};

// A unit type's role: a combat unit has none of the bits; the computer plans by the whole number.
constexpr int kRoleCombat = 0;
constexpr int kRoleCaptures = 1;  // takes buildings
constexpr int kRoleBuilds = 2;    // builds on sites and repairs its side's buildings
inline bool capturesBuildings(const UnitType& t) { return (t.role & kRoleCaptures) != 0; }
inline bool buildsAndRepairs(const UnitType& t) { return (t.role & kRoleBuilds) != 0; }

struct MapCell {
    int x = 0;
    int y = 0;
    int terrain = 0;
    int durability = -1;
    int image = -1;
};

// Rows by y, cells by x.
using GameMap = std::vector<std::vector<MapCell>>;

struct Unit {
    int x = 0;
    int y = 0;
    bool acted = false;
    int type = 0;
    int hp = 0;
    int fuel = 0;
    int ammo = 0;
    int image = -1;
};

// One list per side; a unit's side is the list it is in.
using UnitLists = std::array<std::vector<Unit>, 2>;
using TerrainTable = std::vector<TerrainType>;
using UnitTypeTable = std::vector<UnitType>;

// Production stops before a side's list reaches this many units.
constexpr int kUnitLimit = 64;

// The first seven are the actions config.txt has always held in its first three lines; the rest
// follow them in a line of their own (config/key_bindings.h).
enum Action {
    Down = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Decide = 4,
    Cancel = 5,
    FastMove = 6,
    NextUnit = 7,  // in a match: the cursor to the next unit that has not acted
    Rules = 8,     // the rules reference, from any screen
    Mute = 9,      // every sound off and on again, from any screen
};
constexpr int kFirstActionCount = 7;
constexpr int kActionCount = 10;

// Row 0: keyboard key codes; rows 1 and 2: bit masks of the first and second joypad.
struct KeyBinding {
    std::array<int, kActionCount> entries{};
};
using BindingTable = std::array<KeyBinding, 3>;

struct PlayerInput {
    uint32_t padNow = 0;
    uint32_t padPrev = 0xFFFFFFFFu;
    std::array<uint8_t, 256> keysNow{};
    std::array<uint8_t, 256> keysPrev = allOnes();
    int padIndex = 1;
    BindingTable* bindings = nullptr;
    unsigned modalsSeen = 0;  // sys::modalsEnded() at the last sample
    // sys::ticks() of the sample in which each key and each pad bit was last seen going down: the
    // key repeat tells its first step again from the ones after it (config/input.h).
    std::array<int, 256> keyDownAt{};
    std::array<int, 32> padDownAt{};

    static std::array<uint8_t, 256> allOnes() {
        std::array<uint8_t, 256> a;
        a.fill(1);
        return a;
    }
};

// Image handles loaded once at start-up.
struct ImageBank {
    std::array<int, 5> command{-1, -1, -1, -1, -1};
    std::array<int, 4> menu{-1, -1, -1, -1};
    std::array<int, 6> info{-1, -1, -1, -1, -1, -1};
    int cursor = -1;
    // The command and menu buttons labelled in English.
    std::array<int, 5> commandEnglish{-1, -1, -1, -1, -1};
    std::array<int, 4> menuEnglish{-1, -1, -1, -1};
};

using Grid = std::vector<std::vector<int>>;
using Cell = std::array<int, 2>;  // column, row
using Route = std::vector<Cell>;  // destination first, start cell last

// Rush, Wrecker and Scripted (a plan of its player's sparringPlan) are sparring partners for the
// strong computer that only vortmark-sim plays: the game neither offers them nor loads them from a
// save.
enum PlayerType { Human = 0, Computer = 1, StrongComputer = 2, Rush = 3, Wrecker = 4, Scripted = 5 };
enum UpdateResult { Continue = 0, TurnEnded = 1, ToTitle = 10 };

struct Player;
using Players = std::array<Player, 2>;

struct Player {
    int cursorX = 0;
    int cursorY = 0;
    int funds = 0;
    int selSide = 0;
    int selIndex = 0;
    int type = Human;
    int side = 0;
    int mode = 0;
    std::string name;  // UTF-8
    PlayerInput* input = nullptr;
    int lastActionTime = 0;
    int cursorImage = -1;
    const std::array<int, 5>* commandImages = nullptr;
    const std::array<int, 4>* menuImages = nullptr;
    const std::array<int, 5>* commandImagesEnglish = nullptr;
    const std::array<int, 4>* menuImagesEnglish = nullptr;
    const std::array<int, 6>* infoImages = nullptr;
    int savedX = 0;
    int savedY = 0;
    int savedFuel = 0;
    Grid reachable;
    std::string sparringPlan;  // a Scripted player's plan (ai/wrecker_player.h); never saved
};

// Steps between two cells along the grid's four directions.
inline int manhattan(int x1, int y1, int x2, int y2) {
    return (x1 > x2 ? x1 - x2 : x2 - x1) + (y1 > y2 ? y1 - y2 : y2 - y1);
}
inline int manhattan(Cell a, Cell b) { return manhattan(a[0], a[1], b[0], b[1]); }

inline MapCell& cellAt(GameMap& map, int x, int y) { return map[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
inline const MapCell& cellAt(const GameMap& map, int x, int y) {
    return map[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

// Map width is the length of row 0, as every rule measures it.
inline int mapWidth(const GameMap& map) { return map.empty() ? 0 : static_cast<int>(map[0].size()); }
inline int mapHeight(const GameMap& map) { return static_cast<int>(map.size()); }

// Milliseconds from a stamp to now in 32-bit signed arithmetic, so the tick counter may wrap.
inline int32_t elapsedSince(int now, int stamp) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(stamp));
}
