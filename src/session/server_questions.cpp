/*
 * Drives one lobby visit that asks a fixed list of questions and collects the answers.
 * serverQuestionsStart resets the state and connects. serverQuestionsPoll, called once a frame,
 * handles each step of serverVisitPoll until every answer has come or one step fails. finish
 * closes the connection in both cases.
 */
#include "session/server_questions.h"

#include "session/match_session.h"

namespace {

void finish(ServerQuestions& q, const std::string& error) {
    q.error = error;
    q.finished = true;
    netEnd(q.net);
}

}  // namespace

bool serverQuestionsStart(ServerQuestions& q, const ServerAccount& account, const std::vector<std::string>& questions) {
    // A connection left from an earlier round is ended before the state is reset.
    netEnd(q.net);
    q.net = NetMatch();
    q.answers.clear();
    q.finished = false;
    q.error.clear();
    q.questions = questions;
    q.visit = visitAs(account, ServerVisit::Want::Lobby);
    std::string error;
    if (!serverVisitStart(q.net, q.visit, -1, error)) {
        finish(q, error);
        return false;
    }
    return true;
}

bool serverQuestionsPoll(MatchSession& match, ServerQuestions& q) {
    if (q.finished) return true;
    std::string error;
    for (;;) {
        const ServerStep step = serverVisitPoll(match, q.net, q.visit, error);
        if (step == ServerStep::Refused) {
            finish(q, error);
            return true;
        }
        if (step == ServerStep::LoggedIn) {
            // Every question goes out at login. The visit's queue of asked questions pairs the
            // answers with them in order.
            for (const std::string& question : q.questions) serverVisitAsk(q.net, q.visit, question);
            continue;
        }
        if (step == ServerStep::Answered) {
            q.answers.push_back(q.visit.answer);
            if (q.answers.size() == q.questions.size()) {
                finish(q, "");
                return true;
            }
            continue;
        }
        if (step != ServerStep::Waiting) {
            finish(q, "the server answered what was not asked");
            return true;
        }
        return false;
    }
}
