#include "config/key_bindings.h"
#include "platform/catalog.h"

#include "config/atomic_file.h"
#include "config/number_stream.h"
#include "platform/game_folders.h"
#include "platform/kit.h"

namespace {

void fillDefaults(BindingTable& table) {
    table[0].entries = kKeyboardDefaults;
    for (size_t row = 1; row < table.size(); ++row) table[row].entries = kPadDefaults;
}

// Every use of a keyboard entry indexes the 256 key states.
bool isKeyCode(int code) { return code >= 0 && code <= 255; }

// The first seven entries of every row: the 21 numbers config.txt has always begun with.
bool parseFirstActions(NumberStream& stream, BindingTable& parsed) {
    for (size_t row = 0; row < parsed.size(); ++row) {
        for (size_t action = 0; action < kFirstActionCount; ++action) {
            int& entry = parsed[row].entries[action];
            if (!readNumber(stream, entry)) return false;
            if (row == 0 && !isKeyCode(entry)) return false;
        }
    }
    return true;
}

// The later actions of every row, in one line after the first three. Taken only whole: a file
// written before they existed ends after 21 numbers (or holds something of its own after them,
// which a reader of three lines always let be), and keeps them as they were.
void parseLaterActions(NumberStream& stream, BindingTable& parsed) {
    BindingTable later = parsed;
    for (size_t row = 0; row < later.size(); ++row) {
        for (size_t action = kFirstActionCount; action < kActionCount; ++action) {
            int& entry = later[row].entries[action];
            if (!readNumber(stream, entry)) return;
            if (row == 0 && !isKeyCode(entry)) return;
        }
    }
    parsed = later;
}

std::string formatBindings(const BindingTable& table) {
    std::string text;
    // The file has always been written in text mode on Windows, so its lines end CR LF.
    for (const KeyBinding& row : table) {
        for (size_t i = 0; i < kFirstActionCount; ++i) text += std::to_string(row.entries[i]) + (i + 1 < kFirstActionCount ? " " : "\r\n");
    }
    // A reader of three lines stops after their 21 numbers and never sees this one.
    for (size_t row = 0; row < table.size(); ++row) {
        for (size_t i = kFirstActionCount; i < kActionCount; ++i) {
            text += std::to_string(table[row].entries[i]);
            text += row + 1 < table.size() || i + 1 < kActionCount ? " " : "\r\n";
        }
    }
    return text;
}

void showError(const std::string& text) { sys::messageBox(text, tr("エラー"), sys::kBoxOk); }

}  // namespace

int boundEntry(const BindingTable& table, size_t row, int action) {
    const auto& entries = table[row].entries;
    const int entry = entries[static_cast<size_t>(action)];
    if (action < kFirstActionCount) return entry;
    if (row == 0) {
        for (int earlier = 0; earlier < kFirstActionCount; ++earlier)
            if (entries[static_cast<size_t>(earlier)] == entry) return -1;
        return entry;
    }
    uint32_t mask = static_cast<uint32_t>(entry);
    for (int earlier = 0; earlier < kFirstActionCount; ++earlier) mask &= ~static_cast<uint32_t>(entries[static_cast<size_t>(earlier)]);
    return static_cast<int>(mask);
}

void setDefaultBindings(std::array<PlayerInput, 2>& inputs, BindingTable& table) {
    fillDefaults(table);
    for (PlayerInput& input : inputs) input.bindings = &table;
}

std::string keyBindingsPath() { return pathIn(gameFolders().settings, "config.txt"); }

void readConfigFile(BindingTable& table, const std::string& path) {
    const char* const failure = trLater("コンフィグファイルの読み込みに失敗しました。デフォルト設定を使用します");
    NumberStream stream;
    if (!openNumberStream(stream, path)) {
        // No file yet: the table as it stands (the defaults at start-up) becomes the file.
        showError(tr(failure));
        writeConfigFile(table, path);
        return;
    }
    BindingTable parsed = table;
    if (parseFirstActions(stream, parsed)) {
        parseLaterActions(stream, parsed);
        table = parsed;
        return;
    }
    showError(tr(failure));
    fillDefaults(table);
    writeConfigFile(table, path);
}

void writeConfigFile(const BindingTable& table, const std::string& path) {
    if (!replaceFileContents(path, formatBindings(table))) showError(tr("コンフィグファイルの書き込みに失敗しました"));
}
