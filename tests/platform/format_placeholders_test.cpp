// A translation is the format of the values its Japanese text is given: it must read the same
// ones, in kind and number, or printf reads an int as a string.
#include "platform/format_placeholders.h"

#include <gtest/gtest.h>

namespace {

// One case for placeholderMismatch, in order: the case's name for gtest's output, the Japanese
// format, the translation, and the expectation. The expectation is an empty string when the two
// must agree, or a fragment that must appear somewhere in the returned message, so that each case
// holds only the telling part of the wording.
struct PlaceholderPair {
    const char* what;
    const char* japanese;
    const char* translation;
    const char* why;  // "" when they agree; otherwise a part of what is said
};

// gtest prints a parameter with this overload when a case fails; naming the case keeps it from
// dumping the struct's bytes, which here are only pointers.
void PrintTo(const PlaceholderPair& c, std::ostream* os) { *os << c.what; }

class PlaceholderPairs : public ::testing::TestWithParam<PlaceholderPair> {};

// An empty message means agreement. A why whose first character is '\0' asks for exactly that; any
// other why is only searched for inside the message, which is streamed on failure.
TEST_P(PlaceholderPairs, AgreeOnlyWhenTheyReadTheSameArguments) {
    const PlaceholderPair& c = GetParam();
    const std::string why = placeholderMismatch(c.japanese, c.translation);
    if (*c.why == '\0')
        EXPECT_EQ(why, "");
    else
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
}

// Pairs that read the same arguments in the same kinds. Flags, width and precision change nothing.
// Letters of one kind stand for each other: %d with %i, %x with %u, %e with %g. Numbered
// placeholders may reorder as long as each number keeps the Japanese kind, and %% reads no
// argument.
INSTANTIATE_TEST_SUITE_P(
    Agree, PlaceholderPairs,
    ::testing::Values(
        PlaceholderPair{"the same", "%d日目 %sのターン", "Day %d  %s's turn", ""},
        PlaceholderPair{"no placeholders", "設定の終了", "Done", ""},
        PlaceholderPair{"reordered by number", "%sの地形番号%lldは地形表にありません(0から%d)",
                        "The terrain number %2$lld of %1$s is not in the terrain table (0 to %3$d)", ""},
        PlaceholderPair{"numbered in the source's order", "%d→%d 無傷", "%1$d→%2$d unhurt", ""},
        PlaceholderPair{"percent signs are no placeholders", "%d%%", "%d %% done", ""},
        PlaceholderPair{"width, precision and flags", "%d %s %f", "%-5d %.3s %+08.2f", ""},
        PlaceholderPair{"another face of the same kind", "%d %x %e", "%i %u %g", ""},
        PlaceholderPair{"a width read from the arguments", "%*d", "%-*d", ""},
        PlaceholderPair{"long ones", "%ld %llu %zu", "%ld %llu %zu", ""}));

// Each message names the translation's kinds before the Japanese ones. For "%d %s" against "%s %d"
// it reads "reads %s %d where the Japanese reads %d %s". Numbers run from 1 to 64, widths and
// precisions stop at 999, and %n is refused. An unknown letter beyond ASCII is shown as its whole
// character. A Japanese text that is no format at all cannot be held to anything.
INSTANTIATE_TEST_SUITE_P(
    Disagree, PlaceholderPairs,
    ::testing::Values(
        PlaceholderPair{"a number read as strings", "%d日目 %sのターン", "%s%s", "reads %s %s where the Japanese reads %d %s"},
        PlaceholderPair{"swapped without numbers", "%d %s", "%s %d", "reads %s %d"},
        PlaceholderPair{"one more", "%d", "%d %d", "reads %d %d where the Japanese reads %d"},
        PlaceholderPair{"one fewer", "%d %d", "%d", "reads %d where"},
        PlaceholderPair{"none where the source has one", "%d日目", "Day", "reads nothing where the Japanese reads %d"},
        PlaceholderPair{"one where the source has none", "設定の終了", "Done %s", "reads %s where the Japanese reads nothing"},
        PlaceholderPair{"unsigned for signed", "%d", "%u", "reads %u"},
        PlaceholderPair{"long for int", "%d", "%ld", "reads %ld"},
        PlaceholderPair{"int for long long", "%lld", "%d", "reads %d where the Japanese reads %lld"},
        PlaceholderPair{"a bare percent sign", "100%%", "100%", "without its letter"},
        PlaceholderPair{"a percent sign before a word", "100%% 完了", "100% done", "reads %d where the Japanese reads nothing"},
        PlaceholderPair{"numbered and unnumbered", "%d %s", "%1$d %s", "mixes numbered"},
        PlaceholderPair{"an argument left out", "%d %s", "%2$s", "never reads argument 1"},
        PlaceholderPair{"an argument read twice", "%s", "%1$s %1$s", "has 2 placeholders where the Japanese has 1"},
        PlaceholderPair{"an argument read as two kinds", "%d", "%1$d %1$s", "as %d and as %s"},
        PlaceholderPair{"argument zero", "%d", "%0$d", "argument 0"},
        PlaceholderPair{"an argument numbered past any text's", "%d", "%1$d %65$d", "past 64"},
        PlaceholderPair{"a width of gigabytes", "%d", "%2000000000d", "width past 999"},
        PlaceholderPair{"a precision of gigabytes", "%d", "%.99999999999d", "precision past 999"},
        PlaceholderPair{"a write into memory", "%d", "%d%n", "%n"},
        PlaceholderPair{"a letter printf does not know", "%d", "%y", "does not know: %y"},
        PlaceholderPair{"a size a string has not", "%s", "%hs", "does not know: %hs"},
        PlaceholderPair{"a percent sign before a letter beyond ASCII", "%d%%です", "%d%です", "does not know: %で"},
        PlaceholderPair{"a source that is no format", "100%", "100%", "cannot be held to the Japanese text"}));

// formatArguments gives one kind per argument in the order printf takes them. A * width takes an
// int of its own; %% takes none and is not a conversion. For the first case, %x folds to %u and
// %*d reads %d twice, which gives six kinds from five conversions. In the second case, argument 3
// is both a width and a %d, and both are int, so three kinds stay. The third case shows the
// aliases: %qd and %Ld become %lld, %lf becomes %f, %C becomes %lc and %S becomes %ls.
TEST(FormatArguments, EachArgumentByItsKindInTheOrderPrintfReadsThem) {
    const struct {
        const char* format;
        std::vector<std::string> kinds;
        int conversions;
    } cases[] = {
        {"%5.2f %-3s %x %*d %lu %%", {"%f", "%s", "%u", "%d", "%d", "%lu"}, 5},
        {"%2$s %1$*3$d %3$d", {"%d", "%s", "%d"}, 3},
        {"%hhd %hd %qd %Ld %jd %td %Lf %lf %c %lc %C %ls %S %p", {"%hhd", "%hd", "%lld", "%lld", "%jd", "%td", "%Lf",
                                                                 "%f", "%c", "%lc", "%lc", "%ls", "%ls", "%p"}, 14},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        const FormatArguments read = formatArguments(c.format);
        EXPECT_EQ(read.problem, "") << c.format;
        EXPECT_EQ(read.kinds, c.kinds) << c.format;
        EXPECT_EQ(read.conversions, c.conversions) << c.format;
    }
}

}  // namespace
