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

const char* kRowLabels[3] = {trLater("決定"), trLater("キャンセル"), trLater("高速移動")};

bool isArrowKey(int code) { return code == 200 || code == 203 || code == 205 || code == 208; }

int highestBit(int mask) {
    for (int b = 31; b >= 0; --b)
        if (static_cast<uint32_t>(mask) & (1u << b)) return b;
    return -1;
}

void drawScreen(const KeyConfigState& state, const BindingTable& bindings) {
    const gfx::Color white = gfx::color(255, 255, 255);
    for (int r = 0; r < 3; ++r) gfx::text(0, 20 + 20 * r, tr(kRowLabels[r]), white);
    gfx::text(120, 80, tr("キーコンフィグの終了"), white);
    // How the screen works, for a player who has never seen it.
    static const char* const kHelp[] = {
        trLater("↑↓: 項目を選ぶ　←→: キーボードとジョイパッドの切り替え"),
        trLater("項目を選んで割り当てるキー(ボタン)を押す。他の項目と同じなら入れ替え"),
        trLater("「キーコンフィグの終了」で決定: 保存してタイトルに戻る"),
    };
    for (int i = 0; i < 3; ++i) gfx::text(0, 420 + 20 * i, tr(kHelp[i]), white);
    if (state.device != 0) gfx::text(100, 0, "←", white);
    if (state.device != in::padCount() && state.device < 2) gfx::text(210, 0, "→", white);
    const KeyBinding& row = bindings[static_cast<size_t>(state.device)];
    if (state.device == 0) {
        gfx::text(120, 0, tr("キーボード"), white);
        for (int r = 0; r < 3; ++r) gfx::textf(120, 20 + 20 * r, white, "%s", keyName(row.entries[4 + r]).c_str());
    } else {
        gfx::text(120, 0, trFormat("ジョイパッド%d", state.device - 1), white);
        for (int r = 0; r < 3; ++r)
            gfx::text(120, 20 + 20 * r, trFormat("ボタン%d", highestBit(row.entries[static_cast<size_t>(4 + r)]) - 3), white);
    }
    gfx::setBlend(1, 128);
    gfx::rect(120, 20 + 20 * state.row, 200, 36 + 20 * state.row, white, true);
    gfx::setBlend(0, 255);
}

// Gives entry of row the value taken. Another of the three actions that already answers to it
// gets the entry's old value instead, so two actions never share a key: Decide and Cancel on one
// key would end a turn where the player meant to close a menu.
void bindSwapping(KeyBinding& row, size_t entry, int value, bool keyboard) {
    for (size_t other = 4; other < 7; ++other) {
        if (other == entry) continue;
        const bool shared = keyboard ? row.entries[other] == value
                                     : (static_cast<uint32_t>(row.entries[other]) & static_cast<uint32_t>(value)) != 0;
        if (shared) row.entries[other] = row.entries[entry];
    }
    row.entries[entry] = value;
}

// Takes a held key or button as the new binding of the selected row.
void bindHeld(KeyConfigState& state, PlayerInput& input, BindingTable& bindings, int now) {
    const size_t entry = static_cast<size_t>(4 + state.row);
    if (state.device == 0) {
        for (int k = 0; k < 256; ++k) {
            if (isArrowKey(k) || !input.keysNow[static_cast<size_t>(k)]) continue;
            bindSwapping(bindings[0], entry, k, true);
            state.stamp = now;
            return;
        }
        return;
    }
    // A direction held with a button means the player is moving, not choosing a button.
    if (isHeld(input, Up) || isHeld(input, Right) || isHeld(input, Down) || isHeld(input, Left)) return;
    for (int b = 4; b < 32; ++b) {
        if (!(input.padNow & (1u << b))) continue;
        bindSwapping(bindings[static_cast<size_t>(state.device)], entry, static_cast<int>(1u << b), false);
        state.stamp = now;
        return;
    }
}

}  // namespace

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
        return isPressed(input, action) || (isHeld(input, action) && elapsedSince(now, state.stamp) >= kRepeatDelayMs);
    };
    const int rowBefore = state.row;
    const int deviceBefore = state.device;
    // The mouse: the rows (a click on one chooses it; on the last one it leaves) and the arrows
    // beside the device's name.
    const in::Mouse mouse = in::mouse();
    int pointedRow = state.row;
    const MenuPointing pointing = pointAtMenu(mouse, {0, 20, 280, 20, 4}, pointedRow);
    const bool previousDevice = state.device != 0 && leftClickedIn(mouse, 96, 0, 120, 20);
    const bool nextDevice = leftClickedIn(mouse, 206, 0, 230, 20);
    auto leave = [&]() {
        playSound(Sound::Decide);
        state.stamp = now;
        state.prepared = false;
        state.row = 0;
        endInputFrame(input);
        writeConfigFile(bindings, configPath);
        return Scene::Title;
    };
    if (pointing.decide && pointedRow == 3) return leave();
    if (steps(Up)) {
        if (state.row != 0) --state.row;
        state.stamp = now;
    } else if (steps(Down)) {
        if (state.row != 3) ++state.row;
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
    } else if (state.row == 3) {
        if (isPressed(input, Decide)) return leave();
    } else {
        const KeyBinding before = bindings[static_cast<size_t>(state.device)];
        bindHeld(state, input, bindings, now);
        if (bindings[static_cast<size_t>(state.device)].entries != before.entries) playSound(Sound::Decide);
    }
    if (state.row != rowBefore || state.device != deviceBefore) playSound(Sound::MenuStep);
    endInputFrame(input);
    return Scene::KeyConfig;
}
