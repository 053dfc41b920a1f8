// A save killed at any moment leaves the complete previous save or the complete new one, never a
// mixture or a stump, and the next save goes through over whatever the killed one left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "config/atomic_file.h"
#include "config/save_file.h"
#include "config/temp_folder.h"
#include "platform/headless.h"
#include "platform/kit.h"

namespace {

// At least this many kills; more, up to the cap, until one has come while a save was being
// written (on a slow or busy machine most of a save can be the formatting, before any file).
constexpr int kTrials = 30;
constexpr int kMostTrials = 600;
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

    // How long one save takes on this disk, to spread the kills over the writing.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(writeSaveFile(next.players, next.map, terrain, next.units, 1, next.tally, path), 0);
    const long saveMicroseconds = std::max<long>(
        50, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 3);

    std::mt19937 random(14u);
    std::uniform_int_distribution<long> delay(0, 2 * saveMicroseconds);
    int killedWithATemporaryFile = 0;
    for (int trial = 0; trial < kMostTrials && (trial < kTrials || killedWithATemporaryFile == 0); ++trial) {
        SCOPED_TRACE(trial);
        writeWholeFile(path, oldText);
        // The writer says when it starts, so the delay counts from its first save and not from
        // the fork, which alone can outlast a save (a sanitized build copies a large address space).
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(started[0]);
            const char go = 1;
            if (write(started[1], &go, 1) != 1) _exit(1);
            // Saves over the old save, back and forth, until killed; bounded in case the test
            // that should kill it is gone.
            for (int i = 0; i < 1000; ++i) {
                writeSaveFile(next.players, next.map, terrain, next.units, 1, next.tally, path);
                writeSaveFile(old.players, old.map, terrain, old.units, 0, old.tally, path);
            }
            _exit(0);
        }
        close(started[1]);
        char go = 0;
        ASSERT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        usleep(static_cast<useconds_t>(delay(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";

        const std::string left = readWholeFile(path);
        ASSERT_TRUE(left == oldText || left == nextText) << "a save of " << left.size() << " bytes";
        if (std::filesystem::exists(temporaryPathFor(path))) ++killedWithATemporaryFile;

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
    }
    // Kills that came while a save was being written, or the trials proved nothing.
    EXPECT_GT(killedWithATemporaryFile, 0);

    // The next save goes through over what the last killed one left.
    ASSERT_EQ(writeSaveFile(next.players, next.map, terrain, next.units, 1, next.tally, path), 0);
    EXPECT_EQ(readWholeFile(path), nextText);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(path)));
    sys::end();
}

}  // namespace
