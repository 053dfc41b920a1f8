#include "app/screens/key_config_screen.h"
#include "platform/catalog.h"

#include "config/input.h"
#include "config/key_bindings.h"
#include "config/pointer.h"
#include "data/sounds.h"
#include "platform/kit.h"

namespace {

struct KeyNameEntry {
    int code;
    const char* name;
};

constexpr KeyNameEntry kKeyNames[] = {
    {1, "ESC"},      {2, "1"},       {3, "2"},      {4, "3"},       {5, "4"},        {6, "5"},
    {7, "6"},        {8, "7"},       {9, "8"},      {10, "9"},      {11, "0"},       {12, "-"},
    {14, "BS"},      {15, "TAB"},    {16, "Q"},     {17, "W"},      {18, "E"},       {19, "R"},
    {20, "T"},       {21, "Y"},      {22, "U"},     {23, "I"},      {24, "O"},       {25, "P"},
    {26, "["},       {27, "]"},      {28, "RETURN"}, {29, "LCtrl"}, {30, "A"},       {31, "S"},
    {32, "D"},       {33, "F"},      {34, "G"},     {35, "H"},      {36, "J"},       {37, "K"},
    {38, "L"},       {39, ";"},      {42, "LShift"}, {43, "\\"},    {44, "Z"},       {45, "X"},
    {46, "C"},       {47, "V"},      {48, "B"},     {49, "N"},      {50, "M"},       {51, ","},
    {52, "."},       {53, "/"},      {54, "RShift"}, {55, "T*"},    {56, "LALT"},    {57, "Space"},
    {58, "CAPS"},    {59, "F1"},     {60, "F2"},    {61, "F3"},     {62, "F4"},      {63, "F5"},
    {64, "F6"},      {65, "F7"},     {66, "F8"},    {67, "F9"},     {68, "F10"},     {70, "SCRL"},
    {71, "T7"},      {72, "T8"},     {73, "T9"},    {74, "T-"},     {75, "T4"},      {76, "T5"},
    {77, "T6"},      {78, "T+"},     {79, "T1"},    {80, "T2"},     {81, "T3"},      {82, "T0"},
    {83, "T."},      {87, "F11"},    {88, "F12"},   {125, "\\"},    {144, "^"},      {145, "@"},
    {146, ":"},      {156, "TEnter"}, {157, "RCtrl"}, {181, "T/"},  {184, "RALT"},   {197, "Pause/Break"},
    {199, "Home"},   {200, "↑"},     {201, "PgUp"}, {203, "←"},     {205, "→"},      {207, "End"},
    {208, "↓"},      {209, "PgDown"}, {210, "Insert"}, {211, "DEL"},
};

// The screen's rows, top to bottom, and the action each one binds; the last row leaves.
constexpr int kRowActions[kKeyConfigRows] = {Decide, Cancel, FastMove, Up, Down, Left, Right, NextUnit, Rules, Mute};
constexpr const char* kRowLabels[kKeyConfigRows] = {
    trLater("決定"), trLater("キャンセル"), trLater("高速移動"), trLater("上"),         trLater("下"),
    trLater("左"),   trLater("右"),         trLater("次のユニット"), trLater("ルール説明"), trLater("消音"),
};
constexpr int kValueLeft = 120;
constexpr int kValueRight = 232;  // the longest key name, "Pause/Break", and a little room

int rowY(int row) { return 20 + 20 * row; }

bool isDirection(int action) { return action == Up || action == Down || action == Left || action == Right; }

// The keys and pad bits that move the selection on this screen: those of the four directions.
bool isDirectionKey(const KeyBinding& keyboard, int code) {
    for (int action : {Down, Left, Right, Up})
        if (keyboard.entries[static_cast<size_t>(action)] == code) return true;
    return false;
}

uint32_t directionBits(const KeyBinding& pad) {
    uint32_t bits = 0;
    for (int action : {Down, Left, Right, Up}) bits |= static_cast<uint32_t>(pad.entries[static_cast<size_t>(action)]);
    return bits;
}

int highestBit(int mask) {
    for (int b = 31; b >= 0; --b)
        if (static_cast<uint32_t>(mask) & (1u << b)) return b;
    return -1;
}

// A pad's binding: a button by its number (bit 4 is button 1), a direction of the pad by its
// arrow, or nothing.
std::string padNameOf(int mask) {
    static const char* const kPadDirections[4] = {"↓", "←", "→", "↑"};
    const int bit = highestBit(mask);
    if (bit < 0) return tr("なし");
    if (bit < 4) return trFormat("パッド%s", kPadDirections[bit]);
    return trFormat("ボタン%d", bit - 3);
}

void drawScreen(const KeyConfigState& state, const BindingTable& bindings) {
    const gfx::Color white = gfx::color(255, 255, 255);
    for (int r = 0; r < kKeyConfigRows; ++r) {
        const gfx::TextBox box(0, rowY(r), kValueLeft, rowY(r) + 16);
        gfx::text(0, rowY(r), tr(kRowLabels[r]), white);
    }
    {
        const gfx::TextBox box(kValueLeft, rowY(kKeyConfigRows), 640, rowY(kKeyConfigRows) + 16);
        gfx::text(kValueLeft, rowY(kKeyConfigRows), tr("キーコンフィグの終了"), white);
    }
    // How the screen works, for a player who has never seen it.
    static const char* const kHelp[] = {
        trLater("↑↓: 項目を選ぶ　←→: キーボードとジョイパッドの切り替え"),
        trLater("項目を選んで割り当てるキー(ボタン)を押す。他の項目と同じなら入れ替え"),
        trLater("上下左右は、決定を押してから割り当てるキー(ボタン)を押す"),
        trLater("「キーコンフィグの終了」で決定: 保存してタイトルに戻る"),
    };
    for (int i = 0; i < 4; ++i) gfx::text(0, 400 + 20 * i, tr(kHelp[i]), white);
    if (state.device != 0) gfx::text(kValueLeft - 20, 0, "←", white);
    if (state.device != in::padCount() && state.device < 2) gfx::text(kValueRight + 8, 0, "→", white);
    const KeyBinding& row = bindings[static_cast<size_t>(state.device)];
    {
        const gfx::TextBox box(kValueLeft, 0, kValueRight, 16);
        gfx::text(kValueLeft, 0, state.device == 0 ? tr("キーボード") : trFormat("ジョイパッド%d", state.device - 1), white);
    }
    for (int r = 0; r < kKeyConfigRows; ++r) {
        const int entry = row.entries[static_cast<size_t>(kRowActions[r])];
        const gfx::TextBox box(kValueLeft, rowY(r), kValueRight, rowY(r) + 16);
        if (state.capturing && r == state.row) continue;
        if (state.device == 0)
            gfx::textf(kValueLeft, rowY(r), white, "%s", keyName(entry).c_str());
        else
            gfx::text(kValueLeft, rowY(r), padButtonName(entry), white);
    }
    if (state.capturing) gfx::text(kValueRight + 8, rowY(state.row), tr("← 割り当てるキー(ボタン)を押してください"), white);
    gfx::setBlend(1, 128);
    gfx::rect(kValueLeft, rowY(state.row), kValueRight, rowY(state.row) + 16, white, true);
    gfx::setBlend(0, 255);
}

// Gives the action's entry of row the value taken. Another action that already answers to it gets
// the entry's old value instead, so two actions never share a key: Decide and Cancel on one key
// would end a turn where the player meant to close a menu.
void bindSwapping(KeyBinding& row, int action, int value, bool keyboard) {
    const size_t entry = static_cast<size_t>(action);
    for (size_t other = 0; other < row.entries.size(); ++other) {
        if (other == entry) continue;
        const bool shared = keyboard ? row.entries[other] == value
                                     : (static_cast<uint32_t>(row.entries[other]) & static_cast<uint32_t>(value)) != 0;
        if (shared) row.entries[other] = row.entries[entry];
    }
    row.entries[entry] = value;
}

// Takes a held key or button as the new binding of the selected row's action; the keys and bits of
// the four directions move the selection and are not taken.
void bindHeld(KeyConfigState& state, PlayerInput& input, BindingTable& bindings, int now) {
    const int action = kRowActions[state.row];
    if (state.device == 0) {
        for (int k = 0; k < 256; ++k) {
            if (isDirectionKey(bindings[0], k) || !input.keysNow[static_cast<size_t>(k)]) continue;
            bindSwapping(bindings[0], action, k, true);
            state.stamp = now;
            return;
        }
        return;
    }
    // A direction held with a button means the player is moving, not choosing a button.
    if (isHeld(input, Up) || isHeld(input, Right) || isHeld(input, Down) || isHeld(input, Left)) return;
    KeyBinding& pad = bindings[static_cast<size_t>(state.device)];
    const uint32_t directions = directionBits(pad);
    for (int b = 0; b < 32; ++b) {
        if (!(input.padNow & (1u << b)) || (directions & (1u << b))) continue;
        bindSwapping(pad, action, static_cast<int>(1u << b), false);
        state.stamp = now;
        return;
    }
}

// While a direction's row waits for its key: the first key or pad bit newly pressed, whatever it
// is, becomes the direction's. True once one was taken.
bool bindPressed(KeyConfigState& state, PlayerInput& input, BindingTable& bindings, int now) {
    const int action = kRowActions[state.row];
    if (state.device == 0) {
        for (int k = 0; k < 256; ++k) {
            if (!input.keysNow[static_cast<size_t>(k)] || input.keysPrev[static_cast<size_t>(k)]) continue;
            bindSwapping(bindings[0], action, k, true);
            state.stamp = now;
            return true;
        }
        return false;
    }
    const uint32_t fresh = input.padNow & ~input.padPrev;
    for (int b = 0; b < 32; ++b) {
        if (!(fresh & (1u << b))) continue;
        bindSwapping(bindings[static_cast<size_t>(state.device)], action, static_cast<int>(1u << b), false);
        state.stamp = now;
        return true;
    }
    return false;
}

}  // namespace

