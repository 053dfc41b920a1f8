// Named saves: a name's own file and back, written whole, listed newest first with their map and
// day, loaded as the save is, never replaced without the player's yes, and left whole by a writer
// killed at any moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "config/kill_while_writing.h"
#include "config/save_file.h"
#include "config/save_slots.h"
#include "config/temp_folder.h"

namespace {

TEST(SaveSlots, EveryNameHasItsOwnFileAndIsReadBackFromIt) {
    struct Case {
        std::string name;
        std::string file;
    };
    const std::vector<Case> cases{
        {"day3", "day3.vmk"},
        {"a b", "a%20b.vmk"},
        {"../up", "%2E%2E%2Fup.vmk"},
        {"%41", "%2541.vmk"},
        {"赤", "%E8%B5%A4.vmk"},
        {"A", "A.vmk"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slotFileName(c.name), c.file);
        EXPECT_EQ(slotNameOf(c.file), c.name);
    }
    // Files that no name is written to are no slots: a temporary file, a lower-case escape, a torn one.
    for (const char* file : {"day3.vmk.tmp", "a%2fb.vmk", "a%2.vmk", "a b.vmk", ".vmk"}) EXPECT_EQ(slotNameOf(file), "") << file;
}

struct SmallMatch {
    GameMap map;
    UnitLists units;
    Players players;
    MatchTally tally;
    TerrainTable terrain = TerrainTable(2);
    UnitTypeTable unitTypes = UnitTypeTable(1);

    SmallMatch(int day, const std::string& mapName, int width, int height = 2) {
        unitTypes[0].maxHp = 10;
        unitTypes[0].maxFuel = 99;
        unitTypes[0].maxAmmo = 9;
        map.assign(static_cast<size_t>(height), {});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) map[static_cast<size_t>(y)].push_back(MapCell{x, y, 0, -1, -1});
        players[0].funds = 100 * day;
        units[0].push_back(Unit{1, 1, false, 0, 7, 50, 3, -1});
        tally.day = day;
        tally.mapName = mapName;
    }
    std::string text() const { return formatSaveFile(players, map, terrain, units, day() % 2, &tally); }
    int day() const { return tally.day; }
};

TEST(SaveSlots, AreWrittenListedNewestFirstAndLoadedAndNeverReplacedWithoutTheQuestion) {
    TempFolder folder;
    const std::string slots = folder.file("slots");
    const SmallMatch first(3, "01_valley", 5);
    const SmallMatch second(7, "02_outpost", 6);
    EXPECT_TRUE(listSlots(first.terrain, first.unitTypes, slots).empty());

    ASSERT_EQ(writeSlot("朝", first.text(), false, slots), SlotWrite::Written);
    // Modification times a few milliseconds apart tell which is newer.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(writeSlot("evening", second.text(), false, slots), SlotWrite::Written);

    std::vector<SlotEntry> listed = listSlots(first.terrain, first.unitTypes, slots);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "evening");
    EXPECT_EQ(listed[0].day, 7);
    EXPECT_EQ(listed[0].mapName, "02_outpost");
    EXPECT_EQ(listed[0].width, 6);
    EXPECT_EQ(listed[1].name, "朝");
    EXPECT_EQ(listed[1].day, 3);
    EXPECT_TRUE(listed[1].readable);

    // Loaded as the save is.
    Players players;
    GameMap map;
    UnitLists units;
    MatchTally tally;
    ASSERT_EQ(readSaveFile(players, map, first.terrain, units, first.unitTypes, tally, listed[1].path), 1);
    EXPECT_EQ(tally.day, 3);
    EXPECT_EQ(players[0].funds, 300);
    ASSERT_EQ(units[0].size(), 1u);
    EXPECT_EQ(units[0][0].hp, 7);

    // The same name again: refused untouched until the player agrees.
    EXPECT_EQ(writeSlot("朝", second.text(), false, slots), SlotWrite::Exists);
    EXPECT_EQ(readWholeFile(listed[1].path), first.text());
    EXPECT_EQ(writeSlot("朝", second.text(), true, slots), SlotWrite::Written);
    EXPECT_EQ(readWholeFile(listed[1].path), second.text());
    EXPECT_EQ(listSlots(first.terrain, first.unitTypes, slots).size(), 2u);

    // A damaged slot is listed, marked unreadable; an empty name is no slot.
    writeWholeFile(slots + "/broken.vmk", "1 2 x");
    listed = listSlots(first.terrain, first.unitTypes, slots);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "broken");
    EXPECT_FALSE(listed[0].readable);
    EXPECT_EQ(writeSlot("", first.text(), true, slots), SlotWrite::Failed);
}

TEST(SaveSlots, AKilledWriteLeavesTheOldSlotWhole) {
    TempFolder folder;
    const std::string slots = folder.file("slots");
    // Large enough that a write can be caught half-way.
    SmallMatch old(2, "old", 120, 120);
    SmallMatch next(9, "next", 100, 110);
    const std::string oldText = old.text();
    const std::string nextText = next.text();
    ASSERT_EQ(writeSlot("kept", oldText, false, slots), SlotWrite::Written);
    const std::string path = slots + "/" + slotFileName("kept");
    const auto writeNext = [&] { writeSlot("kept", nextText, true, slots); };
    const int caught = killWhileWriting(
        path, oldText, microsecondsOfOneWrite(writeNext), 21u,
        [&] {
            writeNext();
            writeSlot("kept", oldText, true, slots);
        },
        [&](const std::string& left) {
            ASSERT_TRUE(left == oldText || left == nextText) << "a slot of " << left.size() << " bytes";
            const std::vector<SlotEntry> listed = listSlots(old.terrain, old.unitTypes, slots);
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_TRUE(listed[0].readable);
            EXPECT_EQ(listed[0].day, left == oldText ? 2 : 9);
        });
    EXPECT_GT(caught, 0);
}

}  // namespace
