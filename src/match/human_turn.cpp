#include "match/human_turn.h"

#include "config/input.h"
#include "data/sounds.h"
#include "match/cursor.h"
#include "match/executor.h"
#include "match/pointer_on_map.h"
#include "rules/move_range.h"
#include "rules/path_search.h"
#include "match/production.h"
#include "match/system_menu.h"
#include "match/unit_commands.h"
#include "match/walk_step.h"

namespace {

// The first unit on the cell, sides in order and each list in order; false when there is none.
bool findUnitAt(const UnitLists& units, int x, int y, int& side, int& index) {
    for (int s = 0; s < 2; ++s) {
        const auto& list = units[static_cast<size_t>(s)];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].x == x && list[i].y == y) {
                side = s;
                index = static_cast<int>(i);
                return true;
            }
        }
    }
    return false;
}

bool isOwnFactory(const FrameContext& f, int x, int y) {
    const TerrainType& t = f.terrainTypes[static_cast<size_t>(cellAt(f.map, x, y).terrain)];
    return (t.flags & kFactoryFlag) != 0 && t.owner == f.player.side + 1;
}

}  // namespace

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

void browseFrame(FrameContext& f) {
    Player& p = f.player;
    const PointerOnMap pointer = pointerOnMap(f);
    followPointer(f, pointer);
    moveCursor(f);
    cursorToClick(f, pointer);
    if ((isPressed(f.input(), Decide) || pointer.clicked) && f.elapsed() >= 80) {
        int side = 0, index = 0;
        if (findUnitAt(f.units, p.cursorX, p.cursorY, side, index)) {
            playSound(Sound::Decide);
            selectUnitAt(f, side, index);
            return;
        }
        if (isOwnFactory(f, p.cursorX, p.cursorY)) {
            playSound(Sound::Decide);
            f.stamp();
            p.mode = Production;
            return;
        }
        playSound(Sound::Refused);
    }
    if (isPressed(f.input(), Cancel) || pointer.cancel) {
        playSound(Sound::MenuStep);
        f.stamp();
        p.mode = SystemMenu;
    }
    drawCursor(f, p.cursorX, p.cursorY);
}

void unitSelectedFrame(FrameContext& f) {
    Player& p = f.player;
    drawRangeOverlay(f);
    const PointerOnMap pointer = pointerOnMap(f);
    followPointer(f, pointer);
    moveCursor(f);
    if (isPressed(f.input(), Cancel) || pointer.cancel) {
        playSound(Sound::Cancel);
        p.mode = Browse;
        return;
    }
    cursorToClick(f, pointer);
    drawCursor(f, p.cursorX, p.cursorY);

    if (!isPressed(f.input(), Decide) && !pointer.clicked) return;
    const Unit& u = f.selectedUnit();
    if (p.selSide != p.side || u.acted) return playSound(Sound::Refused);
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
    p.mode = Moving;
}

void movingFrame(FrameContext& f) {
    // The menu opens in the frame after the last step.
    if (!walkOneStep(f)) f.player.mode = CommandMenu;
}

UpdateResult runHumanMode(FrameContext& f) {
    switch (f.player.mode) {
        case Browse:
            browseFrame(f);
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
