/*
 * Runs the system menu one frame at a time, plus the question asked before a turn ends with units
 * still waiting. On its first frame the menu is filled with all four items (15 sets bits 0 to 3,
 * so chosenItem(15, n) is simply n) and a count of 4. The pointer or the Up and Down keys move the
 * highlighted rank, wrapping at both ends. Decide or a click clears the menu state and returns to
 * Browse before the chosen item runs. Cancel or a right click closes the menu without acting.
 */
#include "match/system_menu.h"
#include "platform/catalog.h"

#include "config/input.h"
#include "data/sounds.h"
#include "config/save_file.h"
#include "match/cursor.h"
#include "match/executor.h"
#include "match/human_turn.h"
#include "match/unit_commands.h"

namespace {

}  // namespace

// A turn is not ended with a unit forgotten unless the player says so (or has turned the
// question off in the settings).
bool endTurnConfirmed(const FrameContext& f) {
    // Three cases skip the question: no settings record, the question turned off (confirmEndTurn
    // 0), or no unit of the player's side still waiting. Only otherwise does the box, which
    // defaults to No, decide.
    if (f.settings == nullptr || f.settings->confirmEndTurn == 0 || !anyUnitWaiting(f.units, f.player.side))
        return true;
    return sys::messageBox(tr("行動していないユニットがあります。ターンを終了しますか？"), tr("確認"),
                           sys::kBoxYesNoDefaultNo) == sys::kIdYes;
}

namespace {

int saveMatch(const FrameContext& f) {
    // With a day tally the save carries it; without one the writer's other overload is used. A
    // return of 0 is what systemMenuFrame treats as success.
    if (f.tally) return writeSaveFile(f.players, f.map, f.terrainTypes, f.units, f.player.side, *f.tally);
    return writeSaveFile(f.players, f.map, f.terrainTypes, f.units, f.player.side);
}

}  // namespace

UpdateResult systemMenuFrame(FrameContext& f) {
    Player& p = f.player;
    TurnScratch& s = f.scratch;
    if (s.menuItems == 0) {
        s.menuItems = 15;
        s.menuCount = 4;
    }
    showMenu(f, 1);
    auto finish = [&]() {
        endInputFrame(f.input());
        return Continue;
    };
    // The pointer highlights the row it moves onto; a click decides the row it lands on.
    const in::Mouse mouse = in::mouse();
    const MenuPointing pointing = pointAtMenu(mouse, menuRows(f), s.menuSelection);
    if (pointing.stepped) {
        playSound(Sound::MenuStep);
        return finish();
    }
    // A click that decides this frame outranks the arrow keys, so the row under the pointer is the
    // one taken.
    if (!pointing.decide && menuTrigger(f, Up)) {
        s.menuSelection = s.menuSelection == 0 ? s.menuCount - 1 : s.menuSelection - 1;
        f.stamp();
        playSound(Sound::MenuStep);
        return finish();
    }
    if (!pointing.decide && menuTrigger(f, Down)) {
        s.menuSelection = s.menuSelection == s.menuCount - 1 ? 0 : s.menuSelection + 1;
        f.stamp();
        playSound(Sound::MenuStep);
        return finish();
    }
    if (isPressed(f.input(), Decide) || pointing.decide) {
        int item = chosenItem(s.menuItems, s.menuSelection);
        s.menuItems = 0;
        s.menuSelection = 0;
        // The menu is closed and the mode set to Browse before the item runs. A declined
        // confirmation or a failed save therefore leaves the player browsing, and CloseItem,
        // falling to default, needs nothing more.
        p.mode = Browse;
        f.stamp();
        switch (item) {
            case EndTurnItem:
                playSound(Sound::Decide);
                if (!endTurnConfirmed(f)) break;
                endTurnCommand(f);
                return TurnEnded;
            case SaveItem:
                // A failure has been told to the player by the writer.
                if (saveMatch(f) == 0) {
                    f.notify(tr("セーブしました"));
                    playSound(Sound::Save);
                } else {
                    playSound(Sound::Refused);
                }
                break;
            case ReturnToTitleItem:
                playSound(Sound::Decide);
                if (sys::messageBox(tr("タイトルに戻ってよろしいでしょうか？\n(自動セーブはされません)"), tr("確認"),
                                    sys::kBoxYesNoDefaultNo) == sys::kIdYes) {
                    endInputFrame(f.input());
                    return ToTitle;
                }
                break;
            default:
                break;
        }
        return finish();
    }
    if (isPressed(f.input(), Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        s.menuItems = 0;
        s.menuSelection = 0;
        p.mode = Browse;
        f.stamp();
    }
    return finish();
}
