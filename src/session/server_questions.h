// A few questions of the lobby asked on a connection of their own, beside whatever the player is
// doing: how many matches wait for the player's move (for the title), the opponent's rating and
// the clock of a match just begun (for its banner). Nothing here waits: the connection, the login
// and the answers move on a little each time it is polled, once a frame.
#pragma once

#include <string>
#include <vector>

#include "session/net_match.h"
#include "session/server_visit.h"

struct MatchSession;

struct ServerQuestions {
    NetMatch net;
    ServerVisit visit;
    std::vector<std::string> questions;
    std::vector<std::string> answers;  // in the order of the questions, once all came
    bool finished = false;             // answered, or failed (error says why)
    std::string error;
};

// Connects to ask the questions; false (and finished, with the reason) when it cannot start.
bool serverQuestionsStart(ServerQuestions& q, const ServerAccount& account, const std::vector<std::string>& questions);
// Moves the questions on; true when they are finished (q.answers whole, or q.error). The
// connection is closed then.
bool serverQuestionsPoll(MatchSession& match, ServerQuestions& q);
