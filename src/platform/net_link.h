// Play over the network: one TCP connection a match, polled from the frame loop so the frame
// timing stays as it is (nothing here ever waits, but a host name's lookup). Bytes only; what
// they mean is the match's business.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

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
// A connection that came in since the last call, if any: true and link set.
bool netAccept(NetListener& listener, NetLink& link);
void netStopListening(NetListener& listener);

// Starts connecting to host:port; the name is looked up here (the one wait). False with the
// reason when the name is unknown.
bool netConnect(NetLink& link, const std::string& host, int port, std::string& error);
// Moves the connection on: finishes connecting, sends what waits, takes what came (appended to
// received). The state it is in now; closed says why in error.
NetStatus netPoll(NetLink& link, std::string& received, std::string& error);
// Queues bytes to send; they go on the next polls.
void netSend(NetLink& link, const std::string& bytes);
// Bytes queued and not yet sent.
size_t netPending(const NetLink& link);
void netClose(NetLink& link);
