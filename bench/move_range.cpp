// Movement range, literal recursive reference against the game's version, with a large budget
// from the centre of generated 32 x 32 and 128 x 128 maps: random terrain (costs 1 to 9, some
// walls, units of both sides) and plain terrain (every cell costs 1, the widest range there is).
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <string>

#include "ai/random_world.h"
#include "ai/reference_move_range.h"
#include "rules/move_range.h"
#include "ratio_report.h"

namespace {

RandomWorld benchWorld(int size, bool plain) {
    RandomWorld w = makeSquareWorld(size, static_cast<unsigned>(size) * 104729u);
    if (plain) {
        for (auto& t : w.terrainTypes) t.moveCost = {1, 1, 1};
        for (auto& list : w.units) list.clear();
    }
    return w;
}

int cellsReached(const MoveRange& range) {
    int reached = 0;
    for (int c : range.cost) reached += c < kImpassable ? 1 : 0;
    return reached;
}
int cellsReached(const ReferenceMoveRange& range) {
    int reached = 0;
    for (const auto& row : range.cost)
        for (int c : row) reached += c < kImpassable ? 1 : 0;
    return reached;
}

template <typename Range>
void largeBudget(benchmark::State& state, const RandomWorld& w) {
    const int centre = static_cast<int>(w.map.size()) / 2;
    for (auto _ : state) {
        Range range(0, 0, w.units, w.map, w.terrainTypes, 98, -1, centre, centre);
        benchmark::DoNotOptimize(&range);
    }
    state.counters["cells_reached"] =
        cellsReached(Range(0, 0, w.units, w.map, w.terrainTypes, 98, -1, centre, centre));
}

void registerFor(int size, bool plain) {
    static std::deque<RandomWorld> worlds;  // kept alive, in place, for the registered lambdas
    worlds.push_back(benchWorld(size, plain));
    const RandomWorld& w = worlds.back();
    const std::string name = std::string(plain ? "move_range_plain/" : "move_range_random/") + std::to_string(size);
    benchmark::RegisterBenchmark((name + "/reference").c_str(),
                                 [&w](benchmark::State& s) { largeBudget<ReferenceMoveRange>(s, w); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/fast").c_str(), [&w](benchmark::State& s) { largeBudget<MoveRange>(s, w); })
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (bool plain : {false, true}) {
        registerFor(32, plain);
        registerFor(128, plain);
    }
    return runWithRatios(argc, argv);
}
