#include "match/player_update.h"
#include "match/mouse_buttons.h"

#include "config/input.h"
#include "config/pointer.h"
#include "match/frame_context.h"
#include "match/computer_turn.h"
#include "match/human_turn.h"
#include "match/replay_turn.h"
#include "match/rush_turn.h"
#include "match/wrecker_turn.h"
#include "match/strong_turn.h"
#include "rules/victory.h"

namespace {

// The settings may leave out the scenes of every battle, or of those a computer starts.
bool battleSceneLeftOut(const FrameContext& f) {
    if (f.settings == nullptr) return false;
    const int scenes = f.settings->battleScenes;
    return scenes == kBattleScenesNone || (scenes == kBattleScenesPersonOnly && f.player.type != Human);
}

UpdateResult battleFrame(FrameContext& f) {
    TurnScratch& s = f.scratch;
    // A person's click skips the battle as Decide does; the computer's turn ignores the mouse.
    bool skip = isPressed(f.input(), Decide) || (f.player.type == Human && leftClicked(in::mouse()));
    if (f.battle.frame == 0) f.battle.onMap = battleSceneLeftOut(f);
    const int ended = advanceBattle(f.battle, skip, s.battleFrom, s.battleTo, f.show);
    if (ended == 1) {
        // Browse and SelectNext share the value 0.
        f.player.mode = enemyHeadquartersGone(f.map, f.player.side) ? Victory : Browse;
    }
    endInputFrame(f.input());
    return Continue;
}

UpdateResult victoryFrame(FrameContext& f) {
    // Whoever won, a click goes on as Decide does: the person may be on the losing side.
    // Not a click on the plots' button, which opens them over this screen.
    const in::Mouse mouse = in::mouse();
    const bool onButton = buttonUnderPointer(
        matchButtons(f.player, false, mouse, buttonBarBottom(f.units, {f.player.cursorX, f.player.cursorY}, f.view())), mouse);
    if ((isPressed(f.input(), Decide) || (leftClicked(mouse) && !onButton)) && f.elapsed() >= 150) {
        f.player.mode = 0;
        f.stamp();
        endInputFrame(f.input());
        return ToTitle;
    }
    endInputFrame(f.input());
    return Continue;
}

}  // namespace

UpdateResult updateSide(Player& player, const SideFrame& frame) {
    auto context = [&]() {
        FrameContext f{player, frame.units, frame.map, frame.unitTypes, frame.terrainTypes, frame.players,
                       frame.view.viewX, frame.view.viewY, frame.scratch, frame.battle, sys::ticks(), frame.tally,
                       frame.notices, frame.commandLog};
        f.left = frame.view.left;
        f.top = frame.view.top;
        f.settings = frame.settings;
        f.show = frame.show;
        return f;
    };
    CommandFeed* feed = frame.feed;
    if (feed && feed->feeds(player.side) && player.mode != Victory) {
        // A replayed side answers no key, not even the decide that skips a battle; only its
        // victory screen waits for one, as any other.
        PlayerInput blank;
        PlayerInput* own = player.input;
        player.input = &blank;
        FrameContext f = context();
        const UpdateResult result = player.mode == Battle ? battleFrame(f) : runReplayMode(f, *feed);
        player.input = own;
        return result;
    }
    sampleInput(*player.input);
    FrameContext f = context();
    if (player.type != Human && player.type != Computer && player.type != StrongComputer && player.type != Rush &&
        player.type != Wrecker && player.type != Scripted) {
        endInputFrame(*player.input);
        return Continue;
    }
    if (player.mode == Battle) return battleFrame(f);
    if (player.mode == Victory) return victoryFrame(f);
    if (player.type == Human) return runHumanMode(f);
    if (player.type == StrongComputer) return runStrongComputerMode(f);
    if (player.type == Rush) return runRushMode(f);
    if (player.type == Wrecker) return runWreckerMode(f);
    if (player.type == Scripted) return runScriptedMode(f);
    return runComputerMode(f);
}
