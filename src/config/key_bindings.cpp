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

bool parseBindings(NumberStream& stream, BindingTable& parsed) {
    for (size_t row = 0; row < parsed.size(); ++row) {
        for (int& entry : parsed[row].entries) {
            if (!readNumber(stream, entry)) return false;
            if (row == 0 && !isKeyCode(entry)) return false;
        }
    }
    // Whatever follows the 21st number is not ours to judge.
    return true;
}

std::string formatBindings(const BindingTable& table) {
    std::string text;
    for (const KeyBinding& row : table) {
        for (size_t i = 0; i < row.entries.size(); ++i) {
            text += std::to_string(row.entries[i]);
            // The file has always been written in text mode on Windows, so its lines end CR LF.
            text += i + 1 < row.entries.size() ? " " : "\r\n";
        }
    }
    return text;
}

void showError(const std::string& text) { sys::messageBox(text, tr("エラー"), sys::kBoxOk); }

}  // namespace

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
    const bool complete = parseBindings(stream, parsed);
    if (complete) {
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
