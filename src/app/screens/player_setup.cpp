#include "app/screens/player_setup.h"
#include "platform/catalog.h"

#include "app/screens/front_end.h"
#include "config/input.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "session/net_message.h"

namespace {

constexpr int kStartItem = 6;
// Where the items of the name, funds and type columns lie across.
// Each item's words fit its highlight: a name of 24 bytes, six digits, the longest type.
constexpr int kItemLeft[3] = {0, 200, 300};
constexpr int kItemRight[3] = {192, 300, 448};

const char* typeText(int type) {
    if (type == Human) return trLater("人間");
    if (type == Computer) return trLater("コンピュータ");
    if (type == StrongComputer) return trLater("コンピュータ(強)");
    return "";
}

void drawSetup(const PlayerSetupState& state, const Players& players) {
    gfx::text(0, 0, tr("プレイヤー名"), white(), black());
    gfx::text(200, 0, tr("資金"), white(), black());
    gfx::text(300, 0, tr("プレイヤータイプ"), white(), black());
    gfx::text(0, 60, tr("ゲームスタート"), white(), black());
    for (int i = 0; i < 2; ++i) {
        const Player& p = players[static_cast<size_t>(i)];
        int y = 20 * (i + 1);
        const auto item = [y](int column) { return gfx::TextBox(kItemLeft[column], y, kItemRight[column], y + 16); };
        {
            // A 32-byte name would run into the funds: clipped to its column, a space short of it.
            const gfx::TextBox box = item(0);
            gfx::textf(0, y, white(), "%s", sys::clippedText(p.name, 24).c_str());
        }
        {
            const gfx::TextBox box = item(1);
            gfx::textf(200, y, white(), "%d", p.funds);
        }
        const gfx::TextBox box = item(2);
        gfx::text(300, y, i == 1 && state.hosting ? tr("ネットワーク") : tr(typeText(p.type)), white(), black());
    }
    int row = state.setupItem / 3;
    int column = state.setupItem == kStartItem ? 0 : state.setupItem % 3;
    drawHighlight(kItemLeft[column], 20 * row + 20, kItemRight[column], 20 * row + 36);
    // The names, funds and types change on Decide or a click, which nothing else on the screen
    // would tell.
    gfx::text(0, 460, tr("↑↓←→: 選ぶ　決定・クリック: 変える　キャンセル: マップの一覧に戻る"), white(), black());
    if (!state.mapName.empty()) {
        const std::string size = std::to_string(state.mapWidth) + "×" + std::to_string(state.mapHeight);
        gfx::text(0, 140, tr("マップ"), white(), black());
        gfx::text(60, 140, sys::clippedText(state.mapName, 56) + "  " + size, white(), black());
    }
}

// The item under the pointer: the three of each side's line, and ゲームスタート under them; -1
// over none.
int itemAt(const in::Mouse& mouse) {
    for (int item = 0; item <= kStartItem; ++item) {
        const int row = item / 3;
        const int column = item == kStartItem ? 0 : item % 3;
        if (pointerIn(mouse, kItemLeft[column], 20 * row + 20, kItemRight[column], 20 * row + 40)) return item;
    }
    return -1;
}

// Decide on a name, funds or type item. The line inputs are modal: the frame loop waits.
void editItem(int item, Players& players, bool hosting) {
    Player& p = players[static_cast<size_t>(item / 3)];
    switch (item % 3) {
        case 0: {
            gfx::text(0, 100, "Input:", white(), black());
            std::string name;
            // Return on an empty field keeps the old name: a side without a name would win
            // as "の勝利です" alone.
            if (in::lineString(60, 100, 32, name, true) == 1 && !name.empty()) p.name = name;
            break;
        }
        case 1: {
            gfx::text(0, 100, "Input:", white(), black());
            int value = in::lineNumber(60, 100, 0, kMaxFunds, true);
            // Cancel answers kMaxFunds + 1 and failure -1; anything else outside the range is
            // refused as well, so no kit can hand the match negative funds.
            if (value >= 0 && value <= kMaxFunds) p.funds = value;
            break;
        }
        default:
            // Human, computer, strong computer, and round again. A hosted match's side is played on
            // the joiner's machine too, where only a person's moves pass: the computer of the
            // original rules, which walks beyond them, is left out.
            p.type = p.type == Human ? Computer : p.type == Computer ? StrongComputer : Human;
            if (hosting && !playableOverTheWire(p.type)) p.type = StrongComputer;
            break;
    }
}

}  // namespace

