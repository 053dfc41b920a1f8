/*
 * Runs the client side of a match held on a match server. playOnServer loads or makes the
 * identity, and for an opener first sets the match up locally so its record header can go with the
 * open request. It then connects through visitServer and plays with playMatch, checking the link
 * before every frame. When the server drops, the wait restarts and a fresh connection rejoins by
 * code. A watcher follows the server's record to its end instead, optionally writes it out, and
 * replays it through the rules to report the final position and its hash.
 */
#include "sim_server.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "config/save_file.h"
#include "rules/state_hash.h"
#include "session/net_message.h"
#include "session/replay_scan.h"
#include "session/running_match.h"
#include "session/server_visit.h"
#include "sim_network.h"

namespace {

using Clock = std::chrono::steady_clock;


// The callers turn these into statuses: Failed becomes 2, and TryAgain becomes another attempt for
// a player or kNetGone for a watcher.
enum class Visit { Joined, TryAgain, Failed };

// One connection up to the match: Joined with the match set up, TryAgain when the server could
// not be reached or went away, Failed when it said no.
Visit visitServer(MatchSession& game, NetMatch& net, ServerVisit& visit, int localSide, const Clock::time_point& until,
                  std::string& error) {
    // When the start fails there is no polling, and the caller sees Failed with error already set.
    if (!serverVisitStart(net, visit, localSide, error)) return Visit::Failed;
    for (;;) {
        const ServerStep step = serverVisitPoll(game, net, visit, error);
        if (step == ServerStep::Joined) return Visit::Joined;
        if (step == ServerStep::Opened) {
            // Opened is not yet a joined match, so the code goes to stderr and polling goes on
            // within this same call.
            std::fprintf(stderr, "vortmark-sim: opened match %s\n", visit.code.c_str());
            std::fflush(stderr);
            // Coming back later, the opener takes its seat again with the code.
            visit.want = ServerVisit::Want::Join;
        }
        // saidNo separates a deliberate no, which is final, from a lost link, which lets the
        // caller connect again.
        if (step == ServerStep::Refused) return visit.saidNo ? Visit::Failed : Visit::TryAgain;
        // The deadline is checked only after a poll, so a Joined or Refused step is still honoured
        // past it.
        if (Clock::now() > until) {
            error = "the server or the opponent did not come within the wait";
            return Visit::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A watcher: the server's record, then every command and mark as it comes, to the end of the
// match; the position it ends in is the record run through the rules.
int watch(const MatchSession& base, ServerVisit& visit, const ServerSimOptions& options, MatchResult& result,
          std::string& error) {
    // The wait, a double in seconds, is converted to the clock's own duration; with waitSeconds 30
    // the join must come within 30 seconds of now.
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(options.waitSeconds));
    std::unique_ptr<MatchSession> game = freshGame(base);
    NetMatch net;
    // Side -1 takes no seat, and a watcher never retries: TryAgain becomes kNetGone at once.
    const Visit joined = visitServer(*game, net, visit, -1, until, error);
    if (joined != Visit::Joined) return joined == Visit::Failed ? 2 : kNetGone;
    Replay& record = net.record;
    // A record that already carries a winner ended before the watcher came, so no polling is
    // needed.
    bool over = record.winner >= 0;
    while (!over) {
        int winner = -1;
        OverWhy why = OverWhy::Rules;
        const WatchStep step = serverWatchPoll(net, winner, why, error);
        if (step == WatchStep::Refused) return 2;
        if (step == WatchStep::Gone) {
            error = "the server went away: " + error;
            return kNetGone;
        }
        over = step == WatchStep::Over;
        // After joining, the watcher follows for up to an hour past the join deadline; with a 30
        // second wait that is one hour and 30 seconds after starting.
        if (Clock::now() > until + std::chrono::hours(1)) return kNetGone;
        // Only a Going step sleeps; any other step that does not end the loop is polled again at
        // once.
        if (step == WatchStep::Going) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    netEnd(net);
    // The record is written as its header, then one line per item. If the file cannot be opened,
    // nothing is written and the watch still succeeds.
    if (!options.recordPath.empty()) {
        std::string text = replayHeader(record);
        for (const ReplayItem& item : record.items) text += itemLine(item);
        if (std::FILE* f = std::fopen(options.recordPath.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ReplayScan scan;
    // The end position comes from replaying the record through the rules, not from the server. A
    // scan error or a stop reason gives kNetMismatch with whichever message exists.
    if (!scanReplay(record, game->unitTypes, game->terrainTypes, scan, error) || !scan.stop.empty()) {
        error = "the server's record does not replay: " + (error.empty() ? scan.stop : error);
        return kNetMismatch;
    }
    SavedMatch end;
    parseSaveText(scan.end, game->terrainTypes, game->unitTypes, end);
    // Players exists only for the hash: funds come from the end position, types from the record's
    // seats.
    Players players;
    for (int side = 0; side < 2; ++side) {
        players[static_cast<size_t>(side)].funds = end.funds[side];
        players[static_cast<size_t>(side)].type = record.seats[static_cast<size_t>(side)].type;
        result.players[static_cast<size_t>(side)] = record.seats[static_cast<size_t>(side)].type;
        result.units[side] = static_cast<int>(end.units[static_cast<size_t>(side)].size());
        result.funds[side] = end.funds[side];
    }
    result.name = record.mapName;
    result.winner = scan.winner;
    result.rounds = end.tally.day;
    result.sideToMove = end.sideToMove;
    result.hash = matchHash(end.map, end.units, players, end.sideToMove);
    return 0;
}

}  // namespace

int playOnServer(const MatchSession& base, const ServerSimOptions& options, const MatchLimits& limits,
                 MatchResult& result, std::string& error) {
    // The identity field starts empty and is filled by loadOrMakeIdentity; a failure there returns
    // 2.
    ServerAccount account{options.host, options.port, options.name, {}, options.knownServersPath};
    if (!loadOrMakeIdentity(options.identityPath, account.identity, error)) return 2;
    ServerVisit visit = visitAs(account, ServerVisit::Want::Join);
    visit.code = options.code;
    visit.playerType = options.localType;
    if (options.want == ServerSimOptions::Want::Watch) {
        visit.want = ServerVisit::Want::Watch;
        return watch(base, visit, options, result, error);
    }
    // The opener sits on side 0 and the joiner on side 1.
    const int localSide = options.want == ServerSimOptions::Want::Open ? 0 : 1;
    if (options.want == ServerSimOptions::Want::Open) {
        // The match is set up here as for any new match, and the server gets its header.
        std::unique_ptr<MatchSession> setUp = freshGame(base);
        const std::array<int, 2> players{options.localType, Human};
        if (!setUpNewMatch(*setUp, options.mapName, players, error)) return 2;
        setUp->mapName = options.mapName;
        // An empty path keeps the record in memory only; its text becomes the header sent with the
        // open request, and then the local setup is left.
        beginMatchRecord(*setUp, "");
        visit.want = ServerVisit::Want::Open;
        visit.terms = MatchTerms{options.listed, options.days, options.rated, options.localType, options.code};
        visit.openHeader = recordText(setUp->recorder);
        leaveMatch(*setUp);
    } else {
        visit.want = ServerVisit::Want::Join;
    }
    // until is not reset after Opened, so the opponent must arrive within waitSeconds of this
    // point.
    Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(options.waitSeconds));
    for (;;) {
        // Each attempt starts from a fresh game and a new NetMatch, so nothing of a dropped
        // connection carries over.
        std::unique_ptr<MatchSession> game = freshGame(base);
        NetMatch net;
        const Visit joined = visitServer(*game, net, visit, localSide, until, error);
        if (joined == Visit::Failed) return 2;
        // A failed attempt is retried every 100 ms until the deadline passes, then the run ends
        // with kNetGone.
        if (joined == Visit::TryAgain) {
            if (Clock::now() > until) {
                error = "the server stayed away past the wait: " + error;
                return kNetGone;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        beginMatchRecord(*game, options.recordPath);
        int status = 0;
        bool lost = false;
        long frames = 0;
        const Clock::time_point started = Clock::now();
        MatchLimits withLink = limits;
        // The hook runs before every frame. A failed exchange ends the match with kServerTimeOut
        // when the link stopped for the clock, and kNetMismatch otherwise. A dropped connection
        // sets lost instead, so the outer loop reconnects. Otherwise the frame is paced to
        // options.fps.
        withLink.beforeFrame = [&](MatchSession& g, std::string& why) {
            if (!netBetweenFrames(g, net, why)) {
                status = net.stop == NetStop::TimeOut ? kServerTimeOut : kNetMismatch;
                return false;
            }
            if (!net.connected) {
                lost = true;
                why = "the server went away";
                return false;
            }
            paceFrame(started, ++frames, options.fps);
            return true;
        };
        const bool finished = playMatch(*game, net.record.mapName, withLink, result, error, nullptr);
        netEnd(net);
        if (finished) return 0;
        // A stop other than a lost server is final: the hook's status, or 2 when the hook set
        // none.
        if (!lost) return status != 0 ? status : 2;
        // The server went away mid-match: back as soon as it is, within the wait from now.
        until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.waitSeconds));
        visit.want = ServerVisit::Want::Join;
        std::fprintf(stderr, "vortmark-sim: the server went away; connecting again\n");
        std::fflush(stderr);
    }
}
