// The saved match: the bytes are the save file, read with the shipped tables into a match the
// title has just begun, as the load choice does. A small match that loads is played on.
#include <memory>

#include "config/save_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchPath("savedata.vmk");
    fuzz::writeFile(path, data, size);
    auto game = std::make_unique<Game>();
    fuzz::beginMatch(*game, fuzz::shippedUnitTypes(), fuzz::shippedTerrainTypes());
    const int side = readSaveFile(game->players, game->map, game->terrainTypes, game->units, game->unitTypes, path);
    if (side >= 0) {
        for (const Player& p : game->players)
            if (p.funds < 0 || p.funds > kMaxFunds) fuzz::fail("a save loaded funds beyond the limit");
        if (mapWidth(game->map) * mapHeight(game->map) <= fuzz::kLargestPlayedMap) {
            game->currentSide = side;
            fuzz::playRounds(*game, 2);
        }
    }
    fuzz::forgetMessages();
    return 0;
}
