// The one way a command changes the match, whoever sent it: it is checked against the rules in the
// position as it stands (a refused command changes nothing and says why), the unit walks cell by
// cell over the following frames, its action takes effect with its sounds, a capture is tested for
// victory, an attack sets the battle going. The turn drivers of the person and both computers call
// it; so will replays and the other machine of a network match.
#pragma once

#include <string>
#include <vector>

#include "match/frame_context.h"
#include "rules/command.h"
#include "rules/command_check.h"

// The position of the side whose frame this is.
Position positionOf(const FrameContext& f);

// The first half of a Move: checks the route (and, when actionKnown, the action where it ends)
// and sets the unit walking: selection, the cell and fuel it left, the route. "" when started.
// The command waits in the scratch until finishMove.
std::string startMove(FrameContext& f, const Command& command, const Allowance& allowance, bool actionKnown);
// The second half, once the walk has ended: the action where the unit stands now. The unit has
// acted; the side's mode is 0 (Browse or SelectNext), Victory after a winning capture, or Battle.
std::string finishMove(FrameContext& f, UnitAction action, Cell target);
// Purchases, each checked and made in turn, one sound for all that were made; "" when every one
// was made, else the reason the first refused one was refused.
std::string buyUnits(FrameContext& f, const std::vector<Command>& purchases, const Allowance& allowance);
// The side ends its turn: the command is logged. The turn passes by the rules (passTurn) and the
// next side's turn begins (session/running_match.h, beginNextTurn) when the frame is over.
void endTurnCommand(FrameContext& f);
