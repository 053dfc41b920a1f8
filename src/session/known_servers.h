// The match servers this machine has met, each with the fingerprint of its certificate: a server
// is trusted on first use, and a later visit that shows another certificate is refused, as SSH
// refuses a changed host key (someone may stand between the player and the server).
#pragma once

#include <string>

// The list beside the saves (gamedata/known_servers.txt in the checkout).
std::string knownServersPath();

enum class ServerTrust {
    Known,    // the fingerprint remembered for this server
    New,      // never met: now remembered
    Changed,  // another fingerprint than the one remembered: do not go on
    Failed,   // the list could not be read or written (error says why)
};
// server: "host:port". A line "server fingerprint" a server.
ServerTrust trustServer(const std::string& listPath, const std::string& server, const std::string& fingerprint,
                        std::string& error);
