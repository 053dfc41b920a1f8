// A command over the network on this machine's loopback: how long one takes from the frame that
// sends it to the frame on the other side that has it whole (both ends polled back to back, as
// two frame loops would), and what a turn of the strong computer costs in bytes on the link.
#include <benchmark/benchmark.h>

#include <string>

#include "session/net_message.h"
#include "platform/net_link.h"

namespace {

void CommandRoundTripOnTheLoopback(benchmark::State& state) {
    NetListener listener;
    NetLink host, joiner;
    std::string error, atHost, atJoiner;
    if (!netListen(listener, "127.0.0.1", 0, error) || !netConnect(joiner, "127.0.0.1", netPort(listener), error)) {
        state.SkipWithError("no loopback");
        return;
    }
    for (int i = 0; i < 100000 && !host.state; ++i) {
        netPoll(joiner, atJoiner, error);
        netAccept(listener, host);
    }
    const std::string command = frameMessage(NetKind::Command, "c 12 1 move 3 attack 9 6 4 9,5 9,4 8,4 7,4");
    for (auto _ : state) {
        // There and back: the joiner's command reaches the host, the host's answer the joiner.
        netSend(joiner, command);
        while (atHost.size() < command.size()) {
            netPoll(joiner, atJoiner, error);
            netPoll(host, atHost, error);
        }
        atHost.clear();
        netSend(host, command);
        while (atJoiner.size() < command.size()) {
            netPoll(host, atHost, error);
            netPoll(joiner, atJoiner, error);
        }
        atJoiner.clear();
    }
    state.counters["bytes_per_command"] = static_cast<double>(command.size());
}
BENCHMARK(CommandRoundTripOnTheLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
