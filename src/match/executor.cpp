/*
 * Carries out commands for any side by asking the rules for a refusal in the current position and
 * changing nothing when one comes. A move comes in two halves: startMove checks it and keeps the
 * command and route in the scratch, and finishMove, after the walk, checks and applies the action
 * and logs the whole command. Purchases and the end of turn are logged as each is made.
 */
#include "match/executor.h"

#include "data/sounds.h"
#include "match/battle_display.h"
#include "rules/apply_command.h"
#include "rules/purchase.h"
#include "rules/victory.h"

namespace {

// A command that has been carried out whole, kept where the match keeps them (its log).
void logCommand(FrameContext& f, const Command& command) {
    if (f.commandLog) f.commandLog->push_back(command);
}

}  // namespace

Position positionOf(const FrameContext& f) {
    // The opponent's funds go in as the position's second funds.
    const int other = f.player.side == 0 ? 1 : 0;
    return Position{f.map, f.units, f.unitTypes, f.terrainTypes, f.player.side, f.player.funds,
                    f.players[static_cast<size_t>(other)].funds};
}

std::string startMove(FrameContext& f, const Command& command, const Allowance& allowance, bool actionKnown) {
    const Position position = positionOf(f);
    // Without a known action, only the route is checked.
    std::string refusal =
        actionKnown ? commandRefusal(position, command, allowance) : routeRefusal(position, command, allowance);
    if (!refusal.empty()) return refusal;
    Player& p = f.player;
    const Unit& u = f.units[static_cast<size_t>(command.side)][static_cast<size_t>(command.unit)];
    p.selSide = command.side;
    p.selIndex = command.unit;
    p.savedX = u.x;
    p.savedY = u.y;
    p.savedFuel = u.fuel;
    f.scratch.move = command;
    f.scratch.path = command.route;
    f.scratch.pathRemaining = static_cast<int>(command.route.size());
    return "";
}

std::string finishMove(FrameContext& f, UnitAction action, Cell target) {
    Player& p = f.player;
    Command& move = f.scratch.move;
    // The action is checked where the unit stands after its walk.
    std::string refusal = actionRefusal(positionOf(f), p.selSide, p.selIndex, action, target);
    if (!refusal.empty()) return refusal;
    const Unit& u = f.selectedUnit();
    const Cell from{u.x, u.y};
    const bool attack = action == UnitAction::Attack;
    // This comes before carryOutAction so the hit points before the combat are read.
    if (attack) noteBattleBefore(f.battle, f.units, f.map, f.unitTypes, f.terrainTypes, from, target);
    const ActionDone done =
        carryOutAction(f.map, f.units, p.funds, p.selSide, p.selIndex, action, target, f.unitTypes, f.terrainTypes);
    p.mode = Browse;
    if (done.captured) {
        playSound(Sound::Capture);
        // Modes are set in order: Browse, then Victory for a winning capture, then Battle for an
        // attack, the last one set standing.
        if (done.won) p.mode = Victory;
    }
    if (done.paid) playSound(Sound::BuildRepair);
    if (attack) {
        // The battle is fought; the frames that follow show it, and a victory it won comes after.
        noteBattleAfter(f.battle, f.units, from, target);
        f.scratch.battleFrom = from;
        f.scratch.battleTo = target;
        p.mode = Battle;
    }
    move.action = action;
    // Only an attack keeps its target in the log, and other actions log {-1, -1}.
    move.target = action == UnitAction::Attack ? target : Cell{-1, -1};
    logCommand(f, move);
    return "";
}

std::string buyUnits(FrameContext& f, const std::vector<Command>& purchases, const Allowance& allowance) {
    std::string firstRefusal;
    bool bought = false;
    for (const Command& buy : purchases) {
        // The position is rebuilt for each purchase, so the funds reflect the ones already made.
        std::string refusal = purchaseRefusal(positionOf(f), buy, allowance);
        if (!refusal.empty()) {
            if (firstRefusal.empty()) firstRefusal = refusal;
            continue;
        }
        f.player.funds -= produceUnit(f.units, f.unitTypes, buy.side, buy.unitType, buy.factory[0], buy.factory[1]);
        bought = true;
        logCommand(f, buy);
    }
    // One sound plays however many were bought.
    if (bought) playSound(Sound::Purchase);
    return firstRefusal;
}

void endTurnCommand(FrameContext& f) {
    Command end;
    end.kind = CommandKind::EndTurn;
    end.side = f.player.side;
    logCommand(f, end);
}
