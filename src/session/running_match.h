// The running match from its beginning to its end, a frame at a time, without a window: what the
// game's match screen does between drawing the map and the panels over it, and all that
// vortmark-sim does. The match is recorded as it is played, the computer's steps are held at the
// pace chosen, the next turn begins after each end of turn with its income, repairs and banner,
// and a person's turn is kept in the autosave.
#pragma once

#include <functional>
#include <string>

#include "session/match_session.h"

// A new match, nothing of the last one left: its sides, inputs and pictures as a new game has them,
// no record, no link, Red to move.
void resetMatch(MatchSession& m);
// The match about to be shown begins: recorded into the replays' folder (a replay watched records
// nothing), and kept in the autosave when a person is to move.
void beginMatch(MatchSession& m);
// The replay of the match about to begin goes to path ("" for the record in memory alone): its
// header and start position now, its commands as they are carried out.
void beginMatchRecord(MatchSession& m, const std::string& path);
// Each side's cursor, and so the view, on its own headquarters (a loaded match starts there).
void cursorsToHeadquarters(MatchSession& m);

// Where the frame shows the map: the view's top-left cell and the screen position of the map's
// corner (the pointer and the drawing of the side to move use them; a match without a screen
// passes zeros).
struct MatchFrameView {
    int viewX = 0;
    int viewY = 0;
    int left = 0;
    int top = 0;
};

enum class MatchStep {
    Held,    // the frame only shows the computer's last step or the banner; nothing ran
    Played,  // the side to move took its frame
    Over,    // the victory screen was left: the match is over
};
// One frame of the match: the banner's time, then the update of the side to move unless the pace
// holds it, what that changed recorded, and after an end of turn the next turn begun. drawOver draws
// what the screen shows over the match, before the next turn changes it.
MatchStep stepMatch(MatchSession& m, const MatchFrameView& view, int now, const std::function<void()>& drawOver = {});

// The side to move answers no key of this machine: a replay or the other machine plays it.
bool fedSide(const MatchSession& m, int side);
// After a side's end of turn (the executor's endTurnCommand): the turn passes by the rules
// (passTurn: the round's income, the next side's supplies and repairs), and the next side's turn
// begins with its banner and, for a person, the autosave.
void beginNextTurn(MatchSession& m);
// A person's turn begins: the match is kept in the autosave (a notice when it cannot be written).
void autosaveForAPerson(MatchSession& m);
// The link of a match over the network closed and let go, and the side it fed with it.
void endNetwork(MatchSession& m);
// The match is left: no more recording, no link, Red's turn and every input let go for what
// comes next.
void leaveMatch(MatchSession& m);
