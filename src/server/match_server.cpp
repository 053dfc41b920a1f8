/*
 * Runs the match server. One asio thread accepts TLS connections, and each connection moves
 * through stages that bound which message kinds it may send: handshake, greeted with a random
 * challenge, logged in by a signature over that challenge, then seated in a match or watching one.
 * Commands from a seat go through the referee, are appended to the store, then relayed to the
 * other seat and the watchers; every player's game confirms each turn-end mark in order. All state
 * sits in one Server value that every handler reaches by reference. A 250 ms sweep closes idle or
 * refused links, sends heartbeats and ends matches past their deadline.
 */
#include "server/match_server.h"

#define ASIO_STANDALONE
#define ASIO_NO_DEPRECATED
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <sodium.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "platform/catalog.h"
#include "rules/state_hash.h"
#include "server/match_store.h"
#include "server/rating.h"
#include "server/server_certificate.h"
#include "session/identity.h"
#include "session/net_gate.h"
#include "session/net_message.h"
#include "session/referee.h"
#include "session/replay_recorder.h"
#include "session/server_protocol.h"

namespace {

using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Elapsed seconds on the monotonic clock; every timeout, pace refill and minute window is measured
// with it.
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Wall-clock milliseconds since the Unix epoch: deadlines are computed, stored and compared in
// this unit.
int64_t unixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What each stage of a connection may send.
constexpr uint32_t kGreetedKinds = netKinds({NetKind::Login, NetKind::Heartbeat, NetKind::Bye});
// Login is accepted only while greeted; once logged in, a connection may open, join, watch or ask,
// but not log in again.
constexpr uint32_t kLoggedInKinds =
    netKinds({NetKind::Open, NetKind::Join, NetKind::Watch, NetKind::Ask, NetKind::Heartbeat, NetKind::Bye});
constexpr uint32_t kPlayingKinds = netKinds({NetKind::Command, NetKind::TurnHash, NetKind::Heartbeat, NetKind::Bye});
// A seated player sends commands and turn-end marks; a watcher can only keep the link alive or
// leave.
constexpr uint32_t kWatchingKinds = netKinds({NetKind::Heartbeat, NetKind::Bye});

// Handshake lasts until TLS completes; takeMessages accepts no kind in it.
enum class Stage { Handshake, Greeted, LoggedIn, Playing, Watching };

struct LiveMatch;

// One client link, held through shared_ptr by server.connections and by every pending asio handler
// that captured it, so it outlives closeConnection until those handlers have run.
struct Connection {
    Connection(tcp::socket socket, asio::ssl::context& tls) : stream(std::move(socket), tls) {}
    asio::ssl::stream<tcp::socket> stream;
    std::string address;
    Stage stage = Stage::Handshake;
    // Hex text of 32 random bytes drawn in greet; the login signature must cover it together with
    // the name.
    std::string challenge;
    StoredPlayer player;
    // Bytes read but not yet taken as whole messages; a partial frame stays here until more
    // arrives.
    std::string inbox;
    // New frames gather in outgoing while sending holds the one batch asio is writing; writing
    // keeps a second write from starting on the same stream.
    std::string outgoing;
    std::string sending;
    bool writing = false;
    bool reading = false;
    bool closed = false;
    // Set by refuse: send queues nothing more, no read is started, and the link closes once its
    // queue is written or a second after refusal.
    bool closeWhenSent = false;
    std::array<char, 4096> chunk{};
    // Start of the link, moved to the moment of refusal by refuse so the sweep's one-second grace
    // counts from then.
    Clock::time_point opened = Clock::now();
    Clock::time_point lastHeard = Clock::now();
    Clock::time_point lastSent = Clock::now();
    // Token bucket for message pace, refilled in withinPace from the time elapsed since tokensAt.
    double tokens = 0;
    Clock::time_point tokensAt = Clock::now();
    std::string matchCode;  // the match played or watched
    int side = -1;          // the seat played; -1 watching
    size_t marksTaken = 0;  // of the match's marks, those this player's game has confirmed
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A match held in memory: the store's row, the referee's position, and the connections on it.
struct LiveMatch {
    StoredMatch row;
    RefereedMatch referee;
    // Every replay item played so far, commands and turn-end marks in order; its size is passed to
    // the store as the point where new lines are appended.
    std::vector<ReplayItem> items;
    // The turn-end hashes alone, in order; each player's game confirms them one by one through
    // marksTaken.
    std::vector<uint64_t> marks;
    // Connection on each side, empty while that player is away; a match with no seat and no
    // watcher is dropped by the sweep.
    std::array<ConnectionPtr, 2> seats;
    std::vector<ConnectionPtr> watchers;
};

// Per-address fixed window: the counts restart once 60 seconds have passed since start.
struct MinuteCount {
    Clock::time_point start = Clock::now();
    int logins = 0;
    int opens = 0;
};

// Everything the handlers share; it lives on runMatchServer's stack for the whole run.
struct Server {
    Server(const ServerOptions& o, const UnitTypeTable& u, const TerrainTable& t)
        : options(o), limits(o.limits), unitTypes(u), terrainTypes(t), tables(tablesHash(u, t)) {}
    const ServerOptions& options;
    const ServerLimits& limits;
    const UnitTypeTable& unitTypes;
    const TerrainTable& terrainTypes;
    const uint64_t tables;
    // Concurrency hint 1: handlers run only on the thread that calls run.
    asio::io_context io{1};
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    asio::steady_timer sweep{io};
    asio::signal_set signals{io, SIGINT, SIGTERM};
    std::unique_ptr<MatchStore> store;
    std::unordered_set<ConnectionPtr> connections;
    // Open connections per address; an entry is removed when its count falls to zero.
    std::unordered_map<std::string, size_t> perAddress;
    // Matches in memory, keyed by join code; a LiveMatch pointer stays valid until its entry is
    // erased.
    std::unordered_map<std::string, std::unique_ptr<LiveMatch>> matches;
    std::unordered_map<std::string, MinuteCount> minutes;
    // Counts wrong join codes per address on the gateNow clock and blocks an address for a while
    // after too many.
    NetGate gate;
    Clock::time_point started = Clock::now();
    // Default-constructed, so the first sweep already checks deadlines.
    Clock::time_point lastDeadlineCheck;
    bool stopping = false;
};

void say(const std::string& line) {
    std::fprintf(stderr, "vortmark-server: %s\n", line.c_str());
    std::fflush(stderr);
}

// Seconds since the server started, the clock the gate is fed with.
double gateNow(const Server& server) { return secondsSince(server.started); }

void closeConnection(Server& server, const ConnectionPtr& c);
void startRead(Server& server, const ConnectionPtr& c);

// Writes the queued bytes as one batch; the completion handler starts the next batch, so writes on
// the stream never overlap.
void startWrite(Server& server, const ConnectionPtr& c) {
    if (c->writing || c->closed) return;
    // Nothing left to write: a refused link is closed here, once its last words are out.
    if (c->outgoing.empty()) {
        if (c->closeWhenSent) closeConnection(server, c);
        return;
    }
    c->writing = true;
    // The queue becomes the batch in flight and starts empty again for frames sent meanwhile.
    c->sending.swap(c->outgoing);
    c->outgoing.clear();
    // The handler's copy of c keeps the connection alive until the write ends; async_write
    // finishes the whole buffer or reports an error.
    asio::async_write(c->stream, asio::buffer(c->sending), [&server, c](const asio::error_code& ec, size_t) {
        c->writing = false;
        c->sending.clear();
        if (ec) {
            closeConnection(server, c);
            return;
        }
        startWrite(server, c);
    });
}

// A null, closed or refused connection is ignored, so callers may send to empty seats without
// checking.
void send(Server& server, const ConnectionPtr& c, NetKind kind, const std::string& body) {
    if (!c || c->closed || c->closeWhenSent) return;
    // A reader that takes nothing while its queue fills is let go rather than held in memory.
    if (c->outgoing.size() + c->sending.size() + body.size() > server.limits.outgoingMost) {
        say("dropped " + c->address + ": it does not read what is sent");
        closeConnection(server, c);
        return;
    }
    c->outgoing += frameMessage(kind, body);
    // The sweep sends a heartbeat only when nothing has been sent for heartbeatSeconds.
    c->lastSent = Clock::now();
    startWrite(server, c);
}

// Told why, then closed once the words are out (the sweep closes it after a second regardless).
void refuse(Server& server, const ConnectionPtr& c, const std::string& reason) {
    say("refused " + c->address + (c->player.name.empty() ? "" : " (" + c->player.name + ")") + ": " + reason);
    // Sent before closeWhenSent is set, since send drops anything once that flag is up.
    send(server, c, NetKind::Refused, reason);
    c->closeWhenSent = true;
    c->opened = Clock::now();
    // If the refusal could not be queued, the queue is empty and startWrite closes the link at
    // once.
    startWrite(server, c);
}

// Looks only in memory; loadMatch also reads the store.
LiveMatch* liveMatch(Server& server, const std::string& code) {
    const auto found = server.matches.find(code);
    return found == server.matches.end() ? nullptr : found->second.get();
}

// Runs once per connection: later calls return at the closed flag.
void closeConnection(Server& server, const ConnectionPtr& c) {
    if (c->closed) return;
    c->closed = true;
    asio::error_code ignored;
    // Errors are ignored; reads and writes still pending end with an error, and their handlers
    // find the connection closed.
    c->stream.lowest_layer().shutdown(tcp::socket::shutdown_both, ignored);
    c->stream.lowest_layer().close(ignored);
    // Only the seat and watcher entries are cleared; the match stays in memory until the sweep.
    if (LiveMatch* m = c->matchCode.empty() ? nullptr : liveMatch(server, c->matchCode)) {
        // The match itself stays until the sweep: a caller may be going through its seats.
        for (ConnectionPtr& seat : m->seats)
            if (seat == c) seat.reset();
        std::erase(m->watchers, c);
    }
    auto count = server.perAddress.find(c->address);
    // Decrements the address's count, erasing it at zero so the map holds only addresses with open
    // links.
    if (count != server.perAddress.end() && --count->second == 0) server.perAddress.erase(count);
    // Drops the server's reference; handlers that captured c may still hold it.
    server.connections.erase(c);
}

MinuteCount& minuteOf(Server& server, const std::string& address) {
    MinuteCount& m = server.minutes[address];
    // Resets the window when it is a minute old: logins at 0 s and 59 s fall in one window, one at
    // 61 s starts a new one.
    if (secondsSince(m.start) >= 60) m = MinuteCount{};
    return m;
}

std::string recordOf(const LiveMatch& m) { return refereeRecord(m.referee, m.items); }

// Zero means no deadline (a live match). Otherwise days times daySeconds ahead: with days 3 and
// daySeconds 86400, now plus 259,200,000 ms.
int64_t deadlineAfterTurn(const Server& server, const LiveMatch& m) {
    if (m.row.days == 0) return 0;
    return unixMilliseconds() + static_cast<int64_t>(m.row.days * server.limits.daySeconds * 1000);
}

// The match as the store keeps it, run through the rules again: its record must replay exactly.
LiveMatch* loadMatch(Server& server, const std::string& code, std::string& error) {
    // Already in memory: nothing is read again.
    if (LiveMatch* m = liveMatch(server, code)) return m;
    auto m = std::make_unique<LiveMatch>();
    // No such match in the store: nullptr with error left empty, which matchForCode treats as a
    // wrong code.
    if (!server.store->matchByCode(code, m->row)) return nullptr;
    if (!refereeStart(m->row.header, server.unitTypes, server.terrainTypes, m->referee, error)) return nullptr;
    for (int side = 0; side < 2; ++side) {
        StoredPlayer p;
        // Seat id 0, or a player the store no longer finds, leaves that seat without a name in the
        // referee.
        if (m->row.seats[static_cast<size_t>(side)] != 0 && server.store->playerById(m->row.seats[static_cast<size_t>(side)], p))
            refereeSeat(m->referee, side, ReplaySeat{m->row.seatTypes[static_cast<size_t>(side)], p.name});
    }
    std::vector<std::string> lines;
    if (!server.store->matchLines(m->row.id, lines)) {
        error = "the store cannot read the match";
        return nullptr;
    }
    // Every stored command is played through the referee again; a line that does not read or is
    // refused makes the whole match unloadable.
    for (const std::string& line : lines) {
        ReplayItem item;
        if (!parseItemLine(line, item)) {
            error = "a stored line does not read: " + line;
            return nullptr;
        }
        // When the command that ended a turn was replayed, the referee already appended that
        // turn's mark, so the stored mark must equal the last item and is then skipped.
        if (item.isHash) {
            if (m->marks.empty() || m->items.empty() || !m->items.back().isHash || m->items.back().hash != item.hash) {
                error = "a stored mark differs from the position";
                return nullptr;
            }
            continue;
        }
        const std::string refusal =
            refereeCommand(m->referee, item.side, item, server.unitTypes, server.terrainTypes, m->items);
        if (!refusal.empty()) {
            error = "a stored command is refused: " + refusal;
            return nullptr;
        }
        // A trailing hash item means the command just replayed ended a turn; its hash becomes the
        // next mark.
        if (m->items.back().isHash) m->marks.push_back(m->items.back().hash);
    }
    // The match enters the map only after a full replay; on failure nothing is kept, so the next
    // attempt reads the store afresh.
    LiveMatch* placed = m.get();
    server.matches[code] = std::move(m);
    return placed;
}

// Sends the whole record as it stands; a record over kNetRecordMost refuses the link instead.
void sendWelcome(Server& server, const ConnectionPtr& c, const LiveMatch& m) {
    const std::string text = recordOf(m);
    if (text.size() > kNetRecordMost) {
        refuse(server, c, tr("対戦の記録が長すぎて送れません"));
        return;
    }
    // The welcome carries every mark again, so the game confirms them from the first one.
    c->marksTaken = 0;
    send(server, c, NetKind::Welcome, text);
}

void finishMatch(Server& server, LiveMatch& m, int winner, OverWhy why) {
    std::vector<RatingChange> changes;
    StoredPlayer a, b;
    // Ratings change only in a rated match between two different players the store still has;
    // otherwise the end is stored with no change.
    if (m.row.rated && m.row.seats[0] != m.row.seats[1] && server.store->playerById(m.row.seats[0], a) &&
        server.store->playerById(m.row.seats[1], b)) {
        // The winner scores 1 and the loser 0: with winner 1, side 0 gets 0 and side 1 gets 1, and
        // each player's game count rises by one.
        const double scoreA = winner == 0 ? 1 : 0;
        changes.push_back({a.id, ratingAfter(a.rating, b.rating, scoreA, a.games), a.games + 1});
        changes.push_back({b.id, ratingAfter(b.rating, a.rating, 1 - scoreA, b.games), b.games + 1});
    }
    const std::string whyWord = why == OverWhy::Time ? "time" : "rules";
    // A store failure is only logged; the match is still marked over in memory and both players
    // are told.
    if (!server.store->endMatch(m.row.id, winner, whyWord, changes))
        say("the store could not keep the end of " + m.row.code + ": " + server.store->lastError());
    m.row.state = StoredState::Over;
    m.row.winner = winner;
    m.row.why = whyWord;
    m.row.deadline = 0;
    say("match " + m.row.code + " ended: side " + std::to_string(winner) + " (" +
        m.referee.header.seats[static_cast<size_t>(winner)].name + ") won by " + whyWord);
    for (const ConnectionPtr& seat : m.seats) send(server, seat, NetKind::Over, overBody(winner, why));
    // Iterates a copy: a send that overflows closes the watcher, and closing erases it from
    // watchers.
    for (const ConnectionPtr& w : std::vector<ConnectionPtr>(m.watchers)) send(server, w, NetKind::Over, overBody(winner, why));
}

// Checks in order: well-formed, within the minute's login count (a failed login still counts),
// signed for this connection's challenge, and consistent with the names and keys already stored.
void takeLogin(Server& server, const ConnectionPtr& c, const std::string& body) {
    LoginWords login;
    if (!parseLogin(body, login)) return refuse(server, c, tr("通信が正しくありません"));
    MinuteCount& minute = minuteOf(server, c->address);
    if (++minute.logins > server.limits.loginsPerMinute)
        return refuse(server, c, tr("ログインが多すぎます。1分ほど待ってからもう一度試してください"));
    // The signature by the given key over this connection's challenge and the name ties the key to
    // this login.
    if (!signedBy(login.publicKey, loginText(c->challenge, login.name), login.signature))
        return refuse(server, c, tr("署名が正しくありません"));
    StoredPlayer player;
    // A known name must come with its stored key; a new name with a key already registered is
    // refused; otherwise the player is added with kFirstRating and no games.
    if (server.store->playerByName(login.name, player)) {
        if (player.publicKey != login.publicKey)
            return refuse(server, c, trFormat("名前「%s」は別のプレイヤーが使っています", login.name.c_str()));
    } else if (server.store->playerByKey(login.publicKey, player)) {
        return refuse(server, c, trFormat("この鍵はすでに名前「%s」で登録されています", player.name.c_str()));
    } else {
        player = StoredPlayer{0, login.name, login.publicKey, kFirstRating, 0};
        if (!server.store->addPlayer(player)) return refuse(server, c, tr("サーバーが名前を登録できませんでした"));
        say("new player " + login.name + " from " + c->address);
    }
    c->player = player;
    c->stage = Stage::LoggedIn;
    say("login " + player.name + " from " + c->address);
    // Answers with the rating rounded and the game count: rating 1512.6 after 12 games gives "1513
    // 12".
    send(server, c, NetKind::LoggedIn,
         std::to_string(static_cast<int>(std::lround(player.rating))) + " " + std::to_string(player.games));
}

// Opens a match with the sender in seat 0 and waits for a second player; the match enters memory
// only once the store has its row.
void takeOpen(Server& server, const ConnectionPtr& c, const std::string& body) {
    MatchTerms terms;
    std::string header;
    if (!parseOpen(body, terms, header)) return refuse(server, c, tr("通信が正しくありません"));
    MinuteCount& minute = minuteOf(server, c->address);
    if (++minute.opens > server.limits.opensPerMinute)
        return refuse(server, c, tr("対戦を開くのが多すぎます。1分ほど待ってからもう一度試してください"));
    int waiting = 0;
    // Asks the store for at most waitingPerPlayer + 1 of the player's matches and counts the
    // waiting ones among them.
    for (const StoredMatch& mine : server.store->matchesOf(c->player.id, server.limits.waitingPerPlayer + 1))
        if (mine.state == StoredState::Waiting) ++waiting;
    if (waiting >= server.limits.waitingPerPlayer)
        return refuse(server, c, tr("相手を待っている対戦が多すぎます"));
    auto m = std::make_unique<LiveMatch>();
    std::string error;
    // The referee's error text on the header is sent back as the refusal.
    if (!refereeStart(header, server.unitTypes, server.terrainTypes, m->referee, error)) return refuse(server, c, error);
    refereeSeat(m->referee, 0, ReplaySeat{terms.playerType, c->player.name});
    // Seat 1 is a nameless human until someone joins.
    refereeSeat(m->referee, 1, ReplaySeat{Human, ""});
    StoredMatch& row = m->row;
    row.listed = terms.listed;
    row.rated = terms.rated;
    row.days = terms.days;
    row.header = replayHeader(m->referee.header);
    // Seat id 0 stands for a seat nobody has taken.
    row.seats = {c->player.id, 0};
    row.seatTypes = {terms.playerType, 0};
    row.state = StoredState::Waiting;
    // Opening time is stored in seconds, unlike deadlines in milliseconds.
    row.opened = unixMilliseconds() / 1000;
    StoredMatch existing;
    // Up to 8 drawn codes are tried until one is free; a code the player chose is tried once and
    // refused if taken. If all 8 draws collide, the open fails.
    for (int attempt = 0; attempt < 8 && row.code.empty(); ++attempt) {
        const std::string code = terms.code.empty() ? drawJoinCode() : terms.code;
        if (!server.store->matchByCode(code, existing)) row.code = code;
        else if (!terms.code.empty()) return refuse(server, c, tr("その参加コードはもう使われています"));
    }
    if (row.code.empty() || !server.store->addMatch(row)) return refuse(server, c, tr("サーバーが対戦を開けませんでした"));
    // The opener is seated and playing at once; its commands are refused until the match leaves
    // Waiting.
    m->seats[0] = c;
    c->stage = Stage::Playing;
    c->matchCode = row.code;
    c->side = 0;
    say("match " + row.code + " opened by " + c->player.name + " on " + m->referee.header.mapName + " (" +
        (row.listed ? "public" : "private") + ", " + (row.days ? std::to_string(row.days) + " days" : "live") + ", " +
        (row.rated ? "rated" : "unrated") + ")");
    send(server, c, NetKind::Opened, row.code);
    server.matches[row.code] = std::move(m);
}

// A code that names no match costs its address as a wrong join code does on the direct link.
LiveMatch* matchForCode(Server& server, const ConnectionPtr& c, const std::string& code) {
    // While the address is blocked, it is told the wait in whole seconds rounded up: 2.3 seconds
    // left gives 3.
    const double wait = blockedFor(server.gate, c->address, gateNow(server));
    if (wait > 0) {
        refuse(server, c,
               trFormat("参加コードの誤りが続きました。%d秒待ってからもう一度参加してください", static_cast<int>(std::ceil(wait))));
        return nullptr;
    }
    std::string error;
    LiveMatch* m = loadMatch(server, code, error);
    if (!m) {
        // A non-empty error means the match exists but does not replay; this does not count
        // against the address.
        if (!error.empty()) {
            say("match " + code + " cannot be played on: " + error);
            refuse(server, c, tr("サーバーの対戦の記録が読めません"));
            return nullptr;
        }
        countWrongCode(server.gate, c->address, gateNow(server));
        refuse(server, c, tr("参加コードが違います"));
    }
    return m;
}

// Either takes seat 1 of a waiting match or puts the player back into a seat already theirs.
void takeJoin(Server& server, const ConnectionPtr& c, const std::string& body) {
    JoinWords join;
    if (!parseJoin(body, join)) return refuse(server, c, tr("通信が正しくありません"));
    LiveMatch* m = matchForCode(server, c, join.code);
    if (!m) return;
    int side = -1;
    // A player already seated in this match comes back into the seat that holds their id.
    for (int s = 0; s < 2; ++s)
        if (m->row.seats[static_cast<size_t>(s)] == c->player.id) side = s;
    const bool taking = side < 0;
    if (taking) {
        // A player not yet in the match can only take seat 1, and only while the match is waiting.
        if (m->row.state != StoredState::Waiting) return refuse(server, c, tr("この対戦にはもう二人がそろっています"));
        side = 1;
        // The first turn's clock starts when the second player sits.
        const int64_t deadline = m->row.days ? deadlineAfterTurn(server, *m) : 0;
        // The store is changed first; memory follows only when it succeeded.
        if (!server.store->seatPlayer(m->row.id, side, c->player.id, join.playerType, deadline))
            return refuse(server, c, tr("サーバーが対戦を始められませんでした"));
        m->row.seats[1] = c->player.id;
        m->row.seatTypes[1] = join.playerType;
        m->row.state = StoredState::Playing;
        m->row.deadline = deadline;
        refereeSeat(m->referee, 1, ReplaySeat{join.playerType, c->player.name});
    }
    // The same player on a second connection takes the seat over: the first was left behind.
    ConnectionPtr& seat = m->seats[static_cast<size_t>(side)];
    // Closing the old connection also clears this seat, since closeConnection resets any seat
    // holding it.
    if (seat && seat != c) {
        ConnectionPtr old = seat;
        seat.reset();
        closeConnection(server, old);
    }
    m = liveMatch(server, join.code);
    if (!m) return;
    m->seats[static_cast<size_t>(side)] = c;
    c->stage = Stage::Playing;
    c->matchCode = m->row.code;
    c->side = side;
    // Once the match begins, both seats and every watcher receive the whole record.
    if (taking) {
        say("match " + m->row.code + " begun: " + m->referee.header.seats[0].name + " against " + c->player.name);
        for (const ConnectionPtr& s : m->seats)
            if (s) sendWelcome(server, s, *m);
        for (const ConnectionPtr& w : std::vector<ConnectionPtr>(m->watchers)) sendWelcome(server, w, *m);
    } else {
        say(c->player.name + " is back in match " + m->row.code);
        // Returning to a match still waiting sends no record; a finished one also gets its result,
        // the stored word "time" mapping back to a loss on time.
        if (m->row.state != StoredState::Waiting) sendWelcome(server, c, *m);
        if (m->row.state == StoredState::Over) send(server, c, NetKind::Over, overBody(m->row.winner, m->row.why == "time" ? OverWhy::Time : OverWhy::Rules));
    }
}

// Any logged-in connection that names a match's code watches it, whatever its state; it gets the
// whole record at once.
void takeWatch(Server& server, const ConnectionPtr& c, const std::string& body) {
    std::string code;
    if (!parseCodeBody(body, code)) return refuse(server, c, tr("通信が正しくありません"));
    LiveMatch* m = matchForCode(server, c, code);
    if (!m) return;
    m->watchers.push_back(c);
    c->stage = Stage::Watching;
    c->matchCode = code;
    say(c->player.name + " watches match " + code);
    sendWelcome(server, c, *m);
    if (m->row.state == StoredState::Over)
        send(server, c, NetKind::Over, overBody(m->row.winner, m->row.why == "time" ? OverWhy::Time : OverWhy::Rules));
}

// Answers one of four questions with tab-separated lines; any other body refuses the link.
void takeAsk(Server& server, const ConnectionPtr& c, const std::string& body) {
    std::string answer;
    // Id 0 or an unknown id gives an empty player, so an empty seat shows no name.
    auto name = [&](int64_t id) {
        StoredPlayer p;
        return id != 0 && server.store->playerById(id, p) ? p : StoredPlayer{};
    };
    if (body == "list") {
        // Up to 50 waiting public matches: code, map, opener, rounded rating, days or "live",
        // rated or not.
        for (const StoredMatch& m : server.store->listedWaiting(50)) {
            Replay header;
            std::string ignored;
            parseReplayHeader(m.header, header, ignored);
            const StoredPlayer opener = name(m.seats[0]);
            answer += m.code + "\t" + header.mapName + "\t" + opener.name + "\t" +
                      std::to_string(std::lround(opener.rating)) + "\t" +
                      (m.days ? std::to_string(m.days) : std::string("live")) + "\t" + (m.rated ? "rated" : "unrated") + "\n";
        }
    } else if (body == "ladder") {
        int rank = 0;
        for (const StoredPlayer& p : server.store->ladder(100))
            answer += std::to_string(++rank) + "\t" + p.name + "\t" + std::to_string(std::lround(p.rating)) + "\t" +
                      std::to_string(p.games) + "\n";
    } else if (body == "mine") {
        const int64_t now = unixMilliseconds();
        for (const StoredMatch& m : server.store->matchesOf(c->player.id, 50)) {
            // The player's side is 0 when seat 0 is theirs and 1 otherwise.
            const int mySide = m.seats[0] == c->player.id ? 0 : 1;
            const StoredPlayer other = name(m.seats[static_cast<size_t>(1 - mySide)]);
            const char* state = m.state == StoredState::Waiting ? "waiting" : m.state == StoredState::Playing ? "playing" : "over";
            answer += m.code + "\t" + (other.name.empty() ? "-" : other.name) + "\t" + state + "\t" +
                      std::to_string(mySide) + "\t" + std::to_string(m.day) + "\t" + std::to_string(m.sideToMove) +
                      "\t" + std::to_string(m.deadline ? std::max<int64_t>(0, m.deadline - now) / 1000 : -1) + "\t" +
                      std::to_string(m.winner) + "\t" + std::to_string(m.days) + "\n";
        }
    } else if (body.rfind("player ", 0) == 0 && validPlayerName(body.substr(7))) {
        StoredPlayer p;
        if (server.store->playerByName(body.substr(7), p))
            answer = std::to_string(std::lround(p.rating)) + " " + std::to_string(p.games) + "\n";
    } else {
        return refuse(server, c, tr("通信が正しくありません"));
    }
    // An answer too long for one Answer message is sent empty rather than cut.
    if (answer.size() > netMessageLimit(static_cast<uint8_t>(NetKind::Answer))) answer.resize(0);
    send(server, c, NetKind::Answer, answer);
}

// Referees a command, appends what it produced to the store, updates memory, relays it, and ends
// the match when the referee names a winner.
void takeCommand(Server& server, const ConnectionPtr& c, const std::string& body) {
    ReplayItem item;
    if (!parseCommandBody(body, item)) return refuse(server, c, tr("不正な操作を受け取りました"));
    LiveMatch* m = liveMatch(server, c->matchCode);
    if (!m) return refuse(server, c, tr("対戦が見つかりません"));
    // While waiting, the command gets a Refused message but the link stays open, unlike refuse.
    if (m->row.state == StoredState::Waiting) {
        send(server, c, NetKind::Refused, tr("相手がまだ来ていません"));
        return;
    }
    // Ended by the clock, the position is as the loser left it: nothing more is played on it.
    if (m->row.state == StoredState::Over) {
        send(server, c, NetKind::Refused, tr("対戦はもう終わっています"));
        return;
    }
    std::vector<ReplayItem> recorded;
    // recorded receives the items this command adds; a non-empty return is the refusal text.
    const std::string refusal =
        refereeCommand(m->referee, c->side, item, server.unitTypes, server.terrainTypes, recorded);
    if (!refusal.empty()) {
        say("refused a command of " + c->player.name + " in match " + m->row.code + ": " + refusal);
        send(server, c, NetKind::Refused, refusal);
        return;
    }
    // When the command ended the turn, its last recorded item is the turn's mark and the deadline
    // restarts; otherwise the current deadline stays.
    const bool turnEnded = recorded.back().isHash;
    const int64_t deadline = turnEnded ? deadlineAfterTurn(server, *m) : m->row.deadline;
    std::vector<std::string> lines;
    for (const ReplayItem& r : recorded) {
        std::string line = itemLine(r);
        // Drops the last character itemLine gives; the same text is stored and sent.
        line.pop_back();
        lines.push_back(line);
    }
    const MatchProgress progress{deadline, refereeDay(m->referee), refereeSideToMove(m->referee)};
    // Passes how many items the match already holds, the point the new lines follow, together with
    // the deadline, day and side to move after the command.
    if (!server.store->appendLines(m->row.id, static_cast<int>(m->items.size()), lines, progress)) {
        // The position moved on and the store did not: the match is read again from the store
        // when a player comes back, and nobody plays on from what it did not keep.
        say("the store could not keep a command of match " + m->row.code + ": " + server.store->lastError());
        const std::string code = m->row.code;
        // Copies the connections first: erasing the entry destroys the LiveMatch that m points to.
        std::array<ConnectionPtr, 2> seats = m->seats;
        std::vector<ConnectionPtr> watchers = m->watchers;
        server.matches.erase(code);
        for (const ConnectionPtr& s : seats)
            if (s) refuse(server, s, tr("サーバーが操作を記録できませんでした"));
        for (const ConnectionPtr& w : watchers) refuse(server, w, tr("サーバーが操作を記録できませんでした"));
        return;
    }
    // Memory follows the store only after the store kept the lines.
    m->row.deadline = deadline;
    m->row.day = progress.day;
    m->row.sideToMove = progress.sideToMove;
    for (size_t i = 0; i < recorded.size(); ++i) {
        const ReplayItem& r = recorded[i];
        m->items.push_back(r);
        if (r.isHash) m->marks.push_back(r.hash);
        const NetKind kind = r.isHash ? NetKind::TurnHash : NetKind::Command;
        // The sender already has its own command and gets only marks; the other seat gets every
        // item, and watchers too.
        for (int s = 0; s < 2; ++s)
            if (r.isHash || s != c->side) send(server, m->seats[static_cast<size_t>(s)], kind, lines[i]);
        for (const ConnectionPtr& w : std::vector<ConnectionPtr>(m->watchers)) send(server, w, kind, lines[i]);
    }
    // Ends the match once the referee has set a winner after this command.
    if (m->referee.winner >= 0) finishMatch(server, *m, m->referee.winner, OverWhy::Rules);
}

// Checks the game's next turn-end mark against the server's marks in order; a mark for a turn the
// server has not finished yet, or one that differs, refuses the link.
void takeMark(Server& server, const ConnectionPtr& c, const std::string& body) {
    ReplayItem item;
    LiveMatch* m = liveMatch(server, c->matchCode);
    if (!parseTurnHashBody(body, item) || !m) return refuse(server, c, tr("不正な操作を受け取りました"));
    if (c->marksTaken >= m->marks.size()) return refuse(server, c, tr("まだ終わっていないターンの局面が届きました"));
    if (m->marks[c->marksTaken] != item.hash)
        return refuse(server, c,
                      trFormat("%d日目 side %d のターンの終わりの局面がサーバーと違います", item.day, item.side));
    ++c->marksTaken;
}

// A connection may send this many messages at once (a player coming back confirms every turn's
// mark of the match in one go)...
double mostTokens(const Server& server) { return std::max(4 * server.limits.messagesPerSecond, 400.0); }

// ...and spends one a message; they come back at the limit's pace.
bool withinPace(Server& server, const ConnectionPtr& c) {
    // Refills by elapsed time at the limit's rate, capped at the burst: 0.5 tokens plus 0.1 s at
    // 20 per second gives 2.5, and one message leaves 1.5.
    const double most = mostTokens(server);
    c->tokens = std::min(most, c->tokens + secondsSince(c->tokensAt) * server.limits.messagesPerSecond);
    c->tokensAt = Clock::now();
    if (c->tokens < 1) return false;
    c->tokens -= 1;
    return true;
}

// Takes every whole message in the inbox; the accepted kinds are read again each round, because a
// login, open, join or watch changes the stage for the next frame.
void takeMessages(Server& server, const ConnectionPtr& c) {
    while (!c->closed && !c->closeWhenSent) {
        const uint32_t accepted = c->stage == Stage::Greeted    ? kGreetedKinds
                                  : c->stage == Stage::LoggedIn ? kLoggedInKinds
                                  : c->stage == Stage::Playing  ? kPlayingKinds
                                  : c->stage == Stage::Watching ? kWatchingKinds
                                                                : 0;
        NetMessage m;
        std::string why;
        const NetTake take = takeMessage(c->inbox, m, why, accepted);
        // A partial frame waits in the inbox for more bytes.
        if (take == NetTake::Incomplete) return;
        if (take == NetTake::Refused) return refuse(server, c, why);
        // Pace is counted per whole message, after it has been read.
        if (!withinPace(server, c)) return refuse(server, c, tr("通信が多すぎます"));
        switch (m.kind) {
            case NetKind::Heartbeat: break;
            case NetKind::Bye: closeConnection(server, c); return;
            case NetKind::Login: takeLogin(server, c, m.body); break;
            case NetKind::Open: takeOpen(server, c, m.body); break;
            case NetKind::Join: takeJoin(server, c, m.body); break;
            case NetKind::Watch: takeWatch(server, c, m.body); break;
            case NetKind::Ask: takeAsk(server, c, m.body); break;
            case NetKind::Command: takeCommand(server, c, m.body); break;
            case NetKind::TurnHash: takeMark(server, c, m.body); break;
            default: return refuse(server, c, tr("通信が正しくありません"));
        }
    }
}

// At most one read runs at a time; no read is started once the link is closed or refused.
void startRead(Server& server, const ConnectionPtr& c) {
    if (c->reading || c->closed || c->closeWhenSent) return;
    c->reading = true;
    c->stream.async_read_some(asio::buffer(c->chunk), [&server, c](const asio::error_code& ec, size_t n) {
        c->reading = false;
        if (c->closed) return;
        if (ec) {
            closeConnection(server, c);
            return;
        }
        // Any bytes, even a partial frame, count as hearing from the link for the silence timeout.
        c->inbox.append(c->chunk.data(), n);
        c->lastHeard = Clock::now();
        takeMessages(server, c);
        // Reads again after handling; takeMessages may have refused or closed the link, in which
        // case startRead returns.
        startRead(server, c);
    });
}

// Draws a fresh challenge, fills the token bucket, and sends the protocol, the rule tables' hash
// and the challenge before reading.
void greet(Server& server, const ConnectionPtr& c) {
    unsigned char challenge[32];
    randombytes_buf(challenge, sizeof challenge);
    c->challenge = hexText(challenge, sizeof challenge);
    c->stage = Stage::Greeted;
    c->tokens = mostTokens(server);
    c->tokensAt = Clock::now();
    send(server, c, NetKind::ServerHello, serverHelloBody(ServerHello{kServerProtocol, server.tables, c->challenge}));
    startRead(server, c);
}

// Accepts one connection and arms the next accept, whichever way this one ends.
void startAccept(Server& server) {
    server.acceptor.async_accept([&server](const asio::error_code& ec, tcp::socket socket) {
        if (server.stopping) return;
        if (ec) {
            // Out of descriptors: the connection waits in the system's queue; try again shortly.
            auto retry = std::make_shared<asio::steady_timer>(server.io, std::chrono::milliseconds(100));
            // The retry timer is captured by its own handler, which keeps it alive until it fires.
            retry->async_wait([&server, retry](const asio::error_code&) { startAccept(server); });
            return;
        }
        asio::error_code ignored;
        const auto at = socket.remote_endpoint(ignored);
        // Links whose address cannot be read all count under "?".
        const std::string address = ignored ? std::string("?") : at.address().to_string();
        // Both limits are checked before anything is kept; the zero count that operator[] inserts
        // for a new address is erased on refusal.
        if (server.connections.size() >= server.limits.connectionsMost ||
            server.perAddress[address] >= server.limits.connectionsPerAddress) {
            if (server.perAddress[address] == 0) server.perAddress.erase(address);
            say("refused " + address + ": too many connections");
            socket.close(ignored);
            startAccept(server);
            return;
        }
        // Disables Nagle's delay so short messages leave at once.
        socket.set_option(tcp::no_delay(true), ignored);
        auto c = std::make_shared<Connection>(std::move(socket), server.tls);
        c->address = address;
        ++server.perAddress[address];
        server.connections.insert(c);
        say("connect " + address);
        // The link stays in Handshake until TLS completes; the sweep closes it if that takes
        // longer than handshakeSeconds.
        c->stream.async_handshake(asio::ssl::stream_base::server, [&server, c](const asio::error_code& failed) {
            if (c->closed) return;
            if (failed) {
                closeConnection(server, c);
                return;
            }
            greet(server, c);
        });
        // Accepting continues while this link's handshake runs.
        startAccept(server);
    });
}

// Ends up to 100 matches past their deadline per check; the side to move when time ran out loses.
void timeOutMatches(Server& server) {
    for (const StoredMatch& due : server.store->pastDeadline(unixMilliseconds(), 100)) {
        std::string error;
        LiveMatch* m = loadMatch(server, due.code, error);
        if (!m) {
            say("match " + due.code + " cannot be timed out: " + error);
            // A match that does not replay is ended in the store with winner -1 and the word
            // "broken".
            server.store->endMatch(due.id, -1, "broken", {});
            continue;
        }
        const int late = refereeSideToMove(m->referee);
        finishMatch(server, *m, 1 - late, OverWhy::Time);
    }
}

// Closes connections past their time, greets the quiet ones, times out matches, and lets go of
// matches no connection is on any more (the store has them whole).
void sweep(Server& server) {
    // Collects first and closes afterwards, because closeConnection erases from
    // server.connections.
    std::vector<ConnectionPtr> closing;
    for (const ConnectionPtr& c : server.connections) {
        const bool greeting = c->stage == Stage::Handshake || c->stage == Stage::Greeted;
        // Checks in order: refused links after one second, unfinished greetings after
        // handshakeSeconds, any link after silentSeconds; otherwise a heartbeat when nothing was
        // sent lately.
        if (c->closeWhenSent && secondsSince(c->opened) > 1) closing.push_back(c);
        else if (greeting && secondsSince(c->opened) > server.limits.handshakeSeconds) closing.push_back(c);
        else if (secondsSince(c->lastHeard) > server.limits.silentSeconds) closing.push_back(c);
        else if (c->stage != Stage::Handshake && secondsSince(c->lastSent) >= server.limits.heartbeatSeconds)
            send(server, c, NetKind::Heartbeat, "");
    }
    for (const ConnectionPtr& c : closing) {
        if (!c->closeWhenSent) say("closed " + c->address + ": silent too long");
        closeConnection(server, c);
    }
    // The sweep runs every 250 ms, but deadlines are checked at most every half second.
    if (secondsSince(server.lastDeadlineCheck) >= 0.5) {
        server.lastDeadlineCheck = Clock::now();
        timeOutMatches(server);
    }
    // A match nobody plays or watches is dropped from memory; loadMatch rebuilds it from the store
    // when needed.
    for (auto it = server.matches.begin(); it != server.matches.end();) {
        const LiveMatch& m = *it->second;
        it = !m.seats[0] && !m.seats[1] && m.watchers.empty() ? server.matches.erase(it) : std::next(it);
    }
    // Minute windows older than 60 seconds are dropped, as minuteOf would reset them anyway.
    for (auto it = server.minutes.begin(); it != server.minutes.end();)
        it = secondsSince(it->second.start) >= 60 ? server.minutes.erase(it) : std::next(it);
}

void startSweep(Server& server) {
    // Re-armed after each run, so sweeps are 250 ms apart plus the time each takes.
    server.sweep.expires_after(std::chrono::milliseconds(250));
    server.sweep.async_wait([&server](const asio::error_code& ec) {
        if (ec || server.stopping) return;
        sweep(server);
        startSweep(server);
    });
}

}  // namespace

// Returns 2 when setup fails, with error set, and 0 once a signal has stopped the server.
int runMatchServer(const ServerOptions& options, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                   std::string& error) {
    if (sodium_init() < 0) {
        error = "libsodium cannot start";
        return 2;
    }
    std::error_code made;
    // A failure here is not reported itself; the certificate or store step that follows fails
    // instead.
    std::filesystem::create_directories(options.dataFolder, made);
    Server server(options, unitTypes, terrainTypes);
    std::string keyPath, certificatePath;
    // Key and certificate files in the data folder; their paths come back for the TLS setup.
    if (!ensureServerCertificate(options.dataFolder, keyPath, certificatePath, error)) return 2;
    server.store = openSqliteStore((std::filesystem::path(options.dataFolder) / "vortmark.sqlite").string(), error);
    if (!server.store) return 2;
    try {
        // Accepts TLS 1.2 or later: SSLv2, SSLv3, TLS 1.0 and TLS 1.1 are switched off.
        server.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                               asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                               asio::ssl::context::no_tlsv1_1);
        // An idle connection keeps no TLS buffers: most of a server's connections wait most of the time.
        SSL_CTX_set_mode(server.tls.native_handle(), SSL_MODE_RELEASE_BUFFERS);
        server.tls.use_certificate_chain_file(certificatePath);
        server.tls.use_private_key_file(keyPath, asio::ssl::context::pem);
        // A bad address text or a port in use throws, and the catch turns it into the error.
        const tcp::endpoint at(asio::ip::make_address(options.address), static_cast<unsigned short>(options.port));
        server.acceptor.open(at.protocol());
        server.acceptor.set_option(tcp::acceptor::reuse_address(true));
        server.acceptor.bind(at);
        server.acceptor.listen(asio::socket_base::max_listen_connections);
    } catch (const std::exception& e) {
        error = "cannot listen on " + options.address + ":" + std::to_string(options.port) + ": " + e.what();
        return 2;
    }
    say("listening on port " + std::to_string(server.acceptor.local_endpoint().port()) + " (" + options.address +
        "), data in " + options.dataFolder);
    // On SIGINT or SIGTERM: stop accepting, stop the sweep, close every link, then stop the io
    // loop.
    server.signals.async_wait([&server](const asio::error_code& ec, int signal) {
        if (ec) return;
        say(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        server.stopping = true;
        asio::error_code ignored;
        server.acceptor.close(ignored);
        server.sweep.cancel();
        // Closes a copy of the set, since closeConnection erases from it.
        std::vector<ConnectionPtr> all(server.connections.begin(), server.connections.end());
        for (const ConnectionPtr& c : all) closeConnection(server, c);
        // run returns; handlers still pending are not run.
        server.io.stop();
    });
    startAccept(server);
    startSweep(server);
    server.io.run();
    // Matches go before connections, and the store is closed last.
    server.matches.clear();
    server.connections.clear();
    server.store.reset();
    say("stopped");
    return 0;
}
