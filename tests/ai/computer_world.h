// A small match for the computer player's tests: hand-made tables (so that tuning the shipped
// ones never moves these tests), a map drawn as rows of terrain row numbers, units placed by
// hand, both sides played by the computer.
#pragma once

#include <array>
#include <vector>

#include "ai/unit_tactics.h"
#include "match/computer_turn.h"
#include "match/executor.h"
#include "match/player_update.h"
#include "config/key_bindings.h"
#include "data/map_file.h"
#include "data/match_tally.h"
#include "data/records.h"
#include "match/turn_scratch.h"
#include "match/battle_display.h"

namespace world {

// Terrain rows. The owned rows come in threes (neutral, side 0's, side 1's) as the rules need;
// 7 and 8 are the headquarters.
enum Row {
    Plain = 0,
    Forest = 1,    // cover 20, costs 2 on foot
    Mountain = 2,  // cover 30, only on foot (3)
    Sea = 3,       // only for movement type 2
    Road = 4,
    Marsh = 5,     // costs 4 on foot
    Hq = 6,        // 6 neutral, 7 side 0's, 8 side 1's; durability 50
    City = 9,      // 9, 10, 11; durability 30
    Factory = 12,  // 12, 13, 14; durability 30
    Ruins = 15,    // a city can be built here
    Lot = 16,      // a factory can be built here
};

inline int owned(Row group, int side) { return group + side + 1; }

inline TerrainTable terrain() {
    auto row = [](int defence, int durability, int wreckTo, int buildTo, int owner, int income, int flags,
                  std::array<int, 3> cost) {
        TerrainType t;
        t.defence = defence;
        t.durability = durability;
        t.wreckTo = wreckTo;
        t.buildTo = buildTo;
        t.owner = owner;
        t.income = income;
        t.flags = flags;
        t.moveCost = cost;
        return t;
    };
    TerrainTable t;
    t.push_back(row(0, -1, 0, -1, -1, 0, 0, {1, 1, 1}));     // plain
    t.push_back(row(20, -1, 1, -1, -1, 0, 0, {2, 3, 1}));    // forest
    t.push_back(row(30, -1, 2, -1, -1, 0, 0, {3, 99, 1}));   // mountain
    t.push_back(row(0, -1, 3, -1, -1, 0, 0, {99, 99, 1}));   // sea
    t.push_back(row(0, -1, 4, -1, -1, 0, 0, {1, 1, 1}));     // road
    t.push_back(row(0, -1, 5, -1, -1, 0, 0, {4, 99, 1}));    // marsh
    for (int owner = 0; owner < 3; ++owner) t.push_back(row(30, 50, 15, -1, owner, 1, 0, {1, 1, 1}));
    for (int owner = 0; owner < 3; ++owner) t.push_back(row(20, 30, 15, -1, owner, 1, 0, {1, 1, 1}));
    for (int owner = 0; owner < 3; ++owner) t.push_back(row(20, 30, 15, -1, owner, 1, kFactoryFlag, {1, 1, 1}));
    t.push_back(row(10, -1, 15, City, -1, 0, 0, {1, 2, 1}));     // ruins
    t.push_back(row(0, -1, 16, Factory, -1, 0, 0, {1, 1, 1}));   // lot
    return t;
}

// Unit types.
enum Type {
    Infantry = 0,  // captures; move 3 on foot; attack 40, defence 30
    Engineer = 1,  // builds and repairs; move 3 on foot
    Scout = 2,     // combat; move 8 on wheels; attack 50, defence 40
    Tank = 3,      // combat; move 6 on wheels; attack 80, defence 60
    Glass = 4,     // combat; attack 100, defence 0: wins every strike and loses every return
    Odd = 5,       // role 3, which the computer knows no plan for
};

inline UnitTypeTable unitTypes() {
    auto type = [](int price, int move, int moveType, int attack, int defence, int role, int fuel, int ammo) {
        UnitType t;
        t.price = price;
        t.move = move;
        t.moveType = moveType;
        t.attack = attack;
        t.defence = defence;
        t.role = role;
        t.maxFuel = fuel;
        t.maxAmmo = ammo;
        t.maxHp = 10;
        t.images = {100, 200};
        return t;
    };
    UnitTypeTable t;
    t.push_back(type(1000, 3, 0, 40, 30, 1, 99, 9));
    t.push_back(type(1500, 3, 0, 20, 30, 2, 99, 5));
    t.push_back(type(4000, 8, 1, 50, 40, 0, 80, 9));
    t.push_back(type(7000, 6, 1, 80, 60, 0, 70, 8));
    t.push_back(type(3000, 4, 0, 100, 0, 0, 99, 9));
    t.push_back(type(2000, 3, 0, 30, 30, 3, 99, 9));
    return t;
}

// A field of one terrain row.
inline Grid field(int width, int height, int row = Plain) {
    return Grid(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), row));
}

}  // namespace world

