/*
 * Handles the selected unit's choices after a walk: the command menu, and the choice of an
 * adjacent enemy to attack. On its first frame commandMenuFrame asks commandItemsFor for a bit set
 * of CommandItem values and counts the bits. The highlighted row is a rank among the set bits,
 * which chosenItem turns back into an item for runItem. Choosing Attack switches to TargetSelect,
 * where targetSelectFrame gathers targets and attacks a lone one at once or lets chooseTarget
 * cycle through several. State lives in the shared TurnScratch, and the Player holds the position
 * saved before the walk.
 */
#include "match/unit_commands.h"

#include <cstdlib>

#include "config/input.h"
#include "data/sounds.h"
#include "match/cursor.h"
#include "match/executor.h"
#include "match/pointer_on_map.h"
#include "platform/catalog.h"
#include "rules/buildings.h"
#include "rules/victory.h"

namespace {

// The attack test and the target list look at no more units of a side than this.
constexpr size_t kUnitsLooked = 64;

// Zeroing menuItems makes the next menu frame rebuild its item set.
void clearMenu(TurnScratch& s) {
    s.menuItems = 0;
    s.menuSelection = 0;
}

// Puts back the cell and fuel saved on the Player before the walk, so the move costs nothing.
void restoreMove(FrameContext& f) {
    Unit& u = f.selectedUnit();
    u.x = f.player.savedX;
    u.y = f.player.savedY;
    u.fuel = f.player.savedFuel;
}

bool enemyNextTo(const FrameContext& f, const Unit& u) {
    for (int side = 0; side < 2; ++side) {
        if (side == f.player.selSide) continue;
        const auto& list = f.units[static_cast<size_t>(side)];
        // Any unit of another side at Manhattan distance 1 or less counts; only the first
        // kUnitsLooked of each list are checked, the same limit attackTargets uses.
        for (size_t i = 0; i < list.size() && i < kUnitsLooked; ++i)
            if (manhattan(list[i].x, list[i].y, u.x, u.y) <= 1) return true;
    }
    return false;
}

void startAttack(FrameContext& f, Cell target) {
    finishMove(f, UnitAction::Attack, target);
    clearMenu(f.scratch);
    f.stamp();
    // The target list is emptied so that the next TargetSelect frame builds it afresh;
    // finishMove's result is not looked at here.
    f.scratch.targets.clear();
}

// One of several targets: the keys step through them and Decide attacks the one chosen. The
// pointer moved onto a target chooses it; a click on one attacks it, on any other cell is refused.
void chooseTarget(FrameContext& f, const PointerOnMap& pointer) {
    TurnScratch& s = f.scratch;
    const int count = static_cast<int>(s.targets.size());
    int pointed = -1;
    // Pointer matches are only sought when the pointer moved or clicked; if two targets share a
    // cell, the last match wins.
    for (int i = 0; i < count && (pointer.moved || pointer.clicked); ++i)
        if (s.targets[static_cast<size_t>(i)] == pointer.cell) pointed = i;
    if (pointer.clicked) {
        if (pointed < 0) return playSound(Sound::Refused);
        s.targetIndex = pointed;
        playSound(Sound::Decide);
        return startAttack(f, s.targets[static_cast<size_t>(pointed)]);
    }
    if (pointed >= 0 && pointed != s.targetIndex) {
        s.targetIndex = pointed;
        playSound(Sound::CursorStep);
    }
    if (menuTrigger(f, Up) || menuTrigger(f, Right)) {
        // Up or Right steps forward and wraps: with 3 targets, index 2 goes to 0. Down or Left
        // steps back, so 0 goes to 2.
        s.targetIndex = s.targetIndex + 1 >= count ? 0 : s.targetIndex + 1;
        f.stamp();
        playSound(Sound::CursorStep);
    }
    if (menuTrigger(f, Down) || menuTrigger(f, Left)) {
        s.targetIndex = s.targetIndex == 0 ? count - 1 : s.targetIndex - 1;
        f.stamp();
        playSound(Sound::CursorStep);
    }
    if (isPressed(f.input(), Decide)) {
        playSound(Sound::Decide);
        startAttack(f, s.targets[static_cast<size_t>(s.targetIndex)]);
    } else if (isPressed(f.input(), Cancel) || pointer.cancel) {
        playSound(Sound::Cancel);
        // (A decide in the same frame has already started the battle; cancel cannot undo it.)
        s.targets.clear();
        clearMenu(s);
        // Back to the command menu, which is rebuilt; the unit stays on the cell it walked to.
        f.player.mode = CommandMenu;
        f.stamp();
    }
}

// The menu only offers what the unit may do where it stands, so the executor takes each choice.
void runItem(FrameContext& f, int item) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    const Unit& u = f.selectedUnit();
    const MapCell& cell = cellAt(f.map, u.x, u.y);
    switch (item) {
        case CaptureItem:
            finishMove(f, UnitAction::Capture, {-1, -1});
            clearMenu(s);
            f.stamp();
            break;
        case BuildRepairItem: {
            // Building costs kCostPerDurability for each point of durability of the terrain it
            // turns into. Repairing an owned building meets no price check here.
            const TerrainType& row = f.terrainTypes[static_cast<size_t>(cell.terrain)];
            // Too little money to build leaves the menu open.
            if (row.buildTo != -1 &&
                p.funds < kCostPerDurability * f.terrainTypes[static_cast<size_t>(row.buildTo)].durability)
                return playSound(Sound::Refused);
            // A non-empty result from finishMove means the executor refused. On either refusal the
            // menu stays open.
            if (!finishMove(f, UnitAction::BuildRepair, {-1, -1}).empty()) return playSound(Sound::Refused);
            clearMenu(s);
            f.stamp();
            break;
        }
        case AttackItem:
            playSound(Sound::Decide);
            // Attack only switches the mode; the targets are gathered on the first TargetSelect
            // frame.
            p.mode = TargetSelect;
            break;
        case WaitItem:
            playSound(Sound::Decide);
            finishMove(f, UnitAction::Wait, {-1, -1});
            clearMenu(s);
            f.stamp();
            break;
        case CancelMoveItem:
            playSound(Sound::Cancel);
            restoreMove(f);
            clearMenu(s);
            // Unlike Cancel in commandMenuFrame, which returns to UnitSelected so another
            // destination can be picked, this item goes all the way back to Browse.
            p.mode = Browse;
            f.stamp();
            break;
        default:
            break;
    }
}

}  // namespace

