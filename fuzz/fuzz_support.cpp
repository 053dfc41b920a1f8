/*
 * Shared process-wide setup for the fuzz targets. A lazily built Scratch starts the headless kit
 * with drawing off and makes a private folder, preferring /dev/shm when it is a directory. At
 * process exit it deletes that folder and ends the kit. The shipped rule tables are read once,
 * after the kit is up. beginMatch and playRounds drive a match through the game's own frame loop,
 * and fail aborts the process.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/scene_loop.h"
#include "config/key_bindings.h"
#include "data/match_setup.h"
#include "data/rule_tables.h"
#include "match/turn_scratch.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// More frames than any turn can take: every unit walking across the largest played map and
// fighting a whole battle.
constexpr long kFramesPerTurn = 200000;

// Reached only through scratch(), so it is built on first use and destroyed at process exit.
struct Scratch {
    std::string folder;

    Scratch() {
        headless::use();
        headless::setDrawing(false);
        headless::setAutoAdvance(16);
        if (sys::init() != 0) fail("the headless kit did not start");
        const char* ram = "/dev/shm";
        std::error_code ec;
        // The error_code overloads return false instead of throwing, so any failure falls back to
        // the system temp folder.
        const fs::path base = fs::is_directory(ram, ec) ? fs::path(ram) : fs::temp_directory_path();
        std::string pattern = (base / "vortmark-fuzz-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX inside pattern's own buffer, so afterwards pattern names the
        // folder it created.
        if (mkdtemp(pattern.data()) == nullptr) fail("no folder of our own in " + base.string());
        folder = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        sys::end();
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

struct ShippedTables {
    UnitTypeTable unitTypes;
    TerrainTable terrainTypes;

    ShippedTables() {
        // This runs first so that the kit and the folder exist before readTables runs.
        scratch();
        std::vector<TableProblem> problems;
        if (readTables(VORTMARK_SOURCE_DIR "/game/gamedata", unitTypes, terrainTypes, problems) != TableStatus::Ok)
            fail("the shipped tables in " VORTMARK_SOURCE_DIR "/game/gamedata do not load");
    }
};

const ShippedTables& shipped() {
    static ShippedTables tables;
    return tables;
}

}  // namespace

std::string scratchPath(const std::string& name) { return scratch().folder + "/" + name; }

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fail("cannot write " + path);
    // With zero bytes the file is still created empty. A short write aborts.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) fail("cannot write " + path);
    std::fclose(file);
}

const UnitTypeTable& shippedUnitTypes() { return shipped().unitTypes; }
const TerrainTable& shippedTerrainTypes() { return shipped().terrainTypes; }

void beginMatch(Game& game, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes) {
    scratch();
    game.unitTypes = unitTypes;
    game.terrainTypes = terrainTypes;
    setDefaultBindings(game.inputs, game.bindings);
    newMatch(game.units, game.map, game.players, game.images, game.inputs);
}

void playRounds(Game& game, int rounds) {
    // A Computer side needs no input, so a match can play with nobody at the keys.
    for (Player& p : game.players)
        if (p.type == Human) p.type = Computer;
    game.scene = Scene::Match;
    int round = 1;
    long framesThisTurn = 0;
    while (round <= rounds) {
        const int side = game.currentSide;
        if (game.players[static_cast<size_t>(side)].mode == Victory) return;
        if (!runFrame(game) || game.scene != Scene::Match) return;
        // The side did not change this frame, so this turn goes on and its frame count grows.
        if (game.currentSide == side) {
            if (++framesThisTurn > kFramesPerTurn) fail("a computer turn did not end");
            continue;
        }
        framesThisTurn = 0;
        // A round ends when side 1 hands over. With rounds 2, the loop stops once side 1 has ended
        // its second turn, because round becomes 3.
        if (side == 1) ++round;
    }
}

void forgetMessages() { headless::clearMessages(); }

void fail(const std::string& why) {
    std::fprintf(stderr, "fuzz: %s\n", why.c_str());
    std::abort();
}

}  // namespace fuzz
