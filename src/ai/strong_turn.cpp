/*
 * Runs the strong computer's turn as a state machine on player.mode, one step per frame.
 * SelectNext asks chooseStrongAction for the next unit and sets its route. Walk advances the unit
 * along that route until none remains. Act strikes, captures, builds or repairs where the unit
 * stands, and Produce buys units and ends the turn. The planned strike target is carried from
 * selection to action in scratch.battleTo, and every call closes the input frame before it
 * returns.
 */
#include "ai/strong_turn.h"

#include <cstdlib>

#include "ai/strong_production.h"
#include "ai/strong_tactics.h"
#include "config/input.h"
#include "data/sounds.h"
#include "rules/buildings.h"
#include "rules/path_search.h"
#include "rules/victory.h"
#include "match/walk_step.h"

namespace {

// Marks that no strike is planned; battleTo is compared against it in act.
constexpr Cell kNoTarget{-1, -1};

// Chooses the next unit and what it does, and sets it walking. The planned strike waits in
// battleTo until the unit arrives; the other actions follow from where it stands.
void selectAndPlan(FrameContext& f) {
    Player& p = f.player;
    // Without a tally the day is taken as 1, and riskScale keeps its default of 100.
    const StrongChoice c = chooseStrongAction(f.map, f.terrainTypes, f.unitTypes, f.units, p.side, p.funds,
                                               f.tally ? f.tally->day : 1);
    // A negative unit means every unit has acted, so the turn moves on to buying.
    if (c.unit < 0) {
        p.mode = Produce;
        return;
    }
    const Unit& u = f.units[static_cast<size_t>(p.side)][static_cast<size_t>(c.unit)];
    p.selSide = p.side;
    p.selIndex = c.unit;
    p.savedX = u.x;
    p.savedY = u.y;
    // Only attack choices carry a target; every other choice clears any target left over from the
    // previous unit.
    f.scratch.battleTo = c.action == StrongAttack ? c.target : kNoTarget;
    f.scratch.path = routeForUnit(f.units, p.selSide, p.selIndex, -1, c.destination[0], c.destination[1], f.map, f.unitTypes, f.terrainTypes);
    f.scratch.pathRemaining = static_cast<int>(f.scratch.path.size());
    p.mode = Walk;
}

void finish(FrameContext& f) {
    // A unit marked as acted is passed over by chooseStrongAction on the next selection.
    f.selectedUnit().acted = true;
    f.player.mode = SelectNext;
}

bool enemyAt(const FrameContext& f, Cell cell) {
    for (const Unit& e : f.units[static_cast<size_t>(1 - f.player.side)])
        if (e.x == cell[0] && e.y == cell[1]) return true;
    return false;
}

void act(FrameContext& f) {
    Player& p = f.player;
    Unit& u = f.selectedUnit();
    const UnitType& t = f.unitTypes[static_cast<size_t>(u.type)];
    MapCell& cell = cellAt(f.map, u.x, u.y);
    const TerrainType& row = f.terrainTypes[static_cast<size_t>(cell.terrain)];
    const Cell target = f.scratch.battleTo;
    // The strike happens only if the planned cell still holds an enemy next to the unit and the
    // ammo is not 0. Otherwise the unit falls through to capturing or working on its own cell.
    if (target != kNoTarget && u.ammo != 0 && manhattan(target, Cell{u.x, u.y}) == 1 &&
        enemyAt(f, target)) {
        u.acted = true;
        // battleFrom records the striker's cell for the Battle mode.
        f.scratch.battleFrom = {u.x, u.y};
        p.mode = Battle;
        return;
    }
    // Owner codes are side + 1, with -1 meaning no owner, so a unit whose role has bit 1 takes any
    // building that is not ours.
    if ((t.role & 1) && row.owner != -1 && row.owner != p.side + 1) {
        captureCell(cell, f.terrainTypes, p.side);
        playSound(Sound::Capture);
        u.acted = true;
        p.mode = enemyHeadquartersGone(f.map, p.side) ? static_cast<int>(Victory) : static_cast<int>(SelectNext);
        return;
    }
    const int fundsBefore = p.funds;
    // A build is tried first. A repair follows only when nothing was built, on our own building
    // below the full durability of its type, and only when that durability is not negative.
    if ((t.role & 2) && !buildOnCell(cell, f.terrainTypes, p.side, p.funds) && row.owner == p.side + 1 &&
        cell.durability != row.durability && row.durability >= 0)
        repairCell(cell, f.terrainTypes, p.funds);
    // Building and repairing both cost money; nothing paid, nothing done.
    if (p.funds != fundsBefore) playSound(Sound::BuildRepair);
    finish(f);
}

}  // namespace

UpdateResult runStrongComputerMode(FrameContext& f) {
    switch (f.player.mode) {
        case SelectNext:
            selectAndPlan(f);
            break;
        case Walk:
            walkOneStep(f);
            if (f.scratch.pathRemaining == 0) f.player.mode = Act;
            break;
        case Act:
            act(f);
            break;
        case Produce: {
            const size_t unitsBefore = f.units[static_cast<size_t>(f.player.side)].size();
            planStrongProduction(f.units, f.map, f.unitTypes, f.terrainTypes, f.player);
            // One sound for the whole row of purchases made in this frame.
            if (f.units[static_cast<size_t>(f.player.side)].size() > unitsBefore) playSound(Sound::Purchase);
            // The mode is reset so that the next turn starts by selecting a unit.
            f.player.mode = SelectNext;
            endInputFrame(f.input());
            return TurnEnded;
        }
        // Modes handled elsewhere, such as Battle and Victory, pass through here without any
        // change.
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
