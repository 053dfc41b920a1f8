// The placeholders of a printf format, as the arguments they read. A translation is used as the
// format of its Japanese text's values (trFormat), so one that reads other values than the
// Japanese hands printf an int where it wants a string: the game would crash on a typo in a
// catalog. The game and make test hold every translation to its source with the same function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FormatArguments {
    // The kind of each argument in order, written as its plainest placeholder: "%d" for an int
    // however it is shown (%i, %5d), "%u" for an unsigned int (%x, %o), "%ld", "%s", "%c", "%f"...
    // A width or precision given as * reads an int of its own.
    std::vector<std::string> kinds;
    int conversions = 0;  // placeholders written, %% not among them
    std::string problem;  // "" when the format is one printf reads safely; otherwise why not
};

FormatArguments formatArguments(std::string_view format);

// "" when translation reads the same arguments as source: as many placeholders, each argument of
// the same kind (numbered placeholders, %2$s, may take them in another order). Otherwise why not,
// in words for whoever wrote the translation.
std::string placeholderMismatch(std::string_view source, std::string_view translation);
