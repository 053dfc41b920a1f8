/*
 * Throttles connections by address. admitConnection checks, in order, whether the address is
 * blocked, whether the waiting list is full, and whether this address already has its share of the
 * waiting list. countWrongCode records a wrong code and sets a block that doubles with each
 * failure. The list of addresses is bounded by dropping the entry with the earliest blockedUntil.
 * All times are seconds on the caller's clock now.
 */
#include "session/net_gate.h"

#include <algorithm>
#include <cmath>

namespace {

const NetGate::Address* find(const NetGate& gate, const std::string& address) {
    for (const NetGate::Address& a : gate.addresses)
        if (a.address == address) return &a;
    return nullptr;
}

}  // namespace

double blockedFor(const NetGate& gate, const std::string& address, double now) {
    const NetGate::Address* a = find(gate, address);
    // Seconds left on the block; 0 for an address not in the list or whose block has passed.
    return a && a->blockedUntil > now ? a->blockedUntil - now : 0;
}

NetAdmission admitConnection(const NetGate& gate, const std::vector<std::string>& pending, const std::string& address,
                             double now) {
    // The block is checked first, so a blocked address is reported as blocked even when the
    // waiting list is also full.
    if (blockedFor(gate, address, now) > 0) return NetAdmission::Blocked;
    if (pending.size() >= kNetPendingMost) return NetAdmission::TooManyWaiting;
    if (static_cast<size_t>(std::count(pending.begin(), pending.end(), address)) >= kNetPendingPerAddress)
        return NetAdmission::TooManyFromAddress;
    return NetAdmission::Admit;
}

void countWrongCode(NetGate& gate, const std::string& address, double now) {
    auto it = std::find_if(gate.addresses.begin(), gate.addresses.end(),
                           [&](const NetGate::Address& a) { return a.address == address; });
    if (it == gate.addresses.end()) {
        // When full, the entry with the earliest blockedUntil is removed to make room.
        if (gate.addresses.size() >= kNetGateAddressesMost) {
            auto oldest = std::min_element(gate.addresses.begin(), gate.addresses.end(),
                                           [](const NetGate::Address& a, const NetGate::Address& b) {
                                               return a.blockedUntil < b.blockedUntil;
                                           });
            gate.addresses.erase(oldest);
        }
        gate.addresses.push_back(NetGate::Address{address});
        it = gate.addresses.end() - 1;
    }
    // A failure older than the forget window starts the count again from one.
    if (it->failures > 0 && now - it->lastFailure > kNetPenaltyForgetSeconds) it->failures = 0;
    ++it->failures;
    it->lastFailure = now;
    // wait = first × 2^(failures − 1), with the exponent capped at 30, then capped again at the
    // longest penalty. Example: the third failure waits four times the first penalty.
    const double wait = kNetPenaltyFirstSeconds * std::pow(2.0, std::min(it->failures - 1, 30));
    it->blockedUntil = now + std::min(wait, kNetPenaltyMostSeconds);
}
