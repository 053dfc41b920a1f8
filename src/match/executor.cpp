#include "match/executor.h"

#include "data/sounds.h"
#include "rules/actions.h"
#include "rules/purchase.h"
#include "rules/victory.h"

namespace {

// A command that has been carried out whole: counted, and kept where the match keeps them.
void done(FrameContext& f, const Command& command) {
    if (f.commandLog) f.commandLog->push_back(command);
}

}  // namespace

Position positionOf(const FrameContext& f) {
    const int other = f.player.side == 0 ? 1 : 0;
    return Position{f.map, f.units, f.unitTypes, f.terrainTypes, f.player.side, f.player.funds,
                    f.players[static_cast<size_t>(other)].funds};
}

std::string startMove(FrameContext& f, const Command& command, const Allowance& allowance, bool actionKnown) {
    const Position position = positionOf(f);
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
    std::string refusal = actionRefusal(positionOf(f), p.selSide, p.selIndex, action, target);
    if (!refusal.empty()) return refusal;
    const ActionOutcome outcome = performAction(f.map, f.units, p.funds, p.selSide, p.selIndex, action, f.terrainTypes);
    p.mode = Browse;
    if (outcome.captured) {
        playSound(Sound::Capture);
        if (enemyHeadquartersGone(f.map, p.side)) p.mode = Victory;
    }
    if (outcome.paid) playSound(Sound::BuildRepair);
    if (action == UnitAction::Attack) {
        const Unit& u = f.selectedUnit();
        f.scratch.battleFrom = {u.x, u.y};
        f.scratch.battleTo = target;
        p.mode = Battle;
    }
    move.action = action;
    move.target = action == UnitAction::Attack ? target : Cell{-1, -1};
    done(f, move);
    return "";
}

std::string buyUnits(FrameContext& f, const std::vector<Command>& purchases, const Allowance& allowance) {
    std::string firstRefusal;
    bool bought = false;
    for (const Command& buy : purchases) {
        std::string refusal = purchaseRefusal(positionOf(f), buy, allowance);
        if (!refusal.empty()) {
            if (firstRefusal.empty()) firstRefusal = refusal;
            continue;
        }
        f.player.funds -= produceUnit(f.units, f.unitTypes, buy.side, buy.unitType, buy.factory[0], buy.factory[1]);
        bought = true;
        done(f, buy);
    }
    if (bought) playSound(Sound::Purchase);
    return firstRefusal;
}

void endTurn(FrameContext& f) {
    Command end;
    end.kind = CommandKind::EndTurn;
    end.side = f.player.side;
    done(f, end);
}
