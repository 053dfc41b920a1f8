/*
 * Appends a match's replay to its file while the match is played. startRecording replaces the file
 * with the header; recordCommands adds the log's new commands; recordWinner adds the result once.
 * Each call opens the file, appends and closes it. A failed write clears path, which turns every
 * later call into a no-op.
 */
#include "match/replay_recorder.h"

#include <cstdio>
#include <filesystem>

#include "platform/kit.h"

namespace {

bool append(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The fclose result counts too, since buffered data can fail to be written on close.
    return std::fclose(file) == 0 && whole;
}

}  // namespace

std::string replayFileName(const std::string& dateTime, const std::string& mapName) {
    std::string name;
    for (char c : dateTime)
        if (c >= '0' && c <= '9') name += c;
    // A dash goes after eight digits: 14 digits become 8, '-', 6.
    if (name.size() >= 8) name.insert(8, "-");
    name += "_";
    for (unsigned char c : mapName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        name += plain ? static_cast<char>(c) : '_';
    }
    return name + kReplayExtension;
}

bool startRecording(ReplayRecorder& recorder, const std::string& path, const Replay& header) {
    recorder = ReplayRecorder{};
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!append(path, replayHeader(header))) return false;
    recorder.path = path;
    return true;
}

void recordCommands(ReplayRecorder& recorder, const std::vector<Command>& log, int day, uint64_t positionHash) {
    if (recorder.path.empty() || recorder.written >= log.size()) return;
    std::string text;
    for (; recorder.written < log.size(); ++recorder.written) {
        const Command& c = log[recorder.written];
        text += commandLine(day, c);
        // Every EndTurn in one call gets the same positionHash, the one passed in.
        if (c.kind == CommandKind::EndTurn) text += hashLine(day, c.side, positionHash);
    }
    // A disk that fills up ends the recording; the match itself goes on.
    if (!append(recorder.path, text)) recorder.path.clear();
}

void recordWinner(ReplayRecorder& recorder, int winner) {
    if (recorder.path.empty() || recorder.ended) return;
    recorder.ended = true;
    if (!append(recorder.path, resultLine(winner))) recorder.path.clear();
}

void stopRecording(ReplayRecorder& recorder) { recorder = ReplayRecorder{}; }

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
