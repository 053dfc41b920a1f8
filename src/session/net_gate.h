// Who may knock at a host's door: the host keeps few strangers waiting at once and makes each wrong
// join code from an address cost that address longer and longer, so the code cannot be guessed and
// a crowd of silent connections cannot take the host down. Pure bookkeeping over a clock in
// seconds; the link closes the connections it turns away.
#pragma once

#include <string>
#include <vector>

// Connections that have not yet said who they are, in all and from one address: more are closed
// as they come.
constexpr size_t kNetPendingMost = 4;
constexpr size_t kNetPendingPerAddress = 2;
// A wrong code blocks its address for kNetPenaltyFirstSeconds, twice as long after each further
// one up to kNetPenaltyMostSeconds; an address quiet for kNetPenaltyForgetSeconds starts afresh.
// The right joiner at an address an attack came from is heard again at most kNetPenaltyMostSeconds
// after the attack stops.
constexpr double kNetPenaltyFirstSeconds = 0.5;
constexpr double kNetPenaltyMostSeconds = 30;
constexpr double kNetPenaltyForgetSeconds = 60;
// The addresses remembered at once; beyond, those whose block ended longest ago make room.
constexpr size_t kNetGateAddressesMost = 256;

struct NetGate {
    struct Address {
        std::string address;
        int failures = 0;
        double lastFailure = 0;
        double blockedUntil = 0;
    };
    std::vector<Address> addresses;
};

enum class NetAdmission { Admit, Blocked, TooManyWaiting, TooManyFromAddress };

// Whether a new connection from address may wait for its hello beside the pending ones (their
// addresses).
NetAdmission admitConnection(const NetGate& gate, const std::vector<std::string>& pending, const std::string& address,
                             double now);
// Seconds until address is heard again; 0 when it is now.
double blockedFor(const NetGate& gate, const std::string& address, double now);
// A wrong code came from address.
void countWrongCode(NetGate& gate, const std::string& address, double now);
