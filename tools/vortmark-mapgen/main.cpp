// vortmark-mapgen OUTDIR [--count N] [--seed S] [--size WxH]
//
// Writes N fair random maps for the shipped rule tables into OUTDIR as gen_S_NNN.vmk (the
// mapdata/ format: width, height, then the terrain row of every cell). Map i is made from the
// seed S and i alone, so a run writes the same files every time. Without --size each map gets
// its own size between 20 x 15 and 64 x 64.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/map_file.h"
#include "data/map_generator.h"

namespace {

constexpr const char* kUsage =
    "usage: vortmark-mapgen OUTDIR [--count N] [--seed S] [--size WxH]\n"
    "Writes N fair random maps (default 1) for the shipped tables into OUTDIR as gen_S_NNN.vmk.\n"
    "  --count N   how many maps, 1 to 10000\n"
    "  --seed S    the seed, 0 to 2^64-1 (default 1); the same seed writes the same maps\n"
    "  --size WxH  every map this size, 20 to 256 wide and 15 to 256 high; default: each map\n"
    "              its own size between 20 x 15 and 64 x 64\n";

template <typename Number>
bool numberFrom(const std::string& text, Number& value) {
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    return ec == std::errc() && end == last && !text.empty();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vortmark-mapgen: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("no OUTDIR given");
    const std::string out = argv[1];
    if (out == "--help" || out == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    if (out.empty() || out[0] == '-') return fail("the first argument is the folder to write into, not '" + out + "'");
    int count = 1;
    uint64_t seed = 1;
    int width = 0;
    int height = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return fail(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--count") {
            if (!numberFrom(value, count) || count < 1 || count > 10000) return fail("--count needs 1 to 10000, not '" + value + "'");
        } else if (arg == "--seed") {
            if (!numberFrom(value, seed)) return fail("--seed needs a whole number, not '" + value + "'");
        } else if (arg == "--size") {
            const size_t x = value.find('x');
            if (x == std::string::npos || !numberFrom(value.substr(0, x), width) ||
                !numberFrom(value.substr(x + 1), height) || width < 20 || width > 256 || height < 15 || height > 256)
                return fail("--size needs WxH, 20 to 256 wide and 15 to 256 high, not '" + value + "'");
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!std::filesystem::is_directory(out, ec)) return fail("cannot make the folder '" + out + "'");

    for (int i = 1; i <= count; ++i) {
        MapRandom sizes = numberedMapStream(seed, i);
        const int w = width > 0 ? width : sizes.between(20, 64);
        const int h = height > 0 ? height : sizes.between(15, 64);
        const MapGrid grid = generateMap(sizes.next(), w, h);
        char name[96];
        std::snprintf(name, sizeof name, "gen_%llu_%03d.vmk", static_cast<unsigned long long>(seed), i);
        const std::string path = out + "/" + name;
        std::ofstream file(path, std::ios::binary);
        file << formatMapFile(grid);
        if (!file.flush()) {
            std::fprintf(stderr, "vortmark-mapgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
