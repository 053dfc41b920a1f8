/*
 * Records a match as replay lines, held in a ReplayRecorder and appended to its file as they come;
 * it also names replay files and prunes the folder. startRecording comes first: it resets the
 * recorder and writes the header. recordCommands then takes the command log from written onward,
 * adding a hash item after each end of turn, and recordWinner adds the result once. Each batch
 * opens, appends to and closes the file, so lines already written stay on disk.
 */
#include "session/replay_recorder.h"

#include <cstdio>
#include <filesystem>

#include "platform/kit.h"

namespace {

// False when the file does not open, the write comes up short, or closing fails.
bool append(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && whole;
}

}  // namespace

constexpr const char* kNetworkMark = "@net";

std::string replayFileName(const std::string& dateTime, const std::string& mapName, bool network) {
    std::string name;
    int digits = 0;
    // Only the digits of dateTime are kept, and a '-' goes before the ninth, so fourteen digits
    // become eight, '-', six.
    for (char c : dateTime) {
        if (c < '0' || c > '9') continue;
        // The day's eight digits, then the time's.
        if (digits++ == 8) name += '-';
        name += c;
    }
    name += "_";
    // Each byte of a UTF-8 name outside the plain set becomes its own '_', so a letter of several
    // bytes gives several.
    for (unsigned char c : mapName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        name += plain ? static_cast<char>(c) : '_';
    }
    if (network) name += kNetworkMark;
    return name + kReplayExtension;
}

bool replayFromNetwork(const std::string& fileName) {
    // The mark stands after the map's name, before a "-2" that keeps two of one second apart.
    return fileName.find(kNetworkMark) != std::string::npos;
}

namespace {

// A disk that fills up or a folder taken away ends the file; the record in memory goes on.
void appendToFile(ReplayRecorder& recorder, const std::string& text) {
    // With no path nothing is written. A failed append clears the path, so later lines stay in
    // memory only, and fileFailed stays set for the caller to report.
    if (recorder.path.empty() || append(recorder.path, text)) return;
    recorder.path.clear();
    recorder.fileFailed = true;
}

}  // namespace

bool startRecording(ReplayRecorder& recorder, const std::string& path, const Replay& header, int day, int side) {
    recorder = ReplayRecorder{};
    recorder.recording = true;
    recorder.header = replayHeader(header);
    // Example: day 3 with side 1 to move gives 7.
    recorder.firstTurn = 2 * day + side;
    if (path.empty()) return true;
    std::error_code ec;
    // The file is opened for appending, so an existing file is removed first; otherwise its old
    // lines would stay ahead of the new header.
    std::filesystem::remove(path, ec);
    if (!append(path, recorder.header)) {
        recorder.fileFailed = true;
        return false;
    }
    recorder.path = path;
    return true;
}

std::string itemLine(const ReplayItem& item) {
    return item.isHash ? hashLine(item.day, item.side, item.hash) : commandLine(item.day, item.command);
}

void recordCommands(ReplayRecorder& recorder, const std::vector<Command>& log, int day, uint64_t positionHash) {
    // Nothing to do when not recording or when the log has gained no commands since the last call.
    if (!recorder.recording || recorder.written >= log.size()) return;
    std::string text;
    for (; recorder.written < log.size(); ++recorder.written) {
        const Command& c = log[recorder.written];
        recorder.items.push_back(ReplayItem{false, day, c.side, c, 0});
        text += itemLine(recorder.items.back());
        if (c.kind == CommandKind::EndTurn) {
            // The hash item follows its end-of-turn command, with the same day and side, and
            // carries positionHash.
            recorder.items.push_back(ReplayItem{true, day, c.side, Command{}, positionHash});
            text += itemLine(recorder.items.back());
        }
    }
    // Every line of one call goes to the file in a single append.
    appendToFile(recorder, text);
}

void recordWinner(ReplayRecorder& recorder, int winner) {
    // ended lets the result line be written only once, whatever later calls bring.
    if (!recorder.recording || recorder.ended) return;
    recorder.ended = true;
    recorder.winner = winner;
    appendToFile(recorder, resultLine(winner));
}

void stopRecording(ReplayRecorder& recorder) { recorder = ReplayRecorder{}; }

std::string recordText(const ReplayRecorder& recorder) {
    // Built the same way the file is written, so it matches the file's text unless the file
    // failed.
    std::string text = recorder.header;
    for (const ReplayItem& item : recorder.items) text += itemLine(item);
    if (recorder.ended) text += resultLine(recorder.winner);
    return text;
}

void pruneReplays(const std::string& folder, int kept) {
    std::vector<std::string> names;
    if (!sys::listFiles(folder, kReplayExtension, names)) return;
    // The names begin with the date and time: in byte order, the oldest come first.
    const int extra = static_cast<int>(names.size()) - (kept - 1);
    for (int i = 0; i < extra; ++i) {
        std::error_code ec;
        std::filesystem::remove(folder + "/" + names[static_cast<size_t>(i)], ec);
    }
}
