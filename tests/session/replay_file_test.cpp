// A replay's text as read back: a last line torn off by a crash is left out of a file (and said),
// refused in a text that should be whole, and damages the file when it falls in the header or the
// start position; nothing may follow the result line.
#include <gtest/gtest.h>

#include <string>

#include "session/replay_file.h"

namespace {

// A small replay: the header, a start position of two lines (not read here), then day 1's moves.
const std::string kHeader =
    "vortmark-replay 1\n"
    "date 2026-12-14 06:30:12\n"
    "map 02_outpost\n"
    "tables 0123456789abcdef\n"
    "player 0 0 Red\n"
    "player 1 1 Blue\n"
    "start\n";
const std::string kStart = "15\r\n10\r\nend\n";
const std::string kLines =
    "c 1 0 buy 1 5 12\n"
    "c 1 0 end\n"
    "h 1 0 00000000000000ff\n";
const std::string kWhole = kHeader + kStart + kLines;
constexpr int kWholeLines = 13;

struct Torn {
    const char* what;
    std::string text;
    // Left out: the items still read and the torn line's number; cutLine 0 when the file is
    // damaged even so.
    size_t itemsLeft;
    int cutLine;
    const char* refusal;  // part of the reason when it is refused
};

void PrintTo(const Torn& t, std::ostream* os) { *os << t.what; }

class TornReplayText : public ::testing::TestWithParam<Torn> {};

TEST_P(TornReplayText, IsReadToItsLastWholeLineOrRefused) {
    const Torn& t = GetParam();
    Replay left;
    std::string error;
    const bool read = parseReplay(t.text, left, error, ReplayCut::LeftOut);
    if (t.cutLine == 0) {
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(t.refusal), std::string::npos) << error;
    } else {
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(left.items.size(), t.itemsLeft);
        EXPECT_EQ(left.cutLine, t.cutLine);
        EXPECT_EQ(left.winner, -1);
    }
    // Asked for whole text, every torn one is refused, and says where.
    Replay whole;
    error.clear();
    EXPECT_FALSE(parseReplay(t.text, whole, error, ReplayCut::Refused));
    EXPECT_NE(error.find(t.refusal), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Replay, TornReplayText,
    ::testing::Values(
        // "c 1 0 buy 1 5 1" reads as a buy at another factory: the torn line is never taken.
        Torn{"a buy torn to another buy", kHeader + kStart + "c 1 0 buy 1 5 1", 0, 11, "11行目: 行の途中で切れています"},
        Torn{"a hash torn", kWhole.substr(0, kWhole.size() - 5), 2, kWholeLines, "13行目: 行の途中で切れています"},
        Torn{"only the line end missing", kWhole.substr(0, kWhole.size() - 1), 2, kWholeLines,
             "13行目: 行の途中で切れています"},
        Torn{"a player line torn", kHeader.substr(0, kHeader.find("player 1") + 5), 0, 0, "6行目: 行の途中で切れています"},
        Torn{"the start position torn", kHeader + "15\r\n1", 0, 0, "9行目: 行の途中で切れています"},
        Torn{"its end line torn", kHeader + "15\r\n10\r\nen", 0, 0, "10行目: 行の途中で切れています"},
        Torn{"a line torn after the result", kWhole + "result 0\nc 1", 0, 0, "15行目: 勝敗の後に行があります"}),
    [](const ::testing::TestParamInfo<Torn>& info) { return "case" + std::to_string(info.index); });

TEST(ReplayText, AWholeTextIsReadInEitherWay) {
    for (ReplayCut cut : {ReplayCut::Refused, ReplayCut::LeftOut}) {
        Replay r;
        std::string error;
        ASSERT_TRUE(parseReplay(kWhole + "result 1\n", r, error, cut)) << error;
        EXPECT_EQ(r.items.size(), 3u);
        EXPECT_EQ(r.items[0].command.factory[1], 12);
        EXPECT_EQ(r.cutLine, 0);
        EXPECT_EQ(r.winner, 1);
        EXPECT_EQ(r.start, "15\r\n10\r\n");
    }
}

// The result is the last line written: a line after it, even a blank one, is refused.
TEST(ReplayText, NothingFollowsTheResultLine) {
    for (const char* after : {"c 1 1 end\n", "\n", "result 1\n"}) {
        Replay r;
        std::string error;
        EXPECT_FALSE(parseReplay(kWhole + "result 0\n" + after, r, error, ReplayCut::LeftOut)) << after;
        EXPECT_NE(error.find("15行目: 勝敗の後に行があります"), std::string::npos) << error;
    }
}

// The header alone, as a list reads it from a file's first bytes: where the start position begins,
// and the same reasons as the whole file's reader.
TEST(ReplayText, TheHeaderReadsFromTheFirstBytesAlone) {
    Replay r;
    std::string error;
    EXPECT_EQ(parseReplayHeader(kWhole, r, error), kHeader.size());
    EXPECT_EQ(r.mapName, "02_outpost");
    EXPECT_EQ(r.seats[1].name, "Blue");
    EXPECT_EQ(r.seats[1].type, 1);
    EXPECT_EQ(parseReplayHeader(kHeader.substr(0, kHeader.size() - 3), r, error), 0u);
    EXPECT_NE(error.find("7行目: 行の途中で切れています"), std::string::npos) << error;

    // A map line beyond the bound: refused by both, though its file's first bytes hold no line end.
    const std::string longMap = "vortmark-replay 1\ndate 2026-12-14 06:30:12\nmap " + std::string(kLongestHeaderLine, 'x');
    std::string headError, wholeError;
    EXPECT_EQ(parseReplayHeader(longMap, r, headError), 0u);
    EXPECT_FALSE(parseReplay(longMap + "\n" + kWhole.substr(kHeader.find("tables")), r, wholeError));
    EXPECT_EQ(headError, wholeError);
    EXPECT_NE(headError.find("3行目: 行が長すぎます"), std::string::npos) << headError;
}

}  // namespace
