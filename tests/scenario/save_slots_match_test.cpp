// Named slots from a match: S saves into a new slot by its typed name, a slot is replaced only
// after a yes, a taken name is asked about, and the load screen lists the slots after the save
// and the autosave and loads the one chosen.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/save_file.h"
#include "config/save_slots.h"
#include "human_match_fixture.h"

namespace {

class SaveSlotsScenario : public HumanMatchScenario {
public:
    std::string slotText(const std::string& name) { return readWholeFile(slotFolder() + "/" + slotFileName(name)); }
    void bannerGone() {
        for (int i = 0; i < 600 && game.banner.showing; ++i) frame();
        ASSERT_FALSE(game.banner.showing);
    }
};

TEST_F(SaveSlotsScenario, SlotsAreSavedFromTheMatchReplacedOnlyAfterAYesAndLoaded) {
    startHumanMatch(1);
    bannerGone();
    game.players[0].funds = 4321;

    tap(kKeyS);
    ASSERT_EQ(game.scene, Scene::SaveSlot);
    headless::queueLineString(1, "first");
    tap(kKeyReturn);
    EXPECT_EQ(game.scene, Scene::Match);
    const std::string first = slotText("first");
    SavedMatch saved;
    ASSERT_TRUE(parseSaveText(first, game.terrainTypes, game.unitTypes, saved));
    EXPECT_EQ(saved.funds[0], 4321);
    EXPECT_FALSE(game.notices.list.empty());

    // Choosing the slot: no leaves it as it was, yes replaces it.
    game.players[0].funds = 1234;
    tap(kKeyS);
    tap(kKeyDown);
    EXPECT_EQ(game.slotSave.selected, 1);
    headless::queueMessageAnswer(sys::kIdNo);
    tap(kKeyReturn);
    EXPECT_EQ(game.scene, Scene::SaveSlot);
    EXPECT_EQ(slotText("first"), first);
    headless::queueMessageAnswer(sys::kIdYes);
    tap(kKeyReturn);
    EXPECT_EQ(game.scene, Scene::Match);
    ASSERT_TRUE(parseSaveText(slotText("first"), game.terrainTypes, game.unitTypes, saved));
    EXPECT_EQ(saved.funds[0], 1234);

    // A new slot under a name that is taken is asked about too.
    game.players[0].funds = 999;
    tap(kKeyS);
    headless::queueLineString(1, "first");
    headless::queueMessageAnswer(sys::kIdNo);
    tap(kKeyReturn);
    EXPECT_EQ(game.scene, Scene::SaveSlot);
    ASSERT_TRUE(parseSaveText(slotText("first"), game.terrainTypes, game.unitTypes, saved));
    EXPECT_EQ(saved.funds[0], 1234);
    // No name typed: the map and the day.
    headless::queueLineString(1, "");
    tap(kKeyReturn);
    EXPECT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(listSlots(game.terrainTypes, game.unitTypes).size(), 2u);
    EXPECT_FALSE(slotText(defaultSlotName(game)).empty());

    // Back on the title, the load screen: the save, the autosave, then the slots, newest first.
    idle(6);
    tap(kKeyEsc);
    headless::queueMessageAnswer(sys::kIdYes);
    chooseItem(ReturnToTitleItem);
    ASSERT_EQ(game.scene, Scene::Title);
    idle(2);
    tap(kKeyDown);  // セーブデータのロード
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::LoadSave);
    ASSERT_EQ(game.loadChoice.slots.size(), 4u);
    EXPECT_EQ(game.loadChoice.slots[0].label, "セーブデータ");
    EXPECT_EQ(game.loadChoice.slots[3].label, "first");
    while (game.loadChoice.selected != 3) tap(kKeyDown);
    tap(kKeyReturn);
    ASSERT_EQ(game.scene, Scene::Match);
    EXPECT_EQ(game.players[0].funds, 1234);
}

}  // namespace
