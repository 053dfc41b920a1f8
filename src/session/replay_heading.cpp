/*
 * Fills a ReplayHeading from the file's size, its first kReplayHeadingBytes and its last few
 * bytes, and nothing in between. The head goes through parseReplayHeader and the tail through
 * resultOfLastLine. A file no longer than the head uses the head as its tail.
 */
#include "session/replay_heading.h"
#include "platform/catalog.h"

#include <cstdio>
#include <filesystem>

namespace {

// "result N" and its line end, with room for a CR and the end of the line before.
constexpr long kTailBytes = 16;

// The winner a text's last line names, -1 when it names none.
int resultOfLastLine(std::string_view tail) {
    // A tail without a final line end may be a torn last line, so it names no winner.
    if (tail.empty() || tail.back() != '\n') return -1;
    tail.remove_suffix(1);
    if (!tail.empty() && tail.back() == '\r') tail.remove_suffix(1);
    // Example: the tail "...\nresult 1\r\n" loses its "\r\n" and leaves the line "result 1", which
    // gives 1. With no '\n' left, the whole tail is the line.
    const size_t lineStart = tail.rfind('\n');
    const std::string_view line = lineStart == std::string_view::npos ? tail : tail.substr(lineStart + 1);
    if (line == "result 0") return 0;
    if (line == "result 1") return 1;
    return -1;
}

}  // namespace

bool readReplayHeading(const std::string& path, ReplayHeading& heading, std::string& error) {
    heading = ReplayHeading{};
    std::error_code ec;
    heading.size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = tr("リプレイファイルが開けません");
        return false;
    }
    heading.tooLarge = heading.size > kLargestReplay;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = tr("リプレイファイルが開けません");
        return false;
    }
    std::string head(kReplayHeadingBytes, '\0');
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::string tail;
    if (heading.size <= head.size()) {
        tail = head;
    } else if (std::fseek(file, -kTailBytes, SEEK_END) == 0) {
        tail.resize(static_cast<size_t>(kTailBytes));
        tail.resize(std::fread(tail.data(), 1, tail.size(), file));
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = tr("リプレイファイルが読めません");
        return false;
    }
    // parseReplayHeader sets error itself when it returns 0.
    if (parseReplayHeader(head, heading.header, error) == 0) return false;
    heading.header.winner = resultOfLastLine(tail);
    return true;
}
