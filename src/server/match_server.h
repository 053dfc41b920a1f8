// The match server: players connect out to it over TLS, log in by signing its challenge, open,
// join and watch matches, and every command of every match is refereed here with a person's
// allowance before it goes anywhere. Matches, players and results live in the store (one
// transaction a command), so a server killed and started again goes on where it stood.
//
// One thread, one io_context: a connection costs its socket and buffers, a match in play its
// position and record, and nothing waits on anything.
#pragma once

#include <string>

#include "data/records.h"

struct ServerLimits {
    size_t connectionsMost = 25000;
    size_t connectionsPerAddress = 32;
    int loginsPerMinute = 30;       // from one address
    int opensPerMinute = 10;        // matches opened from one address
    int waitingPerPlayer = 10;      // matches a player opened that nobody joined yet
    double handshakeSeconds = 10;   // from connecting to logged in
    double silentSeconds = 30;      // a connection that says nothing this long is closed
    double heartbeatSeconds = 5;
    double messagesPerSecond = 200; // from one connection, in bursts of up to four seconds' worth
    size_t outgoingMost = 16u << 20;  // bytes waiting for a reader too slow to take them
    double daySeconds = 86400;      // a correspondence day (tests shorten it)
};

struct ServerOptions {
    std::string address = "0.0.0.0";
    int port = 47200;
    std::string dataFolder = "server";
    ServerLimits limits;
};

// Serves until SIGTERM or SIGINT. 0 after a clean stop; 2 with the reason when it cannot start.
int runMatchServer(const ServerOptions& options, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes,
                   std::string& error);
