/*
 * Runs a person's turn one frame at a time, with runHumanMode handing each frame to the function
 * for the player's current mode. In Browse the cursor follows the keys or pointer, and a decide
 * either selects the unit under it (building its reachable grid), opens production on an own
 * factory, or is refused; cancel opens the system menu. In UnitSelected a decide on a reachable
 * cell builds a Move command and starts it, and Moving then steps the walk each frame until the
 * command menu takes over. Mode changes call f.stamp(), and the elapsed checks measure from that
 * stamp.
 */
#include "match/human_turn.h"

#include <optional>
#include <vector>
#include "rules/unit_at.h"

#include "config/input.h"
#include "data/sounds.h"
#include "match/cursor.h"
#include "match/executor.h"
#include "match/mouse_buttons.h"
#include "match/pointer_on_map.h"
#include "rules/move_range.h"
#include "rules/path_search.h"
#include "match/production.h"
#include "match/system_menu.h"
#include "match/unit_commands.h"
#include "match/walk_step.h"

namespace {

// Terrain owners count from 1, so side 0 owns terrain whose owner is 1 and side 1 owns terrain
// whose owner is 2.
bool isOwnFactory(const FrameContext& f, int x, int y) {
    const TerrainType& t = f.terrainTypes[static_cast<size_t>(cellAt(f.map, x, y).terrain)];
    return (t.flags & kFactoryFlag) != 0 && t.owner == f.player.side + 1;
}

}  // namespace

bool anyUnitWaiting(const UnitLists& units, int side) {
    // Only sides 0 and 1 have a unit list; any other side has no waiting unit.
    if (side < 0 || side > 1) return false;
    for (const Unit& u : units[static_cast<size_t>(side)])
        if (!u.acted) return true;
    return false;
}

bool cursorToWaitingUnit(FrameContext& f) {
    Player& p = f.player;
    const auto& own = f.units[static_cast<size_t>(p.side)];
    const int count = static_cast<int>(own.size());
    // Starting after the unit under the cursor, so each press goes on to the next one.
    int start = 0;
    // When several units share the cursor cell the last one wins, and start may equal count; e.g.
    // with 3 units and the cursor on index 2, start is 3 and the modulo below begins at index 0.
    // An empty list skips both loops, so the modulo never divides by zero.
    for (int i = 0; i < count; ++i)
        if (own[static_cast<size_t>(i)].x == p.cursorX && own[static_cast<size_t>(i)].y == p.cursorY) start = i + 1;
    // Each unit is checked once, the one under the cursor last (k = count - 1), so a lone waiting
    // unit under the cursor returns true without moving it.
    for (int k = 0; k < count; ++k) {
        const Unit& u = own[static_cast<size_t>((start + k) % count)];
        if (u.acted) continue;
        p.cursorX = u.x;
        p.cursorY = u.y;
        return true;
    }
    return false;
}

// selSide and selIndex must be set before selectedUnit() reads them; the range is built with the
// unit's fuel as budget and blocking -1, then cut to the type's move, and the unit's cell and fuel
// are recorded before any move.
void selectUnitAt(FrameContext& f, int side, int index) {
    Player& p = f.player;
    p.selSide = side;
    p.selIndex = index;
    p.mode = UnitSelected;
    const Unit& u = f.selectedUnit();
    const UnitType& type = f.unitTypes[static_cast<size_t>(u.type)];
    MoveRange range(side, type.moveType, f.units, f.map, f.terrainTypes, u.fuel, -1, u.x, u.y);
    p.reachable = range.reachableWithin(type.move);
    p.savedX = u.x;
    p.savedY = u.y;
    p.savedFuel = u.fuel;
    f.stamp();
}

// The mouse's button clicked in this frame, among those a person's own turn shows.
std::optional<MatchButton> browseButtonClicked(const FrameContext& f) {
    const in::Mouse mouse = in::mouse();
    const std::vector<ButtonPlace> buttons =
        matchButtons(f.player, true, mouse, buttonBarBottom(f.units, {f.player.cursorX, f.player.cursorY}, f.view()));
    return buttonClicked(buttons, mouse);
}