struct ComputerWorld {
    TerrainTable terrainTypes = world::terrain();
    UnitTypeTable unitTypes = world::unitTypes();
    GameMap map;
    UnitLists units;
    Players players;
    std::array<PlayerInput, 2> inputs;
    BindingTable bindings{};
    TurnScratch scratch;
    BattleDisplay battle;
    MatchTally tally;  // the players read only its day

    explicit ComputerWorld(const Grid& rows) {
        buildMapFromGrid(terrainTypes, rows, map);
        setDefaultBindings(inputs, bindings);
        for (int side = 0; side < 2; ++side) {
            Player& p = players[static_cast<size_t>(side)];
            p.side = side;
            p.type = Computer;
            p.mode = SelectNext;
            p.funds = 10000;
            p.name = side == 0 ? "Red" : "Blue";
            p.input = &inputs[static_cast<size_t>(side)];
        }
    }
    // The players point at the input records.
    ComputerWorld(const ComputerWorld&) = delete;
    ComputerWorld& operator=(const ComputerWorld&) = delete;

    // A fresh unit with full hit points, fuel and ammunition, not yet acted; its index in the list.
    int add(int side, int type, int x, int y) {
        const UnitType& t = unitTypes[static_cast<size_t>(type)];
        units[static_cast<size_t>(side)].push_back(Unit{x, y, false, type, t.maxHp, t.maxFuel, t.maxAmmo, -1});
        return static_cast<int>(units[static_cast<size_t>(side)].size()) - 1;
    }
    Unit& unit(int side, int index) { return units[static_cast<size_t>(side)][static_cast<size_t>(index)]; }
    MapCell& cell(int x, int y) { return map[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
    Player& player(int side) { return players[static_cast<size_t>(side)]; }

    FrameContext context(int side) {
        return FrameContext{players[static_cast<size_t>(side)], units, map, unitTypes, terrainTypes, players, 0, 0,
                            scratch, battle, 0};
    }
    // One computer step of side in its current mode, without the kit (no battle, no victory
    // screen).
    UpdateResult step(int side) {
        FrameContext f = context(side);
        return runComputerMode(f);
    }
    // The step that selects the unit at index and plans its move; the route is then in scratch.
    void plan(int side, int index) {
        Player& p = player(side);
        p.selSide = side;
        p.selIndex = index;
        p.savedX = unit(side, index).x;
        p.savedY = unit(side, index).y;
        p.mode = Plan;
        step(side);
    }
    // Where the planned route ends.
    Cell destination() const { return scratch.path.empty() ? Cell{-1, -1} : scratch.path.front(); }
    Position position(int side) const {
        return Position{map, units, unitTypes, terrainTypes, side, players[static_cast<size_t>(side)].funds,
                        players[static_cast<size_t>(1 - side)].funds};
    }
    // The action of the unit at index where it stands now: the computer's choice there, carried
    // out by its Act step.
    void act(int side, int index) {
        Player& p = player(side);
        const Unit& u = unit(side, index);
        p.selSide = side;
        p.selIndex = index;
        scratch.move = Command{};
        scratch.move.kind = CommandKind::Move;
        scratch.move.side = side;
        scratch.move.unit = index;
        scratch.move.route = {Cell{u.x, u.y}};
        scratch.move.action = computerActionAt(position(side), index, {u.x, u.y}, scratch.move.target);
        p.mode = Act;
        step(side);
    }
    // Side's purchases as its Produce step makes them.
    void buy(int side, const PurchasePlan& plan) {
        FrameContext f = context(side);
        buyAndEndTurn(f, plan, kComputerAllowance);
    }
    // A whole frame of the side through Player::update (needs the kit started).
    UpdateResult frame(int side) {
        SideFrame frame{units, map, unitTypes, terrainTypes, players, scratch, battle};
        frame.tally = &tally;
        return updateSide(players[static_cast<size_t>(side)], frame);
    }
};
