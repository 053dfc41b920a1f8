// A whole match through the session alone, no screen and no scene loop: the shipped map played by
// the computers to the victory, ending in the state vortmark-sim recorded for it, with nothing
// drawn on the way (each frame says what it shows; only a screen draws it).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

#include "app/game_folder.h"
#include "config/key_bindings.h"
#include "data/map_file.h"
#include "data/match_setup.h"
#include "data/rule_tables.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "rules/state_hash.h"
#include "session/running_match.h"

namespace {

// The recorded line of a pairing on a map, as vortmark-sim prints it.
std::string recordedLine(const std::string& map, const std::string& players) {
    std::ifstream kept(std::string(VORTMARK_SOURCE_DIR) + "/tests/recorded/matches.txt");
    const std::string head = "{\"map\":\"" + map + "\",\"players\":[" + players + "]";
    std::string line;
    while (std::getline(kept, line))
        if (line.rfind(head, 0) == 0) return line;
    return "";
}

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(WholeMatch, TheComputersPlayTheOutpostThroughTheSessionToTheRecordedEnd) {
    const std::string line = recordedLine("02_outpost", "\"computer\",\"computer\"");
    ASSERT_FALSE(line.empty());
    GameFolderCopy folder;
    headless::use();
    headless::setDrawing(true);
    headless::setAutoAdvance(16);
    ASSERT_EQ(sys::init(), 0);
    auto match = std::make_unique<MatchSession>();
    ASSERT_EQ(loadTables(match->unitTypes, match->terrainTypes), 0);
    setDefaultBindings(match->inputs, match->bindings);
    newMatch(match->units, match->map, match->players, match->images, match->inputs);
    ASSERT_EQ(buildMap(match->terrainTypes, "02_outpost", match->map), 0);
    match->players[0].type = Computer;
    match->players[1].type = Computer;
    match->settings.computerPace = kPaceFast;

    int frames = 0;
    size_t battleFramesShown = 0;
    gfx::clear();
    while (match->players[static_cast<size_t>(match->currentSide)].mode != Victory && frames < 100000) {
        stepMatch(*match, MatchFrameView{}, sys::ticks());
        for (const ShownItem& item : match->show.items) battleFramesShown += std::holds_alternative<ShownBattle>(item);
        sys::pump();
        ++frames;
    }
    EXPECT_TRUE(headless::images().empty());
    EXPECT_TRUE(headless::texts().empty());
    EXPECT_GT(battleFramesShown, 0u);
    const int winner = match->currentSide;
    ASSERT_EQ(match->players[static_cast<size_t>(winner)].mode, Victory);
    const std::string end = "\"winner\":" + std::to_string(winner) + ",\"rounds\":" + std::to_string(match->tally.day);
    EXPECT_NE(line.find(end), std::string::npos) << line << "\n" << end;
    const std::string units = "\"units\":[" + std::to_string(match->units[0].size()) + "," +
                              std::to_string(match->units[1].size()) + "]";
    EXPECT_NE(line.find(units), std::string::npos) << line << "\n" << units;
    const std::string state = "\"state\":\"" + hex(matchHash(match->map, match->units, match->players, winner)) + "\"";
    EXPECT_NE(line.find(state), std::string::npos) << line << "\n" << state;
    match.reset();
    sys::end();
}

}  // namespace
