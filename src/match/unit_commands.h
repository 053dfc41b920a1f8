// After a move: capture, build or repair, attack an adjacent enemy, wait, or take the move back.
#pragma once

#include <vector>

#include "config/pointer.h"
#include "match/frame_context.h"
#include "match/menu_place.h"

enum CommandItem { CaptureItem = 0, BuildRepairItem = 1, AttackItem = 2, WaitItem = 3, CancelMoveItem = 4 };

// The items offered to the selected unit where it stands, as a bit set.
int commandItemsFor(const FrameContext& f);
// Where the open menu stands (match/menu_place.h): beside the cell a click opened it on, else
// on the side away from the cursor.
MenuPlace openMenuPlace(const FrameContext& f);
// The open menu (kind 0: command menu, kind 1: system menu).
void showMenu(FrameContext& f, int kind);
// Where the open menu's rows lie, for the pointer.
PointerRows menuRows(const FrameContext& f);
// The item whose rank among the set bits of items equals selection; -1 when there is none.
int chosenItem(int items, int selection);

// Cells of the enemy units next to the attacker, in list order (at most the first 64 of a list
// are looked at): what the target choice cycles through.
std::vector<Cell> attackTargets(const UnitLists& units, int attackerSide, const Unit& attacker);

void commandMenuFrame(FrameContext& f);
void targetSelectFrame(FrameContext& f);
