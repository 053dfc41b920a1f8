/*
 * Shows the recorded replays as a list and plays a chosen one back through the match code.
 * runReplayScreen samples input once a frame and hands the frame to runList or runViewer,
 * depending on viewing. List lines are filled in lazily, a few per frame, by readReplayLine.
 * openReplay reads and scans the chosen file, points game.feed at the screen's CommandFeed, and
 * lets showTurn place the match at a scanned turn start. The viewer then steps the match, and
 * checkTurns compares each ended turn's hash with the file, pausing with a reason in stopped at
 * the first difference or refused command. continueFrom detaches the feed so the match goes on as
 * a new one.
 */
#include "app/screens/replay_screen.h"
#include "platform/catalog.h"

#include <algorithm>

#include "app/screens/front_end.h"
#include "app/screens/key_config_screen.h"
#include "app/hud/match_buttons.h"
#include "app/game.h"
#include "session/replay_position.h"
#include "app/scene_loop.h"
#include "config/input.h"
#include "config/pointer.h"
#include "config/save_file.h"
#include "data/sounds.h"
#include "session/replay_heading.h"
#include "session/replay_recorder.h"
#include "rules/state_hash.h"
#include "rules/victory.h"

namespace {

// Rows of the list under its heading, as in the map list.
constexpr int kListRows = 20;
// Lines read from their files in one frame: a folder of many replays shows its first screen at
// once and fills the rest in over the next frames.
constexpr int kLinesReadPerFrame = 8;

// Rows are 20 pixels apart from y 40: row 0 at 40 and row 19 at 420, so twenty rows end above the
// help text at 460.
int rowY(int row) { return 40 + 20 * row; }

std::string resultText(const Replay& r) {
    // A negative winner means the file records no winner, so the match was left unfinished.
    if (r.winner < 0) return tr("途中まで");
    return trFormat("%sの勝ち", sys::clippedText(r.seats[static_cast<size_t>(r.winner)].name, 16).c_str());
}

// ---- the list ----------------------------------------------------------------------------------

bool steps(const ReplayScreenState& s, const BindingTable& bindings, int action, int now) {
    // Key repeat for moving through the list is timed from s.lastStep, which runList moves to now
    // whenever the selection changes.
    return anySteps(s.input, bindings, action, now, s.lastStep, true);
}

void drawList(ReplayScreenState& s) {
    drawScreenBackdrop(s.backdrop);
    gfx::text(0, 0, tr("リプレイを選択してください"), white(), black());
    if (s.entries.empty()) {
        gfx::text(20, rowY(0), tr("リプレイはまだありません"), white(), black());
        gfx::text(0, 460, tr("キャンセル: タイトルに戻る"), white(), black());
        return;
    }
    const int count = static_cast<int>(s.entries.size());
    // At most kListRows lines from firstShown: with 25 entries and firstShown 10, 15 lines are
    // drawn.
    const int shown = std::min(count - s.firstShown, kListRows);
    for (int row = 0; row < shown; ++row) {
        const ReplayEntry& e = s.entries[static_cast<size_t>(s.firstShown + row)];
        // Lines not read yet, and lines with a reason they cannot be played, are drawn grey.
        const gfx::Color colour = e.read && e.damage.empty() ? white() : gfx::color(128, 128, 128);
        std::string line = e.file;
        // Only a line whose header gave a date shows the date (first 16 characters), map, players
        // and result; otherwise the file name stands alone.
        if (!e.date.empty())
            line = e.date.substr(0, 16) + "  " + sys::clippedText(e.map, 16) + "  " + e.names + "  " + e.result;
        else if (!e.damage.empty())
            line += tr("  （読めません）");
        const gfx::TextBox box(20, rowY(row), 628, rowY(row) + 16);
        gfx::text(20, rowY(row), sys::clippedText(line, 76), colour, black());
    }
    // The arrows mark lines hidden above or below the view.
    if (s.firstShown > 0) gfx::text(4, rowY(0), "▲", white(), black());
    if (s.firstShown + shown < count) gfx::text(4, rowY(kListRows - 1), "▼", white(), black());
    // runList keeps selected inside the view, so this row is between 0 and kListRows - 1.
    const int row = s.selected - s.firstShown;
    drawHighlight(20, rowY(row), 628, rowY(row) + 16);
    gfx::text(0, 460, tr("↑↓: 選ぶ　決定: 再生　キャンセル: タイトルに戻る"), white(), black());
}

// Where the viewer starts: the position of turn index, everything of the match before it forgotten.
void showTurn(Game& game, ReplayScreenState& s, int index) {
    // The index is held to the scanned turns, so Left and Right at either end cannot step past
    // them.
    index = std::clamp(index, 0, static_cast<int>(s.scan.turns.size()) - 1);
    const TurnStart& turn = s.scan.turns[static_cast<size_t>(index)];
    // When the position cannot be placed, nothing of the viewer or the match below is touched.
    if (!placeReplayPosition(game, turn.position, s.replay.seats)) return;
    // Each side's cursor goes to its headquarters cell; with several such cells, the last one met
    // in map order wins.
    for (int side = 0; side < 2; ++side) {
        Player& p = game.players[static_cast<size_t>(side)];
        p.mode = 0;
        for (const auto& row : game.map)
            for (const MapCell& cell : row)
                if (cell.terrain == kHeadquartersRow[side]) {
                    p.cursorX = cell.x;
                    p.cursorY = cell.y;
                }
    }
    game.scratch = TurnScratch{};
    // The battle display is reset, but its loaded pictures are carried over so they need not be
    // loaded again.
    BattleDisplay pictures;
    pictures.picturesLoaded = game.battle.picturesLoaded;
    pictures.explosion = game.battle.explosion;
    pictures.numbers = game.battle.numbers;
    game.battle = pictures;
    game.pace = ComputerPace{};
    game.notices = Notices{};
    game.banner = TurnBanner{};
    // The new turn's banner is shown again.
    game.banner.pending = true;
    game.commandLog.clear();
    // turnHashes starts empty, so checkTurns can count the turns ended since this point from base.
    game.turnHashes.clear();
    game.commandsSeen = 0;
    // The feed resumes at the file item where this turn begins, and any earlier refusal is
    // forgotten.
    s.feed.next = turn.item;
    s.feed.refusal.clear();
    // turn and base both start at index; checkTurns advances turn by the number of turns ended
    // since then.
    s.turn = s.base = index;
    s.atTurnStart = true;
    s.continueChosen = false;
    s.stopped.clear();
}

// Opens the chosen replay: refused whole when damaged or played by other rules, with the
// game's message.
bool openReplay(Game& game, ReplayScreenState& s) {
    const ReplayEntry& e = s.entries[static_cast<size_t>(s.selected)];
    std::string error;
    if (!readReplayFile(replayFolder() + "/" + e.file, s.replay, error)) {
        sys::messageBox(error, tr("エラー"), sys::kBoxOk);
        return false;
    }
    // A replay played with other unit or terrain tables would not play back the same, so it is
    // refused before scanning.
    if (s.replay.tablesHash != tablesHash(game.unitTypes, game.terrainTypes)) {
        sys::messageBox(tr("このリプレイは別のルール表で遊ばれたもので、再生できません"), tr("エラー"), sys::kBoxOk);
        return false;
    }
    if (!scanReplay(s.replay, game.unitTypes, game.terrainTypes, s.scan, error)) {
        sys::messageBox(error, tr("エラー"), sys::kBoxOk);
        return false;
    }
    // The feed holds a pointer into s.replay.items, so s.replay must stay unchanged while
    // game.feed points at it.
    s.feed = CommandFeed{};
    s.feed.items = &s.replay.items;
    for (int side = 0; side < 2; ++side) s.feed.types[static_cast<size_t>(side)] = s.replay.seats[static_cast<size_t>(side)].type;
    // While game.feed is set, the match takes its commands from the file; Cancel and continueFrom
    // clear it.
    game.feed = &s.feed;
    game.mapName = s.replay.mapName;
    // Opening always starts at the first scanned turn, playing rather than paused.
    showTurn(game, s, 0);
    s.paused = false;
    s.picking = false;
    s.viewing = true;
    return true;
}

// The lines in view first, then the rest from the top, a few a frame.
void readSomeLines(ReplayScreenState& s) {
    // One budget is shared by both passes: the lines in view are read first, and any budget left
    // goes to unread lines from the top, skipping lines already read.
    int left = kLinesReadPerFrame;
    const int count = static_cast<int>(s.entries.size());
    auto readFrom = [&](int first, int last) {
        for (int i = first; i < last && left > 0; ++i) {
            ReplayEntry& e = s.entries[static_cast<size_t>(i)];
            if (e.read) continue;
            readReplayLine(replayFolder(), e);
            --left;
        }
    };
    readFrom(s.firstShown, std::min(count, s.firstShown + kListRows));
    readFrom(0, count);
}

// One frame of the list: read a few lines, draw, then handle Cancel, moving and choosing.
Scene runList(Game& game, ReplayScreenState& s, int now) {
    readSomeLines(s);
    drawList(s);
    const int count = static_cast<int>(s.entries.size());
    const in::Mouse mouse = in::mouse();
    if (anyPressed(s.input, game.bindings, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        // listed is cleared so the folder is listed again the next time the screen opens.
        s.listed = false;
        return Scene::Title;
    }
    // With no entries, only Cancel does anything.
    if (count == 0) return Scene::Replay;
    const int before = s.selected;
    // Up on the first line wraps to the last, and Down on the last wraps to the first.
    if (steps(s, game.bindings, Up, now)) s.selected = s.selected == 0 ? count - 1 : s.selected - 1;
    if (steps(s, game.bindings, Down, now)) s.selected = s.selected == count - 1 ? 0 : s.selected + 1;
    if (s.selected != before) s.lastStep = now;
    if (s.selected < s.firstShown) s.firstShown = s.selected;
    if (s.selected >= s.firstShown + kListRows) s.firstShown = s.selected - kListRows + 1;
    // The wheel scrolls the lines, the highlight kept on one in view; moving onto a line
    // highlights it and a click plays it.
    const int scroll = wheelRows(mouse, 3);
    if (scroll != 0 && count > kListRows) {
        // The wheel scrolls only when there are more lines than rows; firstShown is held to
        // 0..count-kListRows and the selection is pulled into the new view.
        s.firstShown = std::clamp(s.firstShown + scroll, 0, count - kListRows);
        s.selected = std::clamp(s.selected, s.firstShown, s.firstShown + kListRows - 1);
    }
    int row = s.selected - s.firstShown;
    const PointerRows rows{20, rowY(0), 628, 20, std::min(count - s.firstShown, kListRows)};
    // pointAtMenu may move row to the line under the pointer and reports a click as decide.
    const MenuPointing pointing = pointAtMenu(mouse, rows, row);
    s.selected = s.firstShown + row;
    // One step sound covers any change this frame, whether by keys, wheel or pointer.
    if (s.selected != before) playSound(Sound::MenuStep);
    if (anyPressed(s.input, game.bindings, Decide) || pointing.decide) {
        playSound(Sound::Decide);
        ReplayEntry& e = s.entries[static_cast<size_t>(s.selected)];
        // A line chosen before its turn came in readSomeLines is read now, so its damage is known
        // before opening.
        if (!e.read) readReplayLine(replayFolder(), e);
        // A dimmed line says why it cannot be played, and its file is not read any further.
        if (!e.damage.empty())
            sys::messageBox(e.damage, tr("エラー"), sys::kBoxOk);
        else
            openReplay(game, s);
    }
    return Scene::Replay;
}

// ---- the viewer --------------------------------------------------------------------------------

// The hash recorded as turn k ended: the replay's k-th hash line (counted from 0). The file is
// asked, not the scan, which stops at the first turn that differs.
const ReplayItem* hashRecordedFor(const ReplayScreenState& s, int endedTurn) {
    // Walks every item each call, counting only hash items until the endedTurn-th.
    int seen = 0;
    for (const ReplayItem& item : s.replay.items)
        if (item.isHash && seen++ == endedTurn) return &item;
    return nullptr;
}

// The turns that ended in the frame, against the replay; play stops at the first that differs.
void checkTurns(Game& game, ReplayScreenState& s) {
    // The hashes the match recorded since showTurn cleared them, one per turn ended.
    const int ended = static_cast<int>(game.turnHashes.size());
    // Turns already checked in earlier frames are skipped: with base 3 and turn 5, k starts at 2,
    // which is recorded hash 5.
    for (int k = s.turn - s.base; k < ended; ++k) {
        const ReplayItem* recorded = hashRecordedFor(s, s.base + k);
        // A turn with no recorded hash is not treated as a difference.
        if (recorded && recorded->hash != game.turnHashes[static_cast<size_t>(k)]) {
            s.stopped = trFormat("%d日目 %sのターンの終わりが記録と違います", recorded->day,
                                 sys::clippedText(s.replay.seats[static_cast<size_t>(recorded->side)].name, 16).c_str());
            s.paused = true;
            return;
        }
    }
    // turn follows the ended turns but never passes the last scanned turn.
    s.turn = std::min(s.base + ended, static_cast<int>(s.scan.turns.size()) - 1);
    // A command the match would not take stops play just as a hash difference does.
    if (s.feed.stopped()) {
        s.stopped = trFormat("%d日目 %sのターンで記録の操作が受け付けられません", s.feed.refusedDay,
                             sys::clippedText(s.replay.seats[static_cast<size_t>(s.feed.refusedSide)].name, 16).c_str());
        s.paused = true;
    }
}

// A new match from the turn shown, played by the same players: the replay hands it over.
Scene continueFrom(Game& game, ReplayScreenState& s) {
    // The match stays where it is shown; with the feed gone it takes its commands from the
    // players.
    game.feed = nullptr;
    s.viewing = false;
    s.listed = false;
    // Inputs are reset so the press that chose this is not acted on again in the match.
    for (PlayerInput& input : game.inputs) resetInput(input);
    return Scene::Match;
}

// ここから続ける's box, above the status line at the right, as wide as its longer line needs.
constexpr int kContinueTop = 382;
constexpr int kContinueBottom = 418;
constexpr int kContinueRight = 636;
struct ContinueBox {
    int left = 0;
    int lineRight = 0;  // where ここから続ける ends, for its highlight
    std::string line;
    std::string help;
};

// Widths count 8 pixels per cp932 unit: if the longer line is 20 units, widest is 160 and left is
// 636 - 160 - 16 = 460.
ContinueBox continueBox(bool chosen) {
    ContinueBox box;
    box.line = chosen ? tr("ここから続ける") : tr("ここから続ける（↓で選ぶ）");
    box.help = tr("決定: 新しい対戦として遊ぶ");
    const int widest = 8 * std::max(sys::cp932Length(box.line), sys::cp932Length(box.help));
    box.left = kContinueRight - widest - 16;
    // The highlight spans the 8-pixel inset plus the width of the first line only.
    box.lineRight = box.left + 8 + 8 * sys::cp932Length(box.line);
    return box;
}

// The end: the winner's screen, or the last command of a match that was left unfinished.
bool viewerAtEnd(const Game& game, ReplayScreenState& s) {
    // The end is a victory, or the feed has nothing more while the mover is choosing its next
    // action with no hold or turn end waiting.
    const Player& mover = game.players[static_cast<size_t>(game.currentSide)];
    return mover.mode == Victory ||
           (!s.feed.peek() && mover.mode == SelectNext && game.pace.holdFrames == 0 && !game.pace.turnEndPending);
}

// The speed's label, and where it and the day stand in the viewer's last line (for a click).
std::string speedText(const ReplayScreenState& s) {
    // The last speed is named fastest rather than by its multiplier.
    const int speed = kReplaySpeeds[static_cast<size_t>(s.speed)];
    return speed == kReplaySpeeds.back() ? tr("速さ 最速") : trFormat("速さ ×%d", speed);
}
constexpr int kSpeedX = 4;
constexpr int kJumpX = 288;
constexpr int kViewerBottomY = 460;

// With no scanned turns, day 1 stands in as the last day.
int lastDay(const ReplayScreenState& s) { return s.scan.turns.empty() ? 1 : s.scan.turns.back().day; }

void drawDayPicker(const ReplayScreenState& s) {
    // A darkened panel with a light frame; the same rectangle bounds the clicks pickDay treats as
    // inside.
    gfx::setBlend(1, 220);
    gfx::rect(152, 180, 488, 260, black(), true);
    gfx::setBlend(0, 255);
    gfx::rect(152, 180, 488, 260, gfx::color(200, 200, 210), false);
    gfx::text(164, 186, tr("何日目へ移りますか"), white());
    const std::string day = trFormat("%d日目", s.pickedDay);
    const int width = 8 * sys::cp932Length(day);
    // The day text is centred on x 320, between the two arrows.
    gfx::text(320 - width / 2, 210, day, gfx::color(255, 230, 140));
    gfx::text(232, 210, "←", white());
    gfx::text(400, 210, "→", white());
    gfx::text(164, 238, tr("←→: 日　決定: 移る　キャンセル: やめる"), gfx::color(200, 200, 200));
}

// One frame of the day picker: the day changed, chosen or given up.
void pickDay(Game& game, ReplayScreenState& s, const in::Mouse& mouse, int now) {
    const BindingTable& b = game.bindings;
    // A held key repeats at a third of the usual repeat delay, counted from pickStamp, which moves
    // on each change.
    auto steps = [&](int action) {
        return anyPressed(s.input, b, action) ||
               (anyHeld(s.input, b, action) && elapsedSince(now, s.pickStamp) > kRepeatDelayMs / 3);
    };
    const int before = s.pickedDay;
    if (steps(Left) || leftClickedIn(mouse, 224, 204, 256, 230)) --s.pickedDay;
    if (steps(Right) || leftClickedIn(mouse, 392, 204, 424, 230)) ++s.pickedDay;
    // The wheel moves the day by the rows it reports, subtracted.
    s.pickedDay -= wheelRows(mouse, 1);
    // The day is held between the first and last scanned days.
    s.pickedDay = std::clamp(s.pickedDay, s.scan.turns.empty() ? 1 : s.scan.turns.front().day, lastDay(s));
    if (s.pickedDay != before) {
        s.pickStamp = now;
        playSound(Sound::MenuStep);
    }
    // A left click outside the panel gives up, like Cancel.
    if (anyPressed(s.input, b, Cancel) || rightClicked(mouse) ||
        (leftClicked(mouse) && !pointerIn(mouse, 152, 180, 488, 260))) {
        playSound(Sound::Cancel);
        s.picking = false;
    } else if (anyPressed(s.input, b, Decide) || leftClickedIn(mouse, 264, 204, 384, 230)) {
        playSound(Sound::Decide);
        s.picking = false;
        jumpToDay(game, s, s.pickedDay);
    }
}

// J counts only when the keyboard table binds nothing to it; the joypad button only when no mask
// in that pad's table includes it. Both act only on the frame the key or button goes down.
bool jumpAsked(const ReplayScreenState& s, const BindingTable& bindings) {
    // Table 0 is matched against keys, tables 1 and 2 against the two pads.
    const auto& bound = bindings[0].entries;
    if (std::find(bound.begin(), bound.end(), kJumpKey) == bound.end() && s.input.keysNow[kJumpKey] != 0 &&
        s.input.keysPrev[kJumpKey] == 0)
        return true;
    for (size_t pad = 0; pad < 2; ++pad) {
        bool free = true;
        for (int mask : bindings[pad + 1].entries)
            if ((static_cast<uint32_t>(mask) & kJumpButton) != 0) free = false;
        if (free && (s.input.padsNow[pad] & kJumpButton) != 0 && (s.input.padsPrev[pad] & kJumpButton) == 0) return true;
    }
    return false;
}

void drawViewerLine(const Game& game, const ReplayScreenState& s, bool over) {
    const Player& mover = game.players[static_cast<size_t>(game.currentSide)];
    std::string line = trFormat("%d日目 %sのターン　", game.tally.day, sys::clippedText(mover.name, 16).c_str());
    // A stop reason outranks the note on a cut line, which outranks end, paused or playing.
    if (!s.stopped.empty())
        line += s.stopped;
    else if (over && s.replay.cutLine > 0)
        line += trFormat("記録はここまで（%d行目が途中で切れています）", s.replay.cutLine);
    else
        line += over ? tr("終わり") : s.paused ? tr("一時停止") : tr("再生中");
    gfx::setBlend(1, 160);
    gfx::rect(0, 422, 640, 480, black(), true);
    gfx::setBlend(0, 255);
    {
        const gfx::TextBox box(4, 422, 636, 480);
        gfx::text(4, 424, sys::clippedText(line, 78), white());
        std::string help = tr("決定: 一時停止・再開　←→: 前・次のターン　キャンセル: 一覧に戻る");
        gfx::text(4, 442, help, gfx::color(200, 200, 200));
        // The speed is stepped by the key FastMove is bound to, named as the key configuration names it.
        const int fastKey = game.bindings[0].entries[FastMove];
        gfx::text(kSpeedX, kViewerBottomY, speedText(s), white());
        gfx::text(kSpeedX + 8 * 12, kViewerBottomY, sys::clippedText(trFormat("%s: 速さ", keyName(fastKey).c_str()), 22),
                  gfx::color(200, 200, 200));
        gfx::text(kJumpX, kViewerBottomY, tr("J: 日付へ移る　L: ログ"), gfx::color(200, 200, 200));
    }
    // Offered under the same condition as canContinue in runViewer.
    if (s.paused && s.atTurnStart && s.stopped.empty()) {
        const ContinueBox box = continueBox(s.continueChosen);
        gfx::setBlend(1, 200);
        gfx::rect(box.left, kContinueTop, kContinueRight, kContinueBottom, black(), true);
        gfx::setBlend(0, 255);
        const gfx::TextBox fit(box.left + 8, kContinueTop, kContinueRight - 8, kContinueBottom);
        gfx::text(box.left + 8, kContinueTop + 2, box.line, white());
        if (s.continueChosen) drawHighlight(box.left + 8, kContinueTop + 2, box.lineRight, kContinueTop + 18);
        gfx::text(box.left + 8, kContinueTop + 20, box.help, gfx::color(200, 200, 200));
    }
}

Scene runViewer(Game& game, ReplayScreenState& s) {
    const BindingTable& b = game.bindings;
    const in::Mouse mouse = in::mouse();
    const int now = sys::ticks();
    // While the picker is open it takes all input and the match is only drawn, not stepped.
    if (s.picking) {
        pickDay(game, s, mouse, now);
        showMatchStill(game);
        drawViewerLine(game, s, viewerAtEnd(game, s));
        // The picker is drawn only if this frame's input left it open.
        if (s.picking) drawDayPicker(s);
        return Scene::Replay;
    }
    if (anyPressed(s.input, b, FastMove) || leftClickedIn(mouse, kSpeedX, kViewerBottomY, kJumpX, kViewerBottomY + 16)) {
        playSound(Sound::MenuStep);
        // Speeds cycle, going back to the slowest after the fastest.
        s.speed = (s.speed + 1) % static_cast<int>(kReplaySpeeds.size());
    }
    // Opening the picker draws this frame and returns, so no other input is acted on in the same
    // frame.
    if (jumpAsked(s, b) || leftClickedIn(mouse, kJumpX, kViewerBottomY, kJumpX + 8 * 16, kViewerBottomY + 16)) {
        playSound(Sound::Decide);
        s.picking = true;
        s.pickedDay = game.tally.day;
        s.pickStamp = now;
        showMatchStill(game);
        drawViewerLine(game, s, viewerAtEnd(game, s));
        drawDayPicker(s);
        return Scene::Replay;
    }
    if (anyPressed(s.input, b, Cancel) || rightClicked(mouse)) {
        playSound(Sound::Cancel);
        // Back to the list; listed stays set, so the list and its read lines are kept.
        game.feed = nullptr;
        s.viewing = false;
        return Scene::Replay;
    }
    const int last = static_cast<int>(s.scan.turns.size()) - 1;
    // Turn steps keep paused or playing as it was; showTurn clears the highlight and stop reason
    // and puts the viewer at a turn start.
    if (anyPressed(s.input, b, Right) && s.turn < last) {
        playSound(Sound::MenuStep);
        showTurn(game, s, s.turn + 1);
    } else if (anyPressed(s.input, b, Left) && s.turn > 0) {
        playSound(Sound::MenuStep);
        showTurn(game, s, s.turn - 1);
    }
    const bool canContinue = s.paused && s.atTurnStart && s.stopped.empty();
    if (canContinue && anyPressed(s.input, b, Down)) s.continueChosen = true;
    if (anyPressed(s.input, b, Up)) s.continueChosen = false;
    // A click on ここから続ける chooses and decides it; anywhere else it pauses and resumes as
    // Decide does.
    if (canContinue && leftClickedIn(mouse, continueBox(s.continueChosen).left, kContinueTop, kContinueRight, kContinueBottom)) s.continueChosen = true;
    const std::vector<ButtonPlace> buttons = shownMatchButtons(game, mouse, kViewerButtonBarBottom);
    // A left click pauses or resumes unless it lands on a match button, the bottom status row or
    // the minimap.
    if (anyPressed(s.input, b, Decide) ||
        (leftClicked(mouse) && !buttonUnderPointer(buttons, mouse) && !pointerIn(mouse, 0, kViewerBottomY, 640, 480) &&
         !minimapPlace(game.map, minimapWanted(game.players[static_cast<size_t>(game.currentSide)], false,
                                                 game.settings.minimap != 0))
              .contains(mouse.x, mouse.y))) {
        playSound(Sound::Decide);
        if (canContinue && s.continueChosen) return continueFrom(game, s);
        // While play is stopped, Decide no longer resumes it.
        if (s.stopped.empty()) s.paused = !s.paused;
        s.continueChosen = false;
    }

    bool over = viewerAtEnd(game, s);
    if (s.paused || over || !s.stopped.empty()) {
        showMatchStill(game);
    } else {
        // Once play moves on, ここから続ける is not offered until a turn step or a jump puts the viewer
        // at a turn start again.
        s.atTurnStart = false;
        // Faster: the match frames before the one shown are played unseen, a turn's banner left out.
        const int frames = kReplaySpeeds[static_cast<size_t>(s.speed)];
        // A speed of 4 plays 3 frames unseen here and a 4th through runMatchFrame; each is
        // checked, and the loop ends early on a stop or the end.
        for (int k = 1; k < frames && s.stopped.empty() && !viewerAtEnd(game, s); ++k) {
            game.banner.pending = game.banner.showing = false;
            const MapView& v = game.mapView;
            stepMatch(game, MatchFrameView{v.viewX, v.viewY, v.left, v.top}, now);
            checkTurns(game, s);
        }
        // At any speed above 1, the banner of a turn reached in the last unseen frame is left out
        // too.
        if (frames > 1) game.banner.pending = game.banner.showing = false;
        if (s.stopped.empty() && !viewerAtEnd(game, s)) {
            runMatchFrame(game);
            checkTurns(game, s);
        } else {
            showMatchStill(game);
        }
        over = viewerAtEnd(game, s);
    }
    drawViewerLine(game, s, over);
    drawMatchButtons(shownMatchButtons(game, mouse, kViewerButtonBarBottom), mouse);
    return Scene::Replay;
}

}  // namespace

// The first scanned turn whose day is at least day: with days 1, 1, 2, 4, day 3 gives index 3 (day
// 4). A day past the last gives the last turn, and an empty scan gives 0.
int turnStartingDay(const ReplayScan& scan, int day) {
    for (size_t i = 0; i < scan.turns.size(); ++i)
        if (scan.turns[i].day >= day) return static_cast<int>(i);
    return scan.turns.empty() ? 0 : static_cast<int>(scan.turns.size()) - 1;
}

void jumpToDay(Game& game, ReplayScreenState& s, int day) { showTurn(game, s, turnStartingDay(s.scan, day)); }

std::vector<ReplayEntry> listReplays(const std::string& folder) {
    std::vector<ReplayEntry> entries;
    std::vector<std::string> files;
    // A folder that cannot be listed gives an empty list.
    if (!sys::listFiles(folder, kReplayExtension, files)) return entries;
    // The names begin with the date and time: the newest is last in byte order.
    for (auto name = files.rbegin(); name != files.rend(); ++name) {
        ReplayEntry e;
        e.file = *name;
        entries.push_back(e);
    }
    return entries;
}

void readReplayLine(const std::string& folder, ReplayEntry& e) {
    // Marked read before reading, so a file that fails is not tried again on later frames.
    e.read = true;
    ReplayHeading heading;
    if (!readReplayHeading(folder + "/" + e.file, heading, e.damage)) return;
    const Replay& r = heading.header;
    e.date = r.date;
    e.map = r.mapName;
    // Who played each side: a person, or which computer.
    auto seat = [&](int side) {
        const ReplaySeat& s = r.seats[static_cast<size_t>(side)];
        const char* who = s.type == Human ? trLater("人間") : s.type == StrongComputer ? trLater("CPU強") : trLater("CPU");
        return trFormat("%s[%s]", sys::clippedText(s.name, 10).c_str(), tr(who).c_str());
    };
    e.names = trFormat("%s 対 %s", seat(0).c_str(), seat(1).c_str());
    e.result = resultText(r);
    if (replayFromNetwork(e.file)) e.result += tr("（ネット対戦）");
    // The size is rounded up to whole megabytes: a 1.5 MB file reads as 2 MB.
    constexpr uintmax_t kMegabyte = 1u << 20;
    if (heading.tooLarge)
        e.damage = trFormat("リプレイファイルが大きすぎます（%ld MB、再生できるのは %ld MB まで）",
                            static_cast<long>((heading.size + kMegabyte - 1) / kMegabyte),
                            static_cast<long>(kLargestReplay / kMegabyte));
}

Scene runReplayScreen(Game& game) {
    ReplayScreenState& s = game.replayScreen;
    const int now = sys::ticks();
    // The folder is listed on the first frame after the screen is entered or left, with the
    // selection and input reset.
    if (!s.listed) {
        s.entries = listReplays(replayFolder());
        s.selected = 0;
        s.firstShown = 0;
        s.listed = true;
        s.lastStep = now;
        resetAnyDevice(s.input);
    }
    // Sampling and endAnyDeviceFrame bracket whichever half runs, so edge-triggered presses are
    // seen once.
    sampleAnyDevice(s.input);
    const Scene next = s.viewing ? runViewer(game, s) : runList(game, s, now);
    endAnyDeviceFrame(s.input);
    return next;
}
