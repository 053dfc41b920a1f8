/*
 * Carries a connection to a match server through the secure connect, the certificate check, the
 * greeting and the login. It then goes on to what the player came for: the lobby, opening, joining
 * or watching a match. serverVisitStart connects, and serverVisitPoll is called again and again.
 * Each call moves a stage on, takes framed messages from the inbox and returns at each event the
 * caller must see. The visit's stage and asked queue are shared with serverVisitAsk and
 * serverVisitChoose, which act only in the Lobby stage.
 */
#include "session/server_visit.h"

#include "platform/catalog.h"
#include "rules/state_hash.h"
#include "session/known_servers.h"
#include "session/match_session.h"
#include "session/net_message.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kVisitKinds =
    netKinds({NetKind::ServerHello, NetKind::LoggedIn, NetKind::Opened, NetKind::Welcome, NetKind::Refused,
              NetKind::Heartbeat, NetKind::Over, NetKind::Answer});

ServerStep refused(ServerVisit& visit, NetMatch& net, std::string& error, const std::string& why, bool linkLost = false) {
    error = why;
    // saidNo tells a refusal, by the server or by a check here, apart from a lost or closed link.
    visit.saidNo = !linkLost;
    visit.stage = ServerVisit::Stage::Failed;
    netClose(net.link);
    net.connected = false;
    return ServerStep::Refused;
}

void send(NetMatch& net, ServerVisit& visit, NetKind kind, const std::string& body) {
    netSend(net.link, frameMessage(kind, body));
    // The time of the last send drives the heartbeat at the end of serverVisitPoll.
    visit.lastSent = Clock::now();
}

// What the player came for, asked once logged in.
void sendWant(NetMatch& net, ServerVisit& visit) {
    // A Lobby visit never gets here: serverVisitPoll stops at login for it and serverVisitChoose
    // refuses it, so the last branch serves Watch.
    if (visit.want == ServerVisit::Want::Open)
        send(net, visit, NetKind::Open, openBody(visit.terms, visit.openHeader));
    else if (visit.want == ServerVisit::Want::Join)
        send(net, visit, NetKind::Join, joinBody(JoinWords{visit.code, visit.playerType}));
    else
        send(net, visit, NetKind::Watch, visit.code);
    visit.stage = ServerVisit::Stage::Asking;
}

}  // namespace

ServerVisit visitAs(const ServerAccount& account, ServerVisit::Want want) {
    ServerVisit visit;
    visit.host = account.host;
    visit.port = account.port;
    visit.name = account.name;
    visit.identity = account.identity;
    visit.knownServersPath = account.knownServersPath;
    // Terms, code and player type keep their defaults; the caller fills them for an open, join or
    // watch.
    visit.want = want;
    return visit;
}

WatchStep serverWatchPoll(NetMatch& net, int& winner, OverWhy& why, std::string& error) {
    std::string fault;
    const NetStatus status = netPoll(net.link, net.inbox, fault);
    for (;;) {
        NetMessage m;
        const NetTake take = takeMessage(net.inbox, m, fault,
                                         netKinds({NetKind::Command, NetKind::TurnHash, NetKind::Heartbeat,
                                                   NetKind::Over, NetKind::Welcome, NetKind::Refused}));
        if (take == NetTake::Incomplete) break;
        if (take == NetTake::Refused) {
            error = fault;
            return WatchStep::Refused;
        }
        net.lastHeard = Clock::now();
        ReplayItem item;
        std::string reason;
        // Commands and turn hashes extend the watched record. A body that does not parse falls
        // through to the last branch and ends the watch.
        if (m.kind == NetKind::Command && parseCommandBody(m.body, item)) {
            net.record.items.push_back(item);
        } else if (m.kind == NetKind::TurnHash && parseTurnHashBody(m.body, item)) {
            net.record.items.push_back(item);
        } else if (m.kind == NetKind::Welcome) {
            // The match so far is read into the record and the call returns at once, leaving later
            // messages in the inbox for the next poll.
            if (!parseReplay(m.body, net.record, fault)) {
                error = tr("サーバーから届いた対戦が読めません");
                return WatchStep::Refused;
            }
            return WatchStep::Welcomed;
        } else if (m.kind == NetKind::Over && parseOver(m.body, winner, why)) {
            return WatchStep::Over;
        } else if (m.kind == NetKind::Refused) {
            error = parseRefusedBody(m.body, reason) ? reason : tr("サーバーに断られました");
            return WatchStep::Refused;
        } else if (m.kind != NetKind::Heartbeat) {
            error = tr("サーバーからの通信が正しくありません");
            return WatchStep::Refused;
        }
    }
    // The inbox was drained first, so messages that arrived before the link closed are still
    // taken.
    if (status == NetStatus::Closed) {
        error = fault.empty() ? tr("サーバーが接続を閉じました") : fault;
        return WatchStep::Gone;
    }
    if (std::chrono::duration<double>(Clock::now() - net.lastSent).count() >= net.heartbeatSeconds) {
        netSend(net.link, frameMessage(NetKind::Heartbeat, ""));
        net.lastSent = Clock::now();
    }
    return WatchStep::Going;
}