int commandItemsFor(const FrameContext& f) {
    const Player& p = f.player;
    const Unit& u = f.units[static_cast<size_t>(p.selSide)][static_cast<size_t>(p.selIndex)];
    const UnitType& type = f.unitTypes[static_cast<size_t>(u.type)];
    const MapCell& cell = cellAt(f.map, u.x, u.y);
    const TerrainType& row = f.terrainTypes[static_cast<size_t>(cell.terrain)];
    int items = 0;
    // Owners are stored as side + 1, so side 0 may capture a cell owned by 2 but not one owned by
    // 1; -1 is never capturable.
    if (capturesBuildings(type) && row.owner != -1 && row.owner != p.selSide + 1) items |= 1 << CaptureItem;
    if (buildsAndRepairs(type) && (row.buildTo != -1 || (row.owner == p.selSide + 1 && cell.durability != row.durability)))
        items |= 1 << BuildRepairItem;
    if (u.ammo != 0 && enemyNextTo(f, u)) items |= 1 << AttackItem;
    // Wait and cancel are always offered. Example: a capturing unit of side 0 on a cell owned by
    // 2, with no enemy near, gets 1 | 8 | 16 = 25.
    items |= (1 << WaitItem) | (1 << CancelMoveItem);
    return items;
}

int chosenItem(int items, int selection) {
    int rank = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // The unsigned cast keeps the test of bit 31 well defined. Example: items 25 (bits 0, 3,
        // 4) with selection 1 returns 3, WaitItem. A selection past the last set bit gives -1,
        // which runItem ignores.
        if (!(static_cast<uint32_t>(items) & (1u << bit))) continue;
        if (rank == selection) return bit;
        ++rank;
    }
    return -1;
}

