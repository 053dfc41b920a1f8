/*
 * Runs one side of a match over the network. The host listens and polls for a joiner; the joiner
 * connects and polls until the host takes it in. Both then start the match record and hand over to
 * play, which wraps playMatch with a beforeFrame hook. That hook talks to the other machine
 * through netBetweenFrames, stops on a lost peer and paces the frames, turning its own stops into
 * kNetMismatch or kNetGone. Every return after the link is opened calls netEnd.
 */
#include "sim_network.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "session/net_match.h"
#include "session/running_match.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// status starts at 0 and only the hook sets it. A stop by the hook returns 3 or 4, a playMatch
// that fails for its own reasons returns 1, and a finished match returns 0, a match stopped by the
// round limit included.
int play(MatchSession& game, NetMatch& net, const NetSimOptions& options, const std::string& name, const MatchLimits& limits,
         MatchResult& result, std::string& error) {
    const Clock::time_point started = Clock::now();
    long frames = 0;
    int status = 0;
    MatchLimits withLink = limits;
    // The hook takes the place of any beforeFrame in limits. It holds frames and status by
    // reference, which is safe only because playMatch runs inside this call.
    withLink.beforeFrame = [&](MatchSession& g, std::string& why) {
        if (!netBetweenFrames(g, net, why)) {
            status = kNetMismatch;
            return false;
        }
        // The host waits for a joiner that dropped, up to the wait; a joiner without its host stops.
        if (netWaitingForPeer(g, net) && (options.localSide == 1 || secondsSince(net.lostAt) > options.waitSeconds)) {
            status = kNetGone;
            why = options.localSide == 1 ? "the host is gone" : "the joiner stayed away longer than the wait";
            return false;
        }
        // frames counts only the frames that got past the link. With fps 60, the 120th frame is
        // held until two seconds after started.
        paceFrame(started, ++frames, options.fps);
        return true;
    };
    const bool finished = playMatch(game, name, withLink, result, error, nullptr);
    netEnd(net);
    if (!finished) return status != 0 ? status : 1;
    return 0;
}

}  // namespace

// The due time is started plus frame/fps seconds, cast to the clock's own duration. sleep_until
// returns at once for a time already past, so after a slow frame the following frames skip their
// waits and catch up instead of drifting. With fps 0 or below nothing waits.
void paceFrame(Clock::time_point started, long frame, int fps) {
    if (fps > 0)
        std::this_thread::sleep_until(
            started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frame) / fps)));
}

int hostNetworkMatch(MatchSession& game, const std::string& name, const NetSimOptions& options, const MatchLimits& limits,
                     MatchResult& result, std::string& error) {
    NetMatch net;
    net.waitSeconds = options.waitSeconds;
    net.handshakeSeconds = options.handshakeSeconds;
    // Status 2 when the port cannot be opened. No link exists yet, so there is nothing to end.
    if (!netHostListen(net, options.listenAddress, options.port, options.code, error)) return 2;
    // Prints the port actually bound, which is the only way to learn it when options.port is 0.
    std::fprintf(stderr, "vortmark-sim: listening on port %d\n", netPort(net.listener));
    std::fflush(stderr);
    // The match begins when the joiner is in: its player decides what the rules allow its side.
    int joinerType = Computer;
    const Clock::time_point since = Clock::now();
    // Polls every 2 ms until a joiner is taken in, or until waitSeconds have passed since this
    // loop began.
    while (!netTakeJoiner(game, net, &joinerType)) {
        if (secondsSince(since) > options.waitSeconds) {
            netEnd(net);
            error = "no joiner came";
            return kNetGone;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    netHostBegin(game, net, joinerType);
    game.mapName = name;
    // The match is recorded in memory, where the link sends it from; into a file only when asked.
    beginMatchRecord(game, options.recordPath);
    // A recordPath that beginMatchRecord could not open leaves recorder.path empty. That is how a
    // failed file is told apart from the in-memory record, which is always kept.
    if (!options.recordPath.empty() && game.recorder.path.empty()) {
        netEnd(net);
        error = "cannot write the record of the match";
        return 2;
    }
    return play(game, net, options, name, limits, result, error);
}

int joinNetworkMatch(MatchSession& game, const NetSimOptions& options, const MatchLimits& limits, MatchResult& result,
                     std::string& error) {
    NetMatch net;
    net.waitSeconds = options.waitSeconds;
    // Side 1 gets the local player's type before connecting.
    game.players[1].type = options.localType;
    if (!netJoinConnect(net, game, options.host, options.port, options.code, options.localType, error)) return 2;
    const Clock::time_point since = Clock::now();
    for (;;) {
        // Polls every 2 ms. Joined leaves the loop; Refused returns 2 with the host's reason
        // already in error; anything else keeps waiting until waitSeconds have passed.
        const NetJoin join = netJoinPoll(game, net, error);
        if (join == NetJoin::Joined) break;
        if (join == NetJoin::Refused) {
            error = "the host turned this joiner away: " + error;
            netEnd(net);
            return 2;
        }
        if (secondsSince(since) > options.waitSeconds) {
            error = "the host did not answer";
            netEnd(net);
            return kNetGone;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The match is recorded in memory, where the link sends it from; into a file only when asked.
    beginMatchRecord(game, options.recordPath);
    if (!options.recordPath.empty() && game.recorder.path.empty()) {
        netEnd(net);
        error = "cannot write the record of the match";
        return 2;
    }
    // The joiner is given no map name, so the result is named after the map in the record the host
    // sent.
    return play(game, net, options, net.record.mapName, limits, result, error);
}
