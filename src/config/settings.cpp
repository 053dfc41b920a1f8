/*
 * Reads and writes settings.txt through one table, kSettingEntries, which binds each name in the
 * file to an int field of Settings and its range, and kSettingWords, which binds the two text
 * entries. parseSettings starts from a default Settings, takes every known, unrepeated, in-range
 * line, and reports whether any line was refused. formatSettings writes both tables back in their
 * order. readSettingsFile reads at most kLargestFile bytes through readFileStart and rewrites the
 * file after a first start or any fault, so the error is shown once. languageInSettingsFile runs
 * the same parse without any message.
 */
#include "config/settings.h"

#include <array>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "config/atomic_file.h"
#include "config/number_stream.h"
#include "platform/game_folders.h"
#include "platform/kit.h"

namespace {

// Each list gives one text per value from its entry's minValue up, passed through tr only when
// shown, so a list must hold maxValue - minValue + 1 texts in the order of the values.
constexpr const char* kDisplayTexts[] = {trLater("ウィンドウ"), trLater("フルスクリーン")};
constexpr const char* kScaleTexts[] = {trLater("自動"), trLater("1倍"), trLater("2倍"), trLater("3倍"), trLater("4倍")};
constexpr const char* kPaceTexts[] = {trLater("速い"), trLater("ふつう"), trLater("ゆっくり")};
constexpr const char* kBattleSceneTexts[] = {trLater("すべて"), trLater("コンピュータのみ省略"), trLater("なし")};
constexpr const char* kConfirmTexts[] = {trLater("しない"), trLater("する")};
constexpr const char* kMinimapTexts[] = {trLater("表示しない"), trLater("表示する")};
// Each language by its own name, in every language.
constexpr const char* kLanguageTexts[] = {"日本語", "English"};

// Row order is the order formatSettings writes and the index of parseSettings' seen flags;
// findEntry searches the rows by their name.
constexpr SettingEntry kSettingEntries[] = {
    {"display", trLater("画面"), &Settings::display, kDisplayWindow, kDisplayFullscreen, kDisplayTexts},
    {"window_scale", trLater("ウィンドウの大きさ"), &Settings::windowScale, 0, 4, kScaleTexts},
    {"computer_pace", trLater("コンピュータの速さ"), &Settings::computerPace, kPaceFast, kPaceSlow, kPaceTexts},
    {"music_volume", trLater("音楽の音量"), &Settings::musicVolume, 0, 10, nullptr},
    {"effects_volume", trLater("効果音の音量"), &Settings::effectsVolume, 0, 10, nullptr},
    {"battle_scenes", trLater("戦闘シーン"), &Settings::battleScenes, kBattleScenesAll, kBattleScenesNone, kBattleSceneTexts},
    {"confirm_end_turn", trLater("ターン終了の確認"), &Settings::confirmEndTurn, 0, 1, kConfirmTexts},
    {"key_repeat_delay", trLater("キーリピートの開始"), &Settings::keyRepeatDelay, 50, 1000, nullptr, 10, " ms"},
    {"key_repeat_rate", trLater("キーリピートの間隔"), &Settings::keyRepeatRate, 20, 500, nullptr, 10, " ms"},
    {"minimap", trLater("ミニマップ"), &Settings::minimap, 0, 1, kMinimapTexts},
    {"language", kLanguageLabel, &Settings::language, kLanguageJapanese, kLanguageCount - 1, kLanguageTexts},
};

// Far more than any settings file; a bigger one is not ours and is read no further.
constexpr std::streamsize kLargestFile = 64 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The whitespace-separated words of one line.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    // Each pass skips blanks, then takes one run of non-blanks; trailing blanks leave an empty
    // run, which is dropped. Example: " a  b " gives {"a", "b"}.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal integer of at most nine digits, so it always fits an int.
bool parseValue(const std::string& word, int& value) {
    // word comes from wordsOf, which keeps only non-empty runs, so word[0] exists. A lone "-"
    // fails, "-0" gives 0, and a leading '+' fails as a non-digit.
    size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size() || word.size() - i > 9) return false;
    int magnitude = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return false;
        magnitude = magnitude * 10 + (word[i] - '0');
    }
    value = word[0] == '-' ? -magnitude : magnitude;
    return true;
}

// -1 when no row has the name, which parseSettings counts as a fault.
int findEntry(const std::string& name) {
    for (size_t i = 0; i < std::size(kSettingEntries); ++i)
        if (name == kSettingEntries[i].name) return static_cast<int>(i);
    return -1;
}

// Takes the text already in the language in force: the catalog's template gathers only the texts
// written inside tr().
void showError(const std::string& text) { sys::messageBox(text, tr("エラー"), sys::kBoxOk); }

// Missing when the stream cannot be opened, Unreadable when the read sets badbit, Read otherwise.
enum class FileStart { Missing, Unreadable, Read };

