// A save killed at any moment leaves the complete previous save or the complete new one, never a
// mixture or a stump, and the next save goes through over whatever the killed one left behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/kill_while_writing.h"
#include "config/save_file.h"
#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

constexpr int kMapSide = 128;

// A large map, so that a save takes long enough to be caught half-way.
struct Match {
    GameMap map;
    UnitLists units;
    Players players;
    MatchTally tally;
};

Match largeMatch(const TerrainTable& terrain, int row, int funds) {
    Match m;
    m.map.assign(kMapSide, {});
    for (int y = 0; y < kMapSide; ++y) {
        for (int x = 0; x < kMapSide; ++x) {
            const int terrainRow = (x + y) % 2 == 0 ? row : 0;
            m.map[static_cast<size_t>(y)].push_back(
                MapCell{x, y, terrainRow, terrain[static_cast<size_t>(terrainRow)].durability, -1});
        }
    }
    m.players[0].funds = funds;
    m.players[1].funds = funds / 2;
    m.players[1].type = Computer;
    // The save's last line too, different in every number between the two matches.
    m.tally = MatchTally{.day = funds / 25, .bought = {funds / 100, funds / 50}, .lost = {funds / 200, funds / 125}};
    return m;
}

TEST(KilledSave, LeavesTheCompleteOldOrTheCompleteNewSave) {
    headless::use();
    ASSERT_EQ(sys::init(), 0);
    TempFolder folder;
    const std::string path = folder.file("savedata.vmk");
    TerrainTable terrain(3);
    terrain[1].durability = 20;
    terrain[2].durability = 35;
    UnitTypeTable unitTypes(1);
    const Match old = largeMatch(terrain, 1, 1000);
    const Match next = largeMatch(terrain, 2, 2000);
    const std::string oldText = formatSaveFile(old.players, old.map, terrain, old.units, 0, &old.tally);
    const std::string nextText = formatSaveFile(next.players, next.map, terrain, next.units, 1, &next.tally);
    ASSERT_NE(oldText.size(), nextText.size());

    const auto writeNext = [&] { writeSaveFile(next.players, next.map, terrain, next.units, 1, next.tally, path); };
    const long saveMicroseconds = microsecondsOfOneWrite(writeNext);
    ASSERT_EQ(readWholeFile(path), nextText);
    const int killedWithATemporaryFile = killWhileWriting(
        path, oldText, saveMicroseconds, 14u,
        [&] {
            writeNext();
            writeSaveFile(old.players, old.map, terrain, old.units, 0, old.tally, path);
        },
        [&](const std::string& left) {
            ASSERT_TRUE(left == oldText || left == nextText) << "a save of " << left.size() << " bytes";
            Players players;
            GameMap map;
            UnitLists units;
            MatchTally tally;
            ASSERT_EQ(readSaveFile(players, map, terrain, units, unitTypes, tally, path), left == oldText ? 0 : 1);
            ASSERT_TRUE(headless::messages().empty());
            const MatchTally& written = left == oldText ? old.tally : next.tally;
            EXPECT_EQ(tally.day, written.day);
            EXPECT_EQ(tally.bought, written.bought);
            EXPECT_EQ(tally.lost, written.lost);
        });
    // Kills that came while a save was being written, or the trials proved nothing.
    EXPECT_GT(killedWithATemporaryFile, 0);

    // The next save goes through over what the last killed one left.
    ASSERT_EQ(writeSaveFile(next.players, next.map, terrain, next.units, 1, next.tally, path), 0);
    EXPECT_EQ(readWholeFile(path), nextText);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
    sys::end();
}

}  // namespace
