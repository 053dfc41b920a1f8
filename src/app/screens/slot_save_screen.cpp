/*
 * Runs the slot-save scene over a still of the match. takeSlotSaveKey and slotSaveAllowed let the
 * frame loop decide when to open it, and runSlotSave is called once a frame. On its first frame
 * runSlotSave reads the slots; each frame it moves the selection, draws the panel and saves on
 * Decide. Selection 0 is the new-slot line and selection k is slots[k - 1], so the list has one
 * more row than there are slots. prepared is cleared whenever the scene returns to the match, so
 * the next opening reads the slots again and starts at the top.
 */
#include "app/screens/slot_save_screen.h"

#include <algorithm>
#include <ctime>

#include "app/game.h"
#include "app/scene_loop.h"
#include "app/screens/front_end.h"
#include "config/input.h"
#include "config/pointer.h"
#include "config/save_file.h"
#include "data/sounds.h"
#include "platform/catalog.h"
#include "session/running_match.h"

namespace {

constexpr int kPanelTop = 40;
constexpr int kRowPitch = 24;
// Top of a list row is the panel's top, plus 28 for the heading, plus one pitch per row; row 2 is
// at 40 + 28 + 48 = 116, and rowY(kSlotRows) is the line under the last row, where the help text
// goes.
int rowY(int row) { return kPanelTop + 28 + kRowPitch * row; }

// A row shows the slot's name and when it was written, then either its day and map or, for a slot
// that could not be read, only a broken mark; a map without a name is shown by its width and
// height.
std::string slotLine(const SlotEntry& slot) {
    std::string line = sys::clippedText(slot.name, 24) + "  " + localTimeText(slot.written);
    if (!slot.readable) return line + tr("　壊れています");
    const std::string map = slot.mapName.empty() ? trFormat("マップ %d×%d", slot.width, slot.height)
                                                 : sys::clippedText(slot.mapName, 20);
    return line + trFormat("　%d日目　%s", slot.day, map.c_str());
}

void drawSlots(const SlotSaveState& s) {
    // count includes the new-slot row, and shown is below kSlotRows only when the list ends inside
    // the window.
    const int count = static_cast<int>(s.slots.size()) + 1;
    const int shown = std::min(kSlotRows, count - s.firstShown);
    // A translucent black fill is drawn first, then blending is turned back to opaque for the
    // outline and all later drawing.
    gfx::setBlend(1, 215);
    gfx::rect(40, kPanelTop, 600, rowY(kSlotRows) + 28, black(), true);
    gfx::setBlend(0, 255);
    gfx::rect(40, kPanelTop, 600, rowY(kSlotRows) + 28, gfx::color(200, 200, 210), false);
    gfx::text(52, kPanelTop + 6, tr("スロットにセーブ"), white());
    for (int row = 0; row < shown; ++row) {
        const int index = s.firstShown + row;
        const std::string line = index == 0 ? tr("＋ 新しいスロット") : slotLine(s.slots[static_cast<size_t>(index - 1)]);
        gfx::text(60, rowY(row) + 4, sys::clippedText(line, 66), index == 0 ? gfx::color(255, 230, 140) : white());
        if (index == s.selected) drawHighlight(56, rowY(row), 584, rowY(row) + kRowPitch);
    }
    // The arrows mark rows hidden above or below the window.
    if (s.firstShown > 0) gfx::text(44, rowY(0) + 4, "▲", white());
    if (s.firstShown + shown < count) gfx::text(44, rowY(kSlotRows - 1) + 4, "▼", white());
    gfx::text(52, rowY(kSlotRows) + 6, tr("↑↓: 選ぶ　決定: セーブ　キャンセル: 戻る"), gfx::color(200, 200, 200));
}

// The slot written under name, asked first when it would replace one; true once written.
bool saveInto(Game& game, const std::string& name, bool replaceAsked) {
    // The save text is built once, so a second write after the question holds the same match as
    // the first.
    const std::string text =
        formatSaveFile(game.players, game.map, game.terrainTypes, game.units, game.currentSide, &game.tally);
    // With replaceAsked false, a taken name gives Exists; only a yes from the player writes again
    // with replacing allowed. Any result but Written after that shows an error and returns false.
    SlotWrite result = writeSlot(name, text, replaceAsked);
    if (result == SlotWrite::Exists) {
        if (sys::messageBox(trFormat("「%s」を上書きしてよろしいですか？", sys::clippedText(name, 32).c_str()), tr("確認"),
                            sys::kBoxYesNoDefaultNo) != sys::kIdYes)
            return false;
        result = writeSlot(name, text, true);
    }
    if (result != SlotWrite::Written) {
        sys::messageBox(tr("セーブに失敗しました"), tr("エラー"), sys::kBoxOk);
        return false;
    }
    // Success is told as a notice stamped with the current ticks.
    postNotice(game.notices, trFormat("「%s」にセーブしました", sys::clippedText(name, 32).c_str()), sys::ticks());
    return true;
}

}  // namespace

// S counts only when the keyboard table (bindings[0]) does not hold it, and button 7 of pad 1 or 2
// only when none of that pad's entries has its bit. Returns true only on the frame the combined
// state goes from up to down; keyDown starts true, so a key held when the state is made does not
// count.
bool takeSlotSaveKey(SlotSaveState& s, const BindingTable& bindings) {
    uint8_t keys[256];
    in::keys(keys);
    const auto& bound = bindings[0].entries;
    bool down = std::find(bound.begin(), bound.end(), kSlotSaveKey) == bound.end() && keys[kSlotSaveKey] != 0;
    for (int pad = 1; pad <= 2; ++pad) {
        bool free = true;
        for (int mask : bindings[static_cast<size_t>(pad)].entries)
            if ((static_cast<uint32_t>(mask) & kSlotSaveButton) != 0) free = false;
        if (free && (in::pad(pad) & kSlotSaveButton) != 0) down = true;
    }
    const bool fresh = down && !s.keyDown;
    s.keyDown = down;
    return fresh;
}

