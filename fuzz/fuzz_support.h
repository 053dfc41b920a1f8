// What the fuzz targets share. Each target turns the input bytes into the file one of the game's
// loaders reads, in a folder of its own, and hands it to that loader on the headless kit; what
// loads is then played on, so that a file that loads but breaks the rules is found too.
//
// A target is one file, <name>_target.cpp, defining LLVMFuzzerTestOneInput. `make fuzz` links
// it with libFuzzer; the normal build links it with replay_main.cpp, which runs it over the
// seed corpus and the saved reproducers (`make test`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game.h"

namespace fuzz {

// Starts the headless kit (once per process) and gives the path of name inside the target's own
// folder (on a RAM disk where there is one: the loaders rewrite damaged files, flushing them).
std::string scratchPath(const std::string& name);
void writeFile(const std::string& path, const uint8_t* data, size_t size);

// The shipped rule tables, read once.
const UnitTypeTable& shippedUnitTypes();
const TerrainTable& shippedTerrainTypes();

// A game with the given tables and default bindings, a new match begun: what the title leaves
// behind before a map is built or a save is read.
void beginMatch(Game& game, const UnitTypeTable& unitTypes, const TerrainTable& terrainTypes);

// The match in game played for rounds rounds through the game's own frame loop, or until a side
// wins; a human side is handed to the computer, a strong computer stays one. A turn that never
// ends aborts: that is a finding.
void playRounds(Game& game, int rounds);

// Matches larger than this are only loaded, not played: the fuzzer's time goes to many inputs.
constexpr int kLargestPlayedMap = 32 * 32;

// Forgets the message boxes the loaders showed, so a long run does not collect them.
void forgetMessages();

// A broken promise of the code under test: told on stderr, then the process aborts, which the
// fuzzer and the replay both report as a finding.
[[noreturn]] void fail(const std::string& why);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
