// The saved match: the bytes are the save file, read with the shipped tables into a match the
// title has just begun, as the load choice does, its later lines (day and tallies, names, income)
// included. What loads is written again and must read back as itself; a small match that loads
// is played on.
#include <memory>

#include "config/save_file.h"
#include "fuzz_support.h"
#include "platform/kit.h"

namespace {

std::unique_ptr<Game> freshMatch() {
    auto game = std::make_unique<Game>();
    fuzz::beginMatch(*game, fuzz::shippedUnitTypes(), fuzz::shippedTerrainTypes());
    return game;
}

int readInto(Game& game, const std::string& path) {
    return readSaveFile(game.players, game.map, game.terrainTypes, game.units, game.unitTypes, game.tally, path);
}

std::string textOf(const Game& game, int side) {
    return formatSaveFile(game.players, game.map, game.terrainTypes, game.units, side, &game.tally);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchPath("savedata.vmk");
    static const std::string againPath = fuzz::scratchPath("written_again.vmk");
    fuzz::writeFile(path, data, size);
    auto game = freshMatch();
    const int side = readInto(*game, path);
    if (side >= 0) {
        for (const Player& p : game->players)
            if (p.funds < 0 || p.funds > kMaxFunds) fuzz::fail("a save loaded funds beyond the limit");
        const MatchTally& tally = game->tally;
        if (tally.day < 1 || tally.bought[0] < 0 || tally.bought[1] < 0 || tally.lost[0] < 0 || tally.lost[1] < 0 ||
            tally.earned[0] < 0 || tally.earned[1] < 0)
            fuzz::fail("a save loaded a day before the first or a negative count");
        for (const Player& p : game->players)
            if (p.name.empty() || sys::cp932Length(p.name) > 32)
                fuzz::fail("a save loaded a name the entry could not make");
        const std::string text = textOf(*game, side);
        fuzz::writeFile(againPath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        auto again = freshMatch();
        if (readInto(*again, againPath) != side || textOf(*again, side) != text)
            fuzz::fail("a loaded save, written again, does not read back as itself");
        if (mapWidth(game->map) * mapHeight(game->map) <= fuzz::kLargestPlayedMap) {
            game->currentSide = side;
            fuzz::playRounds(*game, 2);
        }
    }
    fuzz::forgetMessages();
    return 0;
}
