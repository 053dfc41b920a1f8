// A map file: the bytes are read with the shipped tables as the map selection reads a map; a
// refused map must say why (vortmark-check prints it), and a small map that loads is played by
// the computer against the strong computer.
#include <memory>

#include "data/map_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchPath("map.vmk");
    fuzz::writeFile(path, data, size);
    MapFault fault;
    const Grid grid = parseMapFile(path, fuzz::shippedTerrainTypes(), fault);
    if (grid.empty()) {
        if (fault.problem.empty()) fuzz::fail("a map was refused without a reason");
        return 0;
    }
    auto game = std::make_unique<Game>();
    fuzz::beginMatch(*game, fuzz::shippedUnitTypes(), fuzz::shippedTerrainTypes());
    buildMapFromGrid(game->terrainTypes, grid, game->map);
    game->players[1].type = StrongComputer;
    if (mapWidth(game->map) * mapHeight(game->map) <= fuzz::kLargestPlayedMap) fuzz::playRounds(*game, 2);
    fuzz::forgetMessages();
    return 0;
}
