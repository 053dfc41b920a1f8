// Play over the network: TCP connections polled from the frame loop so the frame timing stays as
// it is (nothing here ever waits; a host name is looked up in the background). Bytes only; what
// they mean, and who may stay connected, is the match's business.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct NetLinkState;
struct NetListenerState;

// A connection, being made or made. Copying shares it.
struct NetLink {
    std::shared_ptr<NetLinkState> state;
};

// A port taking connections.
struct NetListener {
    std::shared_ptr<NetListenerState> state;
};

enum class NetStatus { Connecting, Open, Closed };

// Listens on port of address ("127.0.0.1" for this machine alone, "0.0.0.0" for every network).
// port 0 takes a free one; netPort tells which. False with the reason when it cannot.
bool netListen(NetListener& listener, const std::string& address, int port, std::string& error);
int netPort(const NetListener& listener);
// A connection that came in since the last call, if any: true and link set. A connection the
// machine has no descriptor left for waits in the system's queue and is tried again on a later
// call; nothing fails for it.
bool netAccept(NetListener& listener, NetLink& link);
void netStopListening(NetListener& listener);

// Starts connecting to host:port. The name is looked up in the background while the link is
// Connecting; an unknown name closes it with the reason. False at once only for a port that
// cannot be one.
bool netConnect(NetLink& link, const std::string& host, int port, std::string& error);
// The same over TLS, for a match server: Open once the encrypted session is made. The server's
// certificate is not judged here; netPeerFingerprint tells which it was, for the caller to compare
// with the one it trusted before.
bool netConnectSecure(NetLink& link, const std::string& host, int port, std::string& error);
// The SHA-256 of the certificate a secure link's server showed, as 64 lower-case hex digits; ""
// before the link is open or on a plain one.
std::string netPeerFingerprint(const NetLink& link);
// Moves the connection on: finishes connecting, sends what waits, takes what came (appended to
// received, at most kNetReadPerPoll bytes a call, so a caller that checks its buffer after each
// call never holds much more than it allows). The state it is in now; closed says why in error.
NetStatus netPoll(NetLink& link, std::string& received, std::string& error);
constexpr size_t kNetReadPerPoll = 32u << 10;
// Queues bytes to send; they go on the next polls.
void netSend(NetLink& link, const std::string& bytes);
// Bytes queued and not yet sent.
size_t netPending(const NetLink& link);
// The other end's address as text ("127.0.0.1"); "" before the connection is made.
std::string netPeerAddress(const NetLink& link);
void netClose(NetLink& link);
// This machine's addresses on its networks, IPv4 first, loopback and link-local ones left out: what
// a host tells a joiner to connect to.
std::vector<std::string> netLocalAddresses();
