#include "platform/format_placeholders.h"

#include <algorithm>

namespace {

// Numbered placeholders past this are no catalog's: the number would only size a table.
constexpr int kMostArguments = 64;
// A width or precision past this fills no line of a 640-pixel screen, and a big enough one would
// have printf write gigabytes.
constexpr int kWidestField = 999;

constexpr std::string_view kFlags = "-+ #0'I";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at at, moving past it; stops growing past limit so it cannot overflow.
int readNumber(std::string_view text, size_t& at, int limit) {
    int value = 0;
    while (at < text.size() && isDigit(text[at])) {
        value = std::min(limit + 1, value * 10 + (text[at] - '0'));
        ++at;
    }
    return value;
}

// The argument a conversion reads, written as its plainest placeholder; "" for none printf knows.
std::string kindOf(std::string_view length, char conversion) {
    switch (conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X': {
        const char sign = conversion == 'd' || conversion == 'i' ? 'd' : 'u';
        std::string size(length);
        if (size == "q" || size == "L") size = "ll";  // glibc's other names of long long
        if (size != "" && size != "hh" && size != "h" && size != "l" && size != "ll" && size != "j" &&
            size != "z" && size != "t")
            return "";
        return "%" + size + sign;
    }
    case 'c':
    case 's':
        if (length == "") return std::string("%") + conversion;
        if (length == "l") return std::string("%l") + conversion;
        return "";
    case 'C':
    case 'S':
        return length == "" ? std::string("%l") + static_cast<char>(conversion - 'A' + 'a') : "";
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (length == "" || length == "l") return "%f";
        if (length == "L") return "%Lf";
        return "";
    case 'p':
        return length == "" ? "%p" : "";
    default:
        return "";
    }
}

struct Reader {
    std::string_view format;
    size_t at = 0;
    std::vector<std::string> unnumbered;
    std::vector<std::string> numbered;  // by argument number less one; "" for one not read yet
    std::string problem;  // the first one found

    void fail(const std::string& why) {
        if (problem.empty()) problem = why;
    }

    void read(int number, const std::string& kind) {
        if (!problem.empty()) return;
        // printf reads the two kinds apart: which argument an unnumbered one takes is anyone's guess.
        if (number == 0 ? !numbered.empty() : !unnumbered.empty()) {
            fail("mixes numbered placeholders (%1$s) with unnumbered ones");
            return;
        }
        if (number == 0) {
            unnumbered.push_back(kind);
            return;
        }
        if (number > kMostArguments) {
            fail("numbers an argument past " + std::to_string(kMostArguments));
            return;
        }
        const size_t index = static_cast<size_t>(number - 1);
        if (numbered.size() <= index) numbered.resize(index + 1);
        if (numbered[index].empty())
            numbered[index] = kind;
        else if (numbered[index] != kind)
            fail("reads argument " + std::to_string(number) + " as " + numbered[index] + " and as " + kind);
    }

    // "N$" at at: the argument number, moving past it; 0 (and at unmoved) when there is none.
    int argumentNumber() {
        size_t after = at;
        const int number = readNumber(format, after, kMostArguments);
        if (after == at || after >= format.size() || format[after] != '$') return 0;
        if (number == 0) {
            fail("numbers an argument 0");
            return 0;
        }
        at = after + 1;
        return number;
    }

    // A width or precision: digits, or * reading an int (*N$ a numbered one).
    void field(const char* what) {
        if (at < format.size() && format[at] == '*') {
            ++at;
            read(argumentNumber(), "%d");
            return;
        }
        if (readNumber(format, at, kWidestField) > kWidestField)
            fail(std::string("asks for a ") + what + " past " + std::to_string(kWidestField));
    }

    // The placeholder after a %, up to its conversion letter.
    void placeholder() {
        const int number = argumentNumber();
        while (at < format.size() && kFlags.find(format[at]) != std::string_view::npos) ++at;
        field("width");
        if (at < format.size() && format[at] == '.') {
            ++at;
            field("precision");
        }
        const size_t lengthStart = at;
        while (at < format.size() && std::string_view("hlqLjzt").find(format[at]) != std::string_view::npos) ++at;
        const std::string_view length = format.substr(lengthStart, at - lengthStart);
        if (at >= format.size()) {
            fail("ends in a placeholder without its letter");
            return;
        }
        const char conversion = format[at];
        if (conversion == 'n') {
            fail("has %n, which writes into the program's memory");
            return;
        }
        const std::string kind = kindOf(length, conversion);
        if (kind.empty()) {
            // The whole of a letter beyond ASCII ("%あ"), not its first byte alone.
            size_t end = at + 1;
            while (end < format.size() && (static_cast<unsigned char>(format[end]) & 0xC0) == 0x80) ++end;
            fail("has a placeholder printf does not know: %" + std::string(format.substr(lengthStart, end - lengthStart)));
            return;
        }
        read(number, kind);
    }
};

std::string joined(const std::vector<std::string>& kinds) {
    if (kinds.empty()) return "nothing";
    std::string text;
    for (const std::string& kind : kinds) text += (text.empty() ? "" : " ") + kind;
    return text;
}

}  // namespace

FormatArguments formatArguments(std::string_view format) {
    Reader reader;
    reader.format = format;
    FormatArguments result;
    while (reader.problem.empty() && reader.at < format.size()) {
        if (format[reader.at++] != '%') continue;
        if (reader.at < format.size() && format[reader.at] == '%') {
            ++reader.at;
            continue;
        }
        ++result.conversions;
        reader.placeholder();
        ++reader.at;
    }
    // printf finds argument N past those before it: every one of them must be read somewhere.
    for (size_t i = 0; i < reader.numbered.size(); ++i)
        if (reader.numbered[i].empty())
            reader.fail("never reads argument " + std::to_string(i + 1) + ", so printf cannot find those after it");
    result.problem = reader.problem;
    if (result.problem.empty()) result.kinds = reader.numbered.empty() ? reader.unnumbered : reader.numbered;
    return result;
}

std::string placeholderMismatch(std::string_view source, std::string_view translation) {
    const FormatArguments wanted = formatArguments(source);
    if (!wanted.problem.empty()) return "cannot be held to the Japanese text, which " + wanted.problem;
    const FormatArguments given = formatArguments(translation);
    if (!given.problem.empty()) return given.problem;
    if (given.kinds != wanted.kinds)
        return "reads " + joined(given.kinds) + " where the Japanese reads " + joined(wanted.kinds);
    if (given.conversions != wanted.conversions)
        return "has " + std::to_string(given.conversions) + " placeholders where the Japanese has " +
               std::to_string(wanted.conversions);
    return "";
}