MenuPlace openMenuPlace(const FrameContext& f) {
    return menuPlace(f.view(), f.scratch.menuBeside, f.cursorScreenColumn(), f.scratch.menuCount);
}

PointerRows menuRows(const FrameContext& f) {
    const MenuPlace place = openMenuPlace(f);
    return {place.left, place.top, place.left + kMenuWidth, kMenuRowHeight, f.scratch.menuCount};
}

void showMenu(FrameContext& f, int kind) {
    const MenuPlace place = openMenuPlace(f);
    f.showThis(ShownMenu{kind, place.left, place.top, f.scratch.menuItems, f.scratch.menuSelection});
}

void commandMenuFrame(FrameContext& f) {
    TurnScratch& s = f.scratch;
    if (s.menuItems == 0) {
        s.menuItems = commandItemsFor(f);
        // The count drives the wrapping and the pointer rows; the selection stays a rank until
        // chosenItem maps it.
        s.menuCount = __builtin_popcount(static_cast<unsigned>(s.menuItems));
    }
    showMenu(f, 0);
    // The pointer highlights the row it moves onto; a click decides the row it lands on.
    const in::Mouse mouse = in::mouse();
    const MenuPointing pointing = pointAtMenu(mouse, menuRows(f), s.menuSelection);
    // A pointer decision is handled before the keys and Cancel, so a click wins over anything
    // pressed in the same frame.
    if (pointing.decide) return runItem(f, chosenItem(s.menuItems, s.menuSelection));
    if (pointing.stepped) return playSound(Sound::MenuStep);
    if (menuTrigger(f, Up)) {
        s.menuSelection = s.menuSelection == 0 ? s.menuCount - 1 : s.menuSelection - 1;
        f.stamp();
        playSound(Sound::MenuStep);
        return;
    }
    if (menuTrigger(f, Down)) {
        s.menuSelection = s.menuSelection == s.menuCount - 1 ? 0 : s.menuSelection + 1;
        f.stamp();
        playSound(Sound::MenuStep);
        return;
    }
    if (isPressed(f.input(), Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        // Cancel undoes the walk and returns to UnitSelected so another destination can be chosen.
        restoreMove(f);
        clearMenu(s);
        f.player.mode = UnitSelected;
        return;
    }
    if (isPressed(f.input(), Decide)) runItem(f, chosenItem(s.menuItems, s.menuSelection));
}

std::vector<Cell> attackTargets(const UnitLists& units, int attackerSide, const Unit& attacker) {
    std::vector<Cell> targets;
    // The loop stops after the first enemy side that yields a target.
    for (int side = 0; side < 2 && targets.empty(); ++side) {
        if (side == attackerSide) continue;
        const auto& list = units[static_cast<size_t>(side)];
        for (size_t i = 0; i < list.size() && i < kUnitsLooked; ++i)
            if (manhattan(list[i].x, list[i].y, attacker.x, attacker.y) <= 1) targets.push_back({list[i].x, list[i].y});
    }
    return targets;
}

void targetSelectFrame(FrameContext& f) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    const Unit& attacker = f.selectedUnit();
    if (s.targets.empty()) {
        s.targets = attackTargets(f.units, p.selSide, attacker);
        f.stamp();
        s.targetIndex = 0;
        if (s.targets.empty()) {
            // Nobody left to attack (the menu offered it, so this only follows odd data).
            clearMenu(s);
            p.mode = CommandMenu;
            return;
        }
    }
    // The cursor shows the target chosen at the start of the frame; a step that chooseTarget makes
    // shows on the next frame.
    const Cell current = s.targets[static_cast<size_t>(s.targetIndex)];
    p.cursorX = current[0];
    p.cursorY = current[1];
    const int count = static_cast<int>(s.targets.size());
    // A lone target is attacked at once, with no choice shown.
    if (count == 1) {
        startAttack(f, current);
    } else {
        chooseTarget(f, pointerOnMap(f));
    }
    showCursor(f, p.cursorX, p.cursorY);
}