bool serverVisitAsk(NetMatch& net, ServerVisit& visit, const std::string& question) {
    // Questions go out only once logged in to the lobby. asked keeps their order so answers can be
    // matched to them.
    if (visit.stage != ServerVisit::Stage::Lobby) return false;
    send(net, visit, NetKind::Ask, question);
    visit.asked.push_back(question);
    return true;
}

bool serverVisitChoose(NetMatch& net, ServerVisit& visit, int localSide) {
    if (visit.stage != ServerVisit::Stage::Lobby || visit.want == ServerVisit::Want::Lobby) return false;
    net.localSide = localSide;
    // Side -1 means no seat, as when watching, and makes the remote side -1 too; side 0 makes it
    // 1.
    net.remoteSide = localSide < 0 ? -1 : 1 - localSide;
    net.order.remoteSide = net.remoteSide;
    net.code = visit.code;
    sendWant(net, visit);
    return true;
}

bool serverVisitStart(NetMatch& net, ServerVisit& visit, int localSide, std::string& error) {
    net.localSide = localSide;
    net.remoteSide = localSide < 0 ? -1 : 1 - localSide;
    net.order.remoteSide = net.remoteSide;
    net.order.viaServer = true;
    net.code = visit.code;
    // The stage is set before the connect is tried, so the first poll waits on the link and then
    // checks the certificate.
    visit.stage = ServerVisit::Stage::Connecting;
    if (!netConnectSecure(net.link, visit.host, visit.port, error)) return false;
    net.connected = true;
    // Every timer starts at the connection, so heartbeats and silence are counted from here.
    net.lostAt = net.lastHeard = net.lastSent = visit.lastSent = Clock::now();
    return true;
}

