/*
 * Builds the list of save files that can be loaded and runs the choice among them, one frame per
 * call. saveSlots stats and parses each file to make its line, always in the order save, autosave,
 * then the named slots. runLoadChoice builds that list only when its state is not yet prepared,
 * draws the visible window of rows and moves the selection by keys or mouse. It clears prepared
 * whenever it hands a choice on or goes back, so each visit reads the files again.
 */
#include "app/screens/load_choice.h"
#include "platform/catalog.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/screens/front_end.h"
#include "config/number_stream.h"
#include "config/pointer.h"
#include "config/save_file.h"
#include "config/save_slots.h"
#include "data/sounds.h"

namespace {

// Each choice takes two lines in 40 pixels, its label at rowY and its text 18 below: row 0 at y
// 60, row 8 at y 380.
int rowY(int row) { return 60 + 40 * row; }

// Milliseconds, so that a save written just after the autosave of the same second is the newer.
long long millisecondsWritten(const std::string& path) {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(path, ec);
    if (ec) return 0;
    const auto system = std::chrono::file_clock::to_sys(when);
    return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

// Three outcomes: missing or unopenable gives ありません, unparsable gives its time and 壊れています,
// otherwise its time, day and map size.
SaveSlot slotOf(const std::string& path, const std::string& label, const TerrainTable& terrainTypes,
                const UnitTypeTable& unitTypes) {
    SaveSlot slot{path, label, "", millisecondsWritten(path)};
    NumberStream stream;
    SavedMatch match;
    // written is forced to 0 when the file cannot be opened too, so the row is drawn grey and
    // refused on decide.
    if (slot.written == 0 || !openNumberStream(stream, path)) {
        slot.written = 0;
        slot.text = tr("ありません");
        return slot;
    }
    if (!parseSaveText(stream.text, terrainTypes, unitTypes, match)) {
        slot.text = localTimeText(slot.written) + tr("　壊れています");
        return slot;
    }
    // The map by its name where the save keeps it (saves of earlier versions do not).
    if (match.tally.mapName.empty())
        slot.text = localTimeText(slot.written) + trFormat("　%d日目　マップ %d×%d", match.tally.day, mapWidth(match.map),
                                                       mapHeight(match.map));
    else
        slot.text = localTimeText(slot.written) + trFormat("　%d日目　%s %d×%d", match.tally.day,
                                                       sys::clippedText(match.tally.mapName, 32).c_str(),
                                                       mapWidth(match.map), mapHeight(match.map));
    return slot;
}

}  // namespace

// Index 0 is always the save and index 1 the autosave; runLoadChoice depends on those two places
// to mark the newer and to choose the first selection.
std::vector<SaveSlot> saveSlots(const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes) {
    std::vector<SaveSlot> slots{slotOf(savePath(), tr("セーブデータ"), terrainTypes, unitTypes),
                                slotOf(autosavePath(), tr("自動セーブ"), terrainTypes, unitTypes)};
    for (const SlotEntry& named : listSlots(terrainTypes, unitTypes))
        slots.push_back(slotOf(named.path, sys::clippedText(named.name, 40), terrainTypes, unitTypes));
    return slots;
}

Scene runLoadChoice(LoadChoiceState& s, const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                    const BindingTable& bindings, std::string& chosen) {
    chosen.clear();
    if (!s.prepared) {
        s.slots = saveSlots(terrainTypes, unitTypes);
        // The newer of save and autosave is selected first; on a tie, including both missing at 0,
        // the save.
        s.selected = s.slots[1].written > s.slots[0].written ? 1 : 0;
        s.firstShown = 0;
        resetAnyDevice(s.input);
        s.prepared = true;
    }
    sampleAnyDevice(s.input);
    drawScreenBackdrop(s.backdrop);
    gfx::text(0, 0, tr("ロードするデータを選んでください"), white(), black());
    const int newer = s.slots[1].written > s.slots[0].written ? 1 : 0;
    const int count = static_cast<int>(s.slots.size());
    // With 12 slots and firstShown 3, 9 rows are drawn; with 2 slots, 2.
    const int shown = std::min(kLoadRows, count - s.firstShown);
    for (int row = 0; row < shown; ++row) {
        const int i = s.firstShown + row;
        const SaveSlot& slot = s.slots[static_cast<size_t>(i)];
        const bool there = slot.written != 0;
        const gfx::Color colour = there ? white() : gfx::color(128, 128, 128);
        // The named slots under a heading of their own, below the save and the autosave.
        if (i == 2) gfx::text(4, rowY(row) - 2, "―", gfx::color(200, 200, 200), black());
        {
            // The braces end the box's life before the second line is drawn, so it only spans the
            // label.
            const gfx::TextBox box(20, rowY(row), 300, rowY(row) + 16);
            gfx::text(20, rowY(row), slot.label + (there && i == newer ? tr("（新しい方）") : ""), colour, black());
        }
        gfx::text(36, rowY(row) + 18, slot.text, colour, black());
    }
    // Arrows tell that rows lie above or below the window.
    if (s.firstShown > 0) gfx::text(4, rowY(0), "▲", white(), black());
    if (s.firstShown + shown < count) gfx::text(4, rowY(kLoadRows - 1), "▼", white(), black());
    const int highlighted = s.selected - s.firstShown;
    drawHighlight(20, rowY(highlighted), 300, rowY(highlighted) + 16);
    gfx::text(0, 460, tr("↑↓: 選ぶ　決定: ロード　キャンセル: タイトルに戻る"), white(), black());

    Scene next = Scene::LoadSave;
    // Each choice is its two lines: moving onto them highlights it, a click loads it.
    const in::Mouse mouse = in::mouse();
    // pointAtMenu may move row to the row under the mouse, which is written back to the selection.
    int row = s.selected - s.firstShown;
    const MenuPointing pointing = pointAtMenu(mouse, {20, rowY(0), 620, 40, shown}, row);
    s.selected = s.firstShown + row;
    // Cancel is tested first, so a frame with both cancel and decide goes back to the title.
    if (anyPressed(s.input, bindings, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        s.prepared = false;
        next = Scene::Title;
    } else if (pointing.stepped) {
        playSound(Sound::MenuStep);
    } else if (anyPressed(s.input, bindings, Up) || anyPressed(s.input, bindings, Down)) {
        // Up adds count-1, one step back with wrap: with 5 slots, Up from 0 gives 4. The window
        // then follows: selected 10 with firstShown 0 makes firstShown 2.
        s.selected = (s.selected + (anyPressed(s.input, bindings, Up) ? count - 1 : 1)) % count;
        if (s.selected < s.firstShown) s.firstShown = s.selected;
        if (s.selected >= s.firstShown + kLoadRows) s.firstShown = s.selected - kLoadRows + 1;
        playSound(Sound::MenuStep);
    } else if (anyPressed(s.input, bindings, Decide) || pointing.decide) {
        // Only a missing file is refused; a broken one still has a time and is handed on.
        if (s.slots[static_cast<size_t>(s.selected)].written == 0) {
            playSound(Sound::Refused);
        } else {
            playSound(Sound::Decide);
            chosen = s.slots[static_cast<size_t>(s.selected)].path;
            s.prepared = false;
        }
    }
    // Every path through the frame reaches this call, so the device's frame always ends.
    endAnyDeviceFrame(s.input);
    return next;
}
