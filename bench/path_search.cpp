// Path search, literal reference against the game's version, on generated 32 x 32 and
// 128 x 128 maps: a route from one corner to the other, and a target no route reaches.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <string>

#include "rules/path_search.h"
#include "ai/random_world.h"
#include "ai/reference_path_search.h"
#include "ratio_report.h"

namespace {

// Costs 1 to 9 with some walls and units of both sides scattered; the moving unit (side 0) stands
// in the top left corner and the bottom right corner is free and passable.
RandomWorld benchWorld(int size) {
    RandomWorld w = makeSquareWorld(size, static_cast<unsigned>(size) * 7919u);
    // Row 0 of the table is made passable for every movement type and put under both corners.
    w.terrainTypes[0].moveCost = {1, 1, 1};
    w.map[0][0].terrain = 0;
    w.map[size - 1][size - 1].terrain = 0;
    for (auto& list : w.units)
        std::erase_if(list, [&](const Unit& u) {
            return (u.x == 0 && u.y == 0) || (u.x == size - 1 && u.y == size - 1);
        });
    w.units[0].push_back(Unit{0, 0, false, 0, 10, 99, 0, -1});
    return w;
}

// The same map with the far corner walled in by two enemy units.
RandomWorld enclosedWorld(int size) {
    RandomWorld w = benchWorld(size);
    w.units[1].push_back(Unit{size - 2, size - 1, false, 0, 10, 99, 0, -1});
    w.units[1].push_back(Unit{size - 1, size - 2, false, 0, 10, 99, 0, -1});
    return w;
}

template <typename Search>
void routeAcross(benchmark::State& state, const RandomWorld& w) {
    const int far = static_cast<int>(w.map.size()) - 1;
    Search search(0, 0, w.unitTypes, w.terrainTypes, w.map, w.units, 0, 0);
    size_t cells = 0;
    for (auto _ : state) {
        Route route = search.pathTo(-1, far, far);
        cells = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_cells"] = static_cast<double>(cells);
}

// The way the game searches: pathForSelectedUnit builds a new search object for every call, so
// this includes setting up the per-cell state.
void routeAcrossFresh(benchmark::State& state, const RandomWorld& w) {
    const int far = static_cast<int>(w.map.size()) - 1;
    Player player;
    player.selSide = 0;
    player.selIndex = static_cast<int>(w.units[0].size()) - 1;  // the unit in the top left corner
    size_t cells = 0;
    for (auto _ : state) {
        Route route = routeForUnit(w.units, player.selSide, player.selIndex, -1, far, far, w.map, w.unitTypes, w.terrainTypes);
        cells = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route_cells"] = static_cast<double>(cells);
}

void registerFor(int size) {
    static std::deque<RandomWorld> worlds;  // kept alive, in place, for the registered lambdas
    worlds.push_back(benchWorld(size));
    const RandomWorld& open = worlds.back();
    worlds.push_back(enclosedWorld(size));
    const RandomWorld& closedIn = worlds.back();
    const std::string n = std::to_string(size);
    auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark(("route_across/" + n + "/reference").c_str(),
                                 [&open](benchmark::State& s) { routeAcross<ReferencePathSearch>(s, open); })
        ->Unit(ms);
    benchmark::RegisterBenchmark(("route_across/" + n + "/fast").c_str(),
                                 [&open](benchmark::State& s) { routeAcross<PathSearch>(s, open); })
        ->Unit(ms);
    benchmark::RegisterBenchmark(("route_across_new_search_object/" + n).c_str(),
                                 [&open](benchmark::State& s) { routeAcrossFresh(s, open); })
        ->Unit(ms);
    benchmark::RegisterBenchmark(("unreachable/" + n + "/reference").c_str(),
                                 [&closedIn](benchmark::State& s) { routeAcross<ReferencePathSearch>(s, closedIn); })
        ->Unit(ms);
    benchmark::RegisterBenchmark(("unreachable/" + n + "/fast").c_str(),
                                 [&closedIn](benchmark::State& s) { routeAcross<PathSearch>(s, closedIn); })
        ->Unit(ms);
}

}  // namespace

int main(int argc, char** argv) {
    registerFor(32);
    registerFor(128);
    return runWithRatios(argc, argv);
}