ServerStep serverVisitPoll(MatchSession& match, NetMatch& net, ServerVisit& visit, std::string& error) {
    std::string why;
    const NetStatus status = netPoll(net.link, net.inbox, why);
    if (visit.stage == ServerVisit::Stage::Connecting) {
        if (status == NetStatus::Closed) return refused(visit, net, error, why.empty() ? tr("サーバーに接続できません") : why, true);
        if (status == NetStatus::Connecting) return ServerStep::Waiting;
        const std::string server = visit.host + ":" + std::to_string(visit.port);
        std::string trust;
        // The server's certificate fingerprint is checked for host:port against the known servers
        // file. A new server is let through but marked newServer, and any other result refuses
        // with trust's text.
        switch (trustServer(visit.knownServersPath, server, netPeerFingerprint(net.link), trust)) {
            case ServerTrust::Known: break;
            case ServerTrust::New: visit.newServer = true; break;
            default: return refused(visit, net, error, trust);
        }
        // The stage moves on in this same poll, so a greeting already in the inbox is read below.
        visit.stage = ServerVisit::Stage::Greeting;
    }
    for (;;) {
        NetMessage m;
        const NetTake take = takeMessage(net.inbox, m, why, kVisitKinds);
        if (take == NetTake::Refused) return refused(visit, net, error, why);
        if (take == NetTake::Incomplete) break;
        net.lastHeard = Clock::now();
        std::string reason;
        switch (m.kind) {
            case NetKind::Heartbeat:
                continue;
            case NetKind::Refused:
                return refused(visit, net, error, parseRefusedBody(m.body, reason) ? reason : tr("サーバーに断られました"));
            case NetKind::ServerHello: {
                ServerHello hello;
                if (visit.stage != ServerVisit::Stage::Greeting || !parseServerHello(m.body, hello))
                    return refused(visit, net, error, tr("サーバーからの通信が正しくありません"));
                if (hello.protocol != kServerProtocol)
                    return refused(visit, net, error, trFormat("サーバーの版が違います（サーバー %d、このゲーム %d）",
                                                               hello.protocol, kServerProtocol));
                // The server's rule tables must hash the same as this game's unit and terrain
                // types.
                if (hello.tablesHash != tablesHash(match.unitTypes, match.terrainTypes))
                    return refused(visit, net, error, tr("ルール表がサーバーのものと違います"));
                // The signature covers loginText of the server's challenge and this name, made
                // with the visit's identity.
                const LoginWords login{visit.name, publicKeyText(visit.identity),
                                       signText(visit.identity, loginText(hello.challenge, visit.name))};
                send(net, visit, NetKind::Login, loginBody(login));
                visit.stage = ServerVisit::Stage::LoggingIn;
                break;
            }
            case NetKind::LoggedIn: {
                // Taken only in the LoggingIn stage, and the body must start with two integers:
                // rating and games.
                if (visit.stage != ServerVisit::Stage::LoggingIn ||
                    std::sscanf(m.body.c_str(), "%d %d", &visit.rating, &visit.games) != 2)
                    return refused(visit, net, error, tr("サーバーからの通信が正しくありません"));
                // A lobby visit stops here so the caller can ask its questions. Any other want is
                // sent at once.
                if (visit.want == ServerVisit::Want::Lobby) {
                    visit.stage = ServerVisit::Stage::Lobby;
                    return ServerStep::LoggedIn;
                }
                sendWant(net, visit);
                break;
            }
            case NetKind::Answer:
                // Answers come in the order of the questions; one nobody asked is not the server's.
                if (visit.asked.empty()) return refused(visit, net, error, tr("サーバーからの通信が正しくありません"));
                visit.question = visit.asked.front();
                visit.asked.pop_front();
                visit.answer = m.body;
                return ServerStep::Answered;
            case NetKind::Opened:
                // Comes only after the want was sent. The server's code replaces the visit's and
                // the net's, and the visit then waits for the match to begin.
                if (visit.stage != ServerVisit::Stage::Asking || !parseCodeBody(m.body, visit.code))
                    return refused(visit, net, error, tr("サーバーからの通信が正しくありません"));
                net.code = visit.code;
                visit.stage = ServerVisit::Stage::Waiting;
                return ServerStep::Opened;
            case NetKind::Welcome: {
                if (visit.stage != ServerVisit::Stage::Asking && visit.stage != ServerVisit::Stage::Waiting)
                    return refused(visit, net, error, tr("サーバーからの通信が正しくありません"));
                if (visit.want == ServerVisit::Want::Watch) {
                    if (!parseReplay(m.body, net.record, why))
                        return refused(visit, net, error, tr("サーバーから届いた対戦が読めません"));
                    // A watcher reads the match so far into net.record and takes no seat.
                    net.underway = true;
                    visit.stage = ServerVisit::Stage::Done;
                    return ServerStep::Joined;
                }
                // The seat's player type is set before netTakeWelcome reads the match. This needs
                // net.localSide to be a seat, as given to serverVisitStart or serverVisitChoose.
                match.players[static_cast<size_t>(net.localSide)].type = visit.playerType;
                if (netTakeWelcome(match, net, m.body, error) != NetJoin::Joined) return refused(visit, net, error, error);
                visit.stage = ServerVisit::Stage::Done;
                return ServerStep::Joined;
            }
            default:
                return refused(visit, net, error, tr("サーバーからの通信が正しくありません"));
        }
    }
    // A close seen in this poll is reported only after the messages that came before it.
    if (status == NetStatus::Closed) return refused(visit, net, error, why.empty() ? tr("サーバーが接続を閉じました") : why, true);
    // Waiting for an opponent can take long: the server hears from us meanwhile.
    if (std::chrono::duration<double>(Clock::now() - visit.lastSent).count() >= net.heartbeatSeconds)
        send(net, visit, NetKind::Heartbeat, "");
    return ServerStep::Waiting;
}
