// The host's door on a clock of our own: how many strangers wait at once, and how long an address
// that sent wrong codes is not heard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/net_gate.h"

namespace {

TEST(NetGate, FewStrangersWaitAtOnceAndFewerFromOneAddress) {
    NetGate gate;
    struct Case {
        std::vector<std::string> pending;
        const char* address;
        NetAdmission expected;
    };
    const Case cases[] = {
        {{}, "10.0.0.1", NetAdmission::Admit},
        {{"10.0.0.1"}, "10.0.0.1", NetAdmission::Admit},
        {{"10.0.0.1", "10.0.0.1"}, "10.0.0.1", NetAdmission::TooManyFromAddress},
        {{"10.0.0.1", "10.0.0.1"}, "10.0.0.2", NetAdmission::Admit},
        {{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}, "10.0.0.5", NetAdmission::TooManyWaiting},
    };
    for (const Case& c : cases) EXPECT_EQ(admitConnection(gate, c.pending, c.address, 0), c.expected) << c.pending.size();
}

TEST(NetGate, EachWrongCodeBlocksItsAddressTwiceAsLongUpToTheMostThenItIsForgotten) {
    NetGate gate;
    double now = 100;
    double expected = kNetPenaltyFirstSeconds;
    for (int failure = 1; failure <= 10; ++failure) {
        countWrongCode(gate, "10.0.0.1", now);
        EXPECT_DOUBLE_EQ(blockedFor(gate, "10.0.0.1", now), std::min(expected, kNetPenaltyMostSeconds)) << failure;
        EXPECT_EQ(admitConnection(gate, {}, "10.0.0.1", now), NetAdmission::Blocked);
        // Another address is not held up by it.
        EXPECT_EQ(admitConnection(gate, {}, "10.0.0.2", now), NetAdmission::Admit);
        // The attacker tries again the moment the block ends.
        now += blockedFor(gate, "10.0.0.1", now);
        EXPECT_EQ(admitConnection(gate, {}, "10.0.0.1", now), NetAdmission::Admit);
        expected *= 2;
    }
    // Even at the most, the right joiner at that address gets in within a minute of the last try.
    EXPECT_LE(kNetPenaltyMostSeconds, 60);
    // Quiet for long enough, the address starts again at the first wait.
    now += kNetPenaltyForgetSeconds + 1;
    countWrongCode(gate, "10.0.0.1", now);
    EXPECT_DOUBLE_EQ(blockedFor(gate, "10.0.0.1", now), kNetPenaltyFirstSeconds);
}

TEST(NetGate, ACrowdOfAddressesIsRememberedWithinItsBound) {
    NetGate gate;
    for (size_t i = 0; i < 3 * kNetGateAddressesMost; ++i) countWrongCode(gate, "addr" + std::to_string(i), 1.0 + i);
    EXPECT_LE(gate.addresses.size(), kNetGateAddressesMost);
    // The newest are the ones kept: the last address is still blocked.
    EXPECT_GT(blockedFor(gate, "addr" + std::to_string(3 * kNetGateAddressesMost - 1), 3.0 * kNetGateAddressesMost), 0);
}

}  // namespace