// All must hold: the match scene, no network game, a human side to move for which fedSide is
// false, that side browsing the map, and no banner showing.
bool slotSaveAllowed(const Game& game) {
    const Player& p = game.players[static_cast<size_t>(game.currentSide)];
    return game.scene == Scene::Match && !game.net && p.type == Human && !fedSide(game, game.currentSide) &&
           p.mode == Browse && !game.banner.showing;
}

// A match without a map name is called "match"; the name is clipped to 20 and followed by the
// tally's day.
std::string defaultSlotName(const Game& game) {
    const std::string map = game.mapName.empty() ? "match" : game.mapName;
    return trFormat("%s %d日目", sys::clippedText(map, 20).c_str(), game.tally.day);
}

Scene runSlotSave(Game& game) {
    SlotSaveState& s = game.slotSave;
    const BindingTable& b = game.bindings;
    const int now = sys::ticks();
    // On the first frame after opening, the slots are read again, the selection goes to the
    // new-slot line, and the stamp starts the repeat delay.
    if (!s.prepared) {
        s.slots = listSlots(game.terrainTypes, game.unitTypes);
        s.selected = 0;
        s.firstShown = 0;
        s.stamp = now;
        resetAnyDevice(s.input);
        s.prepared = true;
    }
    sampleAnyDevice(s.input);
    showMatchStill(game);
    drawSlots(s);
    const int count = static_cast<int>(s.slots.size()) + 1;
    const in::Mouse mouse = in::mouse();
    // An action steps on its press, or again on every frame it is held once kRepeatDelayMs has
    // passed since the selection last changed.
    auto steps = [&](int action) {
        return anyPressed(s.input, b, action) || (anyHeld(s.input, b, action) && elapsedSince(now, s.stamp) >= kRepeatDelayMs);
    };
    Scene next = Scene::SaveSlot;
    const int before = s.selected;
    // Up and Down wrap round, so Up from the new-slot line goes to the last slot; the window then
    // scrolls just far enough to hold the selection.
    if (steps(Up)) s.selected = s.selected == 0 ? count - 1 : s.selected - 1;
    if (steps(Down)) s.selected = s.selected == count - 1 ? 0 : s.selected + 1;
    if (s.selected < s.firstShown) s.firstShown = s.selected;
    if (s.selected >= s.firstShown + kSlotRows) s.firstShown = s.selected - kSlotRows + 1;
    // The wheel scrolls only when the list is longer than the window, with the top clamped so the
    // window never runs past the end; with 15 rows the top is 0 to 3. The selection is then pulled
    // into the window.
    const int scroll = wheelRows(mouse, 3);
    if (scroll != 0 && count > kSlotRows) {
        s.firstShown = std::clamp(s.firstShown + scroll, 0, count - kSlotRows);
        s.selected = std::clamp(s.selected, s.firstShown, s.firstShown + kSlotRows - 1);
    }
    // pointAtMenu takes the selection as a row of the window and may move it to the row under the
    // pointer; it is turned back into a list index after.
    int row = s.selected - s.firstShown;
    const MenuPointing pointing = pointAtMenu(mouse, {56, rowY(0), 584, kRowPitch, std::min(kSlotRows, count - s.firstShown)}, row);
    s.selected = s.firstShown + row;
    // Any change, by key, wheel or pointer, restarts the repeat delay and plays one step sound.
    if (s.selected != before) {
        s.stamp = now;
        playSound(Sound::MenuStep);
    }
    // Cancel or a right click goes back to the match without saving.
    if (anyPressed(s.input, b, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        s.prepared = false;
        next = Scene::Match;
    } else if (anyPressed(s.input, b, Decide) || pointing.decide) {
        playSound(Sound::Decide);
        bool saved = false;
        // The new-slot line takes a name typed in place, and only a result of 1 from lineString
        // saves. An empty name gets the default, and replacing is not allowed, so a taken name is
        // asked about in saveInto.
        if (s.selected == 0) {
            std::string name;
            const int typed = in::lineString(60, rowY(0) + 4, 32, name, true);
            if (typed == 1) saved = saveInto(game, name.empty() ? defaultSlotName(game) : name, false);
        } else {
            // An existing slot is asked about here; saveInto is then told replacing is allowed, so
            // the player is not asked twice.
            const SlotEntry& slot = s.slots[static_cast<size_t>(s.selected - 1)];
            if (sys::messageBox(trFormat("「%s」を上書きしてよろしいですか？", sys::clippedText(slot.name, 32).c_str()),
                                tr("確認"), sys::kBoxYesNoDefaultNo) == sys::kIdYes)
                saved = saveInto(game, slot.name, true);
        }
        if (saved) {
            playSound(Sound::Save);
            s.prepared = false;
            next = Scene::Match;
        } else {
            // After a refused or failed save the scene stays open, with the slots read again so
            // the list matches what is now written.
            s.slots = listSlots(game.terrainTypes, game.unitTypes);
        }
    }
    // Every path that reaches the end of the frame closes the input frame here.
    endAnyDeviceFrame(s.input);
    return next;
}