// True when the turn ended.
bool browseFrame(FrameContext& f) {
    Player& p = f.player;
    const PointerOnMap pointer = pointerOnMap(f);
    followPointer(f, pointer);
    moveCursor(f);
    cursorToClick(f, pointer);
    const std::optional<MatchButton> button = browseButtonClicked(f);
    // The sound tells whether a waiting unit was found.
    if (isPressed(f.input(), NextUnit) || button == MatchButton::NextUnit) {
        playSound(cursorToWaitingUnit(f) ? Sound::CursorStep : Sound::Refused);
    }
    // The end of the turn by the mouse's button, as the system menu's ターン終了 ends it.
    if (button == MatchButton::EndTurn) {
        playSound(Sound::Decide);
        f.stamp();
        // When the end is not confirmed, the frame goes on as an ordinary browse frame.
        if (endTurnConfirmed(f)) {
            endTurnCommand(f);
            return true;
        }
    }
    // A decide or click counts only once f.elapsed() reaches 80 since the last stamp.
    if ((isPressed(f.input(), Decide) || pointer.clicked) && f.elapsed() >= 80) {
        const UnitPlace chosen = unitAt(f.units, Cell{p.cursorX, p.cursorY});
        // A unit of either side can be selected; a negative side means the cell is empty.
        if (chosen.side >= 0) {
            playSound(Sound::Decide);
            selectUnitAt(f, chosen.side, chosen.index);
            return false;
        }
        // A factory opens production only when no unit stands on it.
        if (isOwnFactory(f, p.cursorX, p.cursorY)) {
            playSound(Sound::Decide);
            f.stamp();
            p.mode = Production;
            return false;
        }
        playSound(Sound::Refused);
    }
    if (isPressed(f.input(), Cancel) || pointer.cancel) {
        playSound(Sound::MenuStep);
        f.stamp();
        p.mode = SystemMenu;
        // Only a right click over a cell places the menu beside that cell; a key cancel uses the
        // fixed column.
        f.scratch.menuBeside = pointer.cancel && pointer.onCell ? pointer.cell : kNoMenuCell;
    }
    showCursor(f, p.cursorX, p.cursorY);
    return false;
}

void unitSelectedFrame(FrameContext& f) {
    Player& p = f.player;
    showRange(f);
    const PointerOnMap pointer = pointerOnMap(f);
    followPointer(f, pointer);
    moveCursor(f);
    // Cancel goes back to Browse before the click is applied, so the cursor is not moved to a
    // clicked cell in that frame.
    if (isPressed(f.input(), Cancel) || pointer.cancel) {
        playSound(Sound::Cancel);
        p.mode = Browse;
        return;
    }
    cursorToClick(f, pointer);
    showCursor(f, p.cursorX, p.cursorY);

    if (!isPressed(f.input(), Decide) && !pointer.clicked) return;
    const Unit& u = f.selectedUnit();
    // Another side's unit can be selected to see its range but never moved, nor can a unit that
    // has acted.
    if (p.selSide != p.side || u.acted) return playSound(Sound::Refused);
    // The reachable grid is indexed by row, then column; 0 means out of range.
    if (p.reachable[static_cast<size_t>(p.cursorY)][static_cast<size_t>(p.cursorX)] == 0) return playSound(Sound::Refused);
    Command move;
    move.kind = CommandKind::Move;
    move.side = p.side;
    move.unit = p.selIndex;
    move.route = routeForUnit(f.units, p.selSide, p.selIndex, -1, p.cursorX, p.cursorY, f.map, f.unitTypes,
                              f.terrainTypes);
    // A single cell means no route, or a cell another unit holds; the unit's own cell is fine.
    if (move.route.size() == 1 && (u.x != p.cursorX || u.y != p.cursorY)) return playSound(Sound::Refused);
    // The action is the person's next choice, from the command menu where the walk ends.
    if (!startMove(f, move, kPlayerAllowance, false).empty()) return playSound(Sound::Refused);
    playSound(Sound::Decide);
    f.stamp();
    // From here movingFrame walks the unit one step per frame.
    p.mode = Moving;
    // The command menu opens where the walk ends: beside it when the destination was clicked.
    f.scratch.menuBeside = pointer.clicked ? pointer.cell : kNoMenuCell;
}

void movingFrame(FrameContext& f) {
    // The menu opens in the frame after the last step.
    if (!walkOneStep(f)) f.player.mode = CommandMenu;
}

UpdateResult runHumanMode(FrameContext& f) {
    // Modes not listed fall to default and only close the input frame.
    switch (f.player.mode) {
        case Browse:
            if (browseFrame(f)) return TurnEnded;
            break;
        case UnitSelected:
            unitSelectedFrame(f);
            break;
        case CommandMenu:
            commandMenuFrame(f);
            break;
        case TargetSelect:
            targetSelectFrame(f);
            break;
        case SystemMenu:
            // The system menu's result is returned as it is, without endInputFrame here.
            return systemMenuFrame(f);
        case Production:
            productionFrame(f);
            break;
        case Moving:
            movingFrame(f);
            break;
        default:
            break;
    }
    endInputFrame(f.input());
    return Continue;
}
