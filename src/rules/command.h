// A move of one side as plain data: what a person's menus, either computer, a replay or the other
// machine of a network match hand to the match's one executor.
#pragma once

#include "data/records.h"

enum class CommandKind { Move, Buy, EndTurn };

// What a unit does where its walk ends.
enum class UnitAction { Wait, Capture, BuildRepair, Attack };

struct Command {
    CommandKind kind = CommandKind::EndTurn;
    int side = 0;
    // Move: the unit (index in the side's list), the whole route it walks as the rules walk it
    // (destination first, its own cell last; its own cell alone to stay), and then its action, with
    // the attacked cell for Attack.
    int unit = -1;
    Route route;
    UnitAction action = UnitAction::Wait;
    Cell target{-1, -1};
    // Buy: the type, at the factory's cell.
    int unitType = -1;
    Cell factory{-1, -1};

    bool operator==(const Command&) const = default;
};

// What the rules let a player do. A person and the strong computer walk within the unit's
// movement points and fuel and keep a place free on the list; the computer of the original rules
// sends a unit the whole way along a route to a far goal (paying beyond its fuel, across cells its
// route search only prices high) and fills its list to the last place. Both stay legal for it.
struct Allowance {
    bool routeBeyondReach = false;
    int mostUnits = kUnitLimit - 1;
};
constexpr Allowance kPlayerAllowance{};
constexpr Allowance kComputerAllowance{true, kUnitLimit};
