#include "data/match_setup.h"

#include "data/value_ranges.h"
#include "platform/kit.h"

void newMatch(UnitLists& units, GameMap& map, Players& players, const ImageBank& images,
              std::array<PlayerInput, 2>& inputs) {
    for (std::vector<Unit>& list : units) std::vector<Unit>().swap(list);
    GameMap().swap(map);

    const int now = sys::ticks();
    for (int side = 0; side < 2; ++side) {
        Player& p = players[static_cast<size_t>(side)];
        p.cursorX = 0;
        p.cursorY = 0;
        p.mode = 0;
        p.funds = kStartingFunds;
        p.side = side;
        p.type = side == 0 ? Human : Computer;
        p.name = side == 0 ? "Red" : "Blue";
        p.input = &inputs[static_cast<size_t>(side)];
        p.lastActionTime = now;
        p.cursorImage = images.cursor;
        p.commandImages = &images.command;
        p.menuImages = &images.menu;
        p.commandImagesEnglish = &images.commandEnglish;
        p.menuImagesEnglish = &images.menuEnglish;
        p.infoImages = &images.info;
        // The previous match's selection and range grid must not point into the new one.
        p.selSide = 0;
        p.selIndex = 0;
        p.savedX = 0;
        p.savedY = 0;
        p.savedFuel = 0;
        Grid().swap(p.reachable);
    }

    // Once two pads have been seen, side 1 keeps the second one for the rest of the run.
    if (in::padCount() >= 2) inputs[1].padIndex = 2;
}

