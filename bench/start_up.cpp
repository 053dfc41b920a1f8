// What reading the game folder whole costs at start-up, in the shipped game folder (make bench
// runs from game/): the kit's start, which reads and checks the font; every picture, read against
// its chunks and checksums, then decoded and cut; and the whole start-up of the game (tables,
// pictures, the check of the pictures shown later, bindings, settings), sound left out.
#include <benchmark/benchmark.h>

#include "app/scene_loop.h"
#include "data/images.h"
#include "data/rule_tables.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

void KitStartWithTheFontChecked(benchmark::State& state) {
    for (auto _ : state) {
        headless::use();
        if (sys::init() != 0) state.SkipWithError("the headless kit did not start");
        benchmark::DoNotOptimize(gfx::fontInUse());
        sys::end();
    }
}
BENCHMARK(KitStartWithTheFontChecked)->Unit(benchmark::kMillisecond);

void EveryPictureReadWhole(benchmark::State& state) {
    headless::use();
    if (sys::init() != 0) state.SkipWithError("the headless kit did not start");
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;
    if (loadTables(unitTypes, terrainTypes) != 0) state.SkipWithError("run from the game folder");
    for (auto _ : state) {
        TerrainTable terrain = terrainTypes;
        UnitTypeTable units = unitTypes;
        ImageBank bank;
        benchmark::DoNotOptimize(loadImages(terrain, units, bank));
        benchmark::DoNotOptimize(checkLaterPictures());
    }
    sys::end();
}
BENCHMARK(EveryPictureReadWhole)->Unit(benchmark::kMillisecond);

void WholeStartUp(benchmark::State& state) {
    for (auto _ : state) {
        headless::use();
        headless::setAudio(headless::Audio::Off);
        Game game;
        if (startUp(game) != 0) state.SkipWithError("run from the game folder");
        shutDown(game);
    }
}
BENCHMARK(WholeStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