std::string padButtonName(int mask) { return padNameOf(mask); }

std::string keyName(int code) {
    for (const KeyNameEntry& e : kKeyNames)
        if (e.code == code) return e.name;
    return "";
}

Scene runKeyConfigScreen(KeyConfigState& state, std::array<PlayerInput, 2>& inputs, BindingTable& bindings,
                       const std::string& configPath) {
    int now = sys::ticks();
    if (!state.started) {
        state.started = true;
        state.stamp = now;
    }
    drawScreenBackdrop(state.backdrop);
    drawScreen(state, bindings);
    PlayerInput& input = inputs[state.device == 2 ? 1 : 0];
    if (!state.prepared) {
        resetInput(input);
        state.prepared = true;
    }
    sampleInput(input);
    auto steps = [&](int action) {
        return ::steps(input, action, now, state.stamp);
    };
    const int rowBefore = state.row;
    const int deviceBefore = state.device;
    // The mouse: the rows (a click on one chooses it; on the last one it leaves) and the arrows
    // beside the device's name.
    const in::Mouse mouse = in::mouse();
    int pointedRow = state.row;
    const MenuPointing pointing = pointAtMenu(mouse, {0, 20, 280, 20, kKeyConfigRows + 1}, pointedRow);
    const bool previousDevice = state.device != 0 && leftClickedIn(mouse, kValueLeft - 24, 0, kValueLeft, 20);
    const bool nextDevice = leftClickedIn(mouse, kValueRight + 4, 0, kValueRight + 28, 20);
    auto leave = [&]() {
        playSound(Sound::Decide);
        state.stamp = now;
        state.prepared = false;
        state.capturing = false;
        state.row = 0;
        endInputFrame(input);
        writeConfigFile(bindings, configPath);
        return Scene::Title;
    };
    if (state.capturing) {
        // Every key counts now, the directions' own included: nothing else happens until one is taken.
        if (bindPressed(state, input, bindings, now)) {
            state.capturing = false;
            playSound(Sound::Decide);
        }
        endInputFrame(input);
        return Scene::KeyConfig;
    }
    if (pointing.decide && pointedRow == kKeyConfigRows) return leave();
    if (pointing.decide && pointedRow < kKeyConfigRows && isDirection(kRowActions[pointedRow])) {
        state.row = pointedRow;
        state.capturing = true;
    } else if (steps(Up)) {
        if (state.row != 0) --state.row;
        state.stamp = now;
    } else if (steps(Down)) {
        if (state.row != kKeyConfigRows) ++state.row;
        state.stamp = now;
    } else if (steps(Left) || previousDevice) {
        if (state.device != 0) --state.device;
        state.stamp = now;
        state.prepared = false;
    } else if (steps(Right) || nextDevice) {
        if (state.device < in::padCount() && state.device < 2) ++state.device;
        state.stamp = now;
        state.prepared = false;
    } else if (pointedRow != state.row) {
        state.row = pointedRow;
        state.stamp = now;
    } else if (state.row == kKeyConfigRows) {
        if (isPressed(input, Decide)) return leave();
    } else if (isDirection(kRowActions[state.row])) {
        if (isPressed(input, Decide)) {
            state.capturing = true;
            state.stamp = now;
        }
    } else {
        const KeyBinding before = bindings[static_cast<size_t>(state.device)];
        bindHeld(state, input, bindings, now);
        if (bindings[static_cast<size_t>(state.device)].entries != before.entries) playSound(Sound::Decide);
    }
    if (state.row != rowBefore || state.device != deviceBefore) playSound(Sound::MenuStep);
    endInputFrame(input);
    return Scene::KeyConfig;
}