void offerLastPlayers(const PlayerSetupState& state, Players& players) {
    if (!state.remembered) return;
    for (size_t side = 0; side < 2; ++side) {
        players[side].name = state.lastSeats[side].name;
        players[side].funds = state.lastSeats[side].funds;
        players[side].type = state.lastSeats[side].type;
    }
}

void nameSetupMap(PlayerSetupState& state, const std::string& name, const GameMap& map) {
    state.mapName = name;
    state.mapWidth = mapWidth(map);
    state.mapHeight = mapHeight(map);
}

Scene runPlayerSetupScreen(PlayerSetupState& state, Players& players, PlayerInput& input) {
    int now = sys::ticks();
    sampleInput(input);
    if (!state.entered) {
        state.setupItem = 0;
        state.lastAction = sys::ticks();
        state.entered = true;
    }
    drawScreenBackdrop(state.backdrop);
    drawSetup(state, players);

    // Every action is tested in turn; a firing one stamps the time, so at most one held action
    // repeats per frame while newly pressed ones all act.
    auto fires = [&](int action) {
        if (!frontEndStep(input, action, now, state.lastAction)) return false;
        state.lastAction = sys::ticks();
        return true;
    };
    int& item = state.setupItem;
    const int itemBefore = item;
    if (fires(Right)) {
        ++item;
        if (item % 3 == 0) item -= 3;
        if (item > kStartItem) item = kStartItem;
    }
    if (fires(Left)) {
        --item;
        if (item % 3 == 2) item += 3;
        if (item < 0) item = 2;
        if (item > kStartItem) item = kStartItem;
    }
    if (fires(Up)) {
        item -= 3;
        if (item < 0) item = kStartItem;
    }
    if (fires(Down)) {
        item += 3;
        item = item >= 9 ? 0 : (item > kStartItem ? kStartItem : item);
    }
    // The pointer highlights the item it is moved onto; a click on one decides it.
    const in::Mouse mouse = in::mouse();
    const int pointed = itemAt(mouse);
    const bool clicked = pointed >= 0 && leftClicked(mouse);
    if (pointed >= 0 && (mouse.moved || clicked)) item = pointed;
    if (item != itemBefore && !clicked) playSound(Sound::MenuStep);
    if (frontEndStep(input, Decide, now, state.lastAction) || clicked) {
        playSound(Sound::Decide);
        if (item == kStartItem) {
            endInputFrame(input);
            state.entered = false;
            // A hosted match's side 1 is the joiner, whoever it turns out to be: not offered again.
            for (size_t side = 0; side < 2; ++side) {
                if (state.hosting && side == 1) continue;
                state.lastSeats[side] = {players[side].name, players[side].funds, players[side].type};
            }
            if (state.hosting && !state.remembered) state.lastSeats[1] = {players[1].name, players[1].funds, Computer};
            state.remembered = true;
            return Scene::Match;
        }
        if (!(state.hosting && item == 5)) editItem(item, players, state.hosting);
        state.lastAction = sys::ticks();
        // The Esc that cancelled a line input may still be down: it must not also leave the screen.
        if (item % 3 != 2) {
            resetInput(input);
            return Scene::PlayerSetup;
        }
    }
    // The way back to the map list (the line inputs take their own Esc).
    if (isPressed(input, Cancel) || rightClicked(mouse)) {
        endInputFrame(input);
        state.entered = false;
        return Scene::MapSelect;
    }
    endInputFrame(input);
    return Scene::PlayerSetup;
}