// The first kLargestFile bytes of the file. tooLarge tells that there was more. A folder of that
// name opens like a file and then fails to read: it holds no settings, and is no first start.
FileStart readFileStart(const std::string& path, std::string& text, bool& tooLarge) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileStart::Missing;
    // One byte past the limit is read so that a file longer than kLargestFile can be told apart
    // from one exactly that long.
    text.assign(static_cast<size_t>(kLargestFile) + 1, '\0');
    in.read(text.data(), kLargestFile + 1);
    // A short file ends the read at end of file; gcount then gives what was actually read, which
    // is kept.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return FileStart::Unreadable;
    tooLarge = static_cast<std::streamsize>(text.size()) > kLargestFile;
    if (tooLarge) text.resize(static_cast<size_t>(kLargestFile));
    return FileStart::Read;
}

// The words kept beside the numbers.
constexpr std::pair<const char*, std::string Settings::*> kSettingWords[] = {
    {"server", &Settings::server},
    {"server_name", &Settings::serverName},
};

}  // namespace

// Bytes at or below space (the control characters and space itself) and DEL are refused; bytes
// from 0x80 up pass, so UTF-8 names get through.
bool settingWord(const std::string& word) {
    if (word.empty() || word.size() > 255) return false;
    for (unsigned char c : word)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::span<const SettingEntry> settingEntries() { return kSettingEntries; }

// A value out of range, or an entry without texts, shows the number and unit: key_repeat_delay at
// 150 gives "150 ms". Language names skip tr.
std::string settingValueText(const SettingEntry& entry, int value) {
    if (entry.valueTexts == nullptr || value < entry.minValue || value > entry.maxValue)
        return std::to_string(value) + (entry.unit != nullptr ? entry.unit : "");
    if (entry.field == &Settings::language) return entry.valueTexts[value - entry.minValue];
    return tr(entry.valueTexts[value - entry.minValue]);
}

bool parseSettings(const std::string& text, Settings& settings) {
    // The result is built from defaults, not from the settings passed in: a field the text lacks
    // is reset to its default in settings.
    Settings parsed;
    std::array<bool, std::size(kSettingEntries)> seen{};  // a repeated entry is a fault
    std::array<bool, std::size(kSettingWords)> seenWord{};
    bool clean = true;
    for (const std::string& line : linesOf(text)) {
        std::vector<std::string> words = wordsOf(line);
        if (words.empty()) continue;
        bool aWord = false;
        // A line whose first word names a word entry is settled here and never reaches the numeric
        // rows. seenWord is set even on a faulty line, so a later good line for the same word is
        // refused too.
        for (size_t w = 0; w < std::size(kSettingWords); ++w) {
            if (words[0] != kSettingWords[w].first) continue;
            aWord = true;
            if (words.size() != 2 || seenWord[w] || !settingWord(words[1])) clean = false;
            else parsed.*kSettingWords[w].second = words[1];
            seenWord[w] = true;
        }
        if (aWord) continue;
        // A line with any word count other than two is a fault.
        const int index = words.size() == 2 ? findEntry(words[0]) : -1;
        int value = 0;
        if (index < 0 || seen[static_cast<size_t>(index)] || !parseValue(words[1], value)) {
            clean = false;
            continue;
        }
        const SettingEntry& entry = kSettingEntries[index];
        // seen is set before the range check, so a repeat after an out-of-range line is also a
        // fault, and the field keeps its default.
        seen[static_cast<size_t>(index)] = true;
        if (value < entry.minValue || value > entry.maxValue) {
            clean = false;
            continue;
        }
        parsed.*entry.field = value;
    }
    // A missing entry is no fault: a file written before that entry existed lacks it, and it
    // keeps its default until the file is next written.
    settings = parsed;
    return clean;
}

std::string formatSettings(const Settings& settings) {
    std::string text;
    for (const SettingEntry& entry : kSettingEntries)
        text += std::string(entry.name) + " " + std::to_string(settings.*entry.field) + "\r\n";
    for (const auto& [name, field] : kSettingWords)
        if (settingWord(settings.*field)) text += std::string(name) + " " + settings.*field + "\r\n";
    return text;
}

std::string settingsPath() { return pathIn(gameFolders().settings, kSettingsFile); }

int languageInSettingsFile(const std::string& path) {
    std::string text;
    bool tooLarge = false;
    Settings settings;
    // The parse's result is ignored: a damaged file still yields whatever language it held right,
    // or the default.
    if (readFileStart(path, text, tooLarge) == FileStart::Read) parseSettings(text, settings);
    return settings.language;
}

void readSettingsFile(Settings& settings, const std::string& path) {
    std::string text;
    bool tooLarge = false;
    const FileStart start = readFileStart(path, text, tooLarge);
    // A missing file is written at once with the defaults and no message.
    if (start == FileStart::Missing) {
        settings = Settings{};
        writeSettingsFile(settings, path);
        return;
    }
    // Unreadable means defaults and a rewrite. A clean parse of a file within the limit returns
    // untouched; a fault, or a file too large (parsed from its first kLargestFile bytes only),
    // shows the message and is rewritten with what was kept.
    if (start == FileStart::Unreadable)
        settings = Settings{};
    else if (parseSettings(text, settings) && !tooLarge)
        return;
    showError(tr("設定ファイルに読めない項目がありました。その項目はデフォルト設定を使用します"));
    writeSettingsFile(settings, path);
}

void writeSettingsFile(const Settings& settings, const std::string& path) {
    if (!replaceFileContents(path, formatSettings(settings))) showError(tr("設定ファイルの書き込みに失敗しました"));
}
