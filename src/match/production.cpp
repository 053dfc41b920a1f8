/*
 * Runs the human purchase screen at an own factory. productionFrame handles Cancel or a right
 * click first, then asks productionList for a row and turns a chosen row into one Buy command for
 * the cursor's cell. productionList keeps the highlighted row in the turn's scratch and resets it
 * to 0 once a row is taken. Whether the purchase goes through or is refused, the mode returns to
 * Browse.
 */
#include "match/production.h"
#include "match/refusal_text.h"
#include "platform/catalog.h"

#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "match/cursor.h"
#include "match/executor.h"

int productionList(FrameContext& f) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    f.showThis(ShownProduction{p.side, p.funds, s.productionSelection});
    const int types = static_cast<int>(f.unitTypes.size());

    // The pointer highlights the row it moves onto; a click buys the row it lands on.
    const MenuPointing pointing = pointAtMenu(in::mouse(), {160, 64, 480, 32, types}, s.productionSelection);
    if (pointing.stepped) playSound(Sound::MenuStep);
    // Key steps are ignored in a frame where the pointer decides, so a click buys the row it
    // landed on and not a row a key just moved to.
    if (menuTrigger(f, Up) && s.productionSelection > 0 && !pointing.decide) {
        f.stamp();
        --s.productionSelection;
        playSound(Sound::MenuStep);
    }
    if (menuTrigger(f, Down) && s.productionSelection < types - 1 && !pointing.decide) {
        f.stamp();
        ++s.productionSelection;
        playSound(Sound::MenuStep);
    }
    // An empty list never yields a row, even on Decide, so any index returned lies in 0..types-1.
    if ((!isPressed(f.input(), Decide) && !pointing.decide) || types == 0) return -1;
    f.stamp();
    int chosen = s.productionSelection;
    s.productionSelection = 0;
    return chosen;
}

void productionFrame(FrameContext& f) {
    Player& p = f.player;
    if (isPressed(f.input(), Cancel) || rightClicked(in::mouse())) {
        playSound(Sound::Cancel);
        p.mode = Browse;
        return;
    }
    const int chosen = productionList(f);
    if (chosen == -1) return;
    Command buy;
    buy.kind = CommandKind::Buy;
    buy.side = p.side;
    buy.unitType = chosen;
    buy.factory = {p.cursorX, p.cursorY};
    // A purchase the funds or the list cannot take is told why.
    const std::string refusal = buyUnits(f, {buy}, kPlayerAllowance);
    if (!refusal.empty()) {
        f.notify(refusalInLanguage(refusal));
        playSound(Sound::Refused);
    }
    p.mode = Browse;
}
