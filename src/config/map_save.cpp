/*
 * Checks map names and writes a grid as a named map file. writeMapFile refuses a bad name or an
 * empty grid before formatting, then hands the text to replaceFileContents; mapFileExists counts
 * any filesystem error as no file.
 */
#include "config/map_save.h"

#include <filesystem>
#include <system_error>

#include "config/atomic_file.h"
#include "data/map_file.h"

bool validMapName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        // The test is on single bytes, so every byte of a multibyte UTF-8 character falls outside
        // these ranges and such a name is refused.
        if (!letter && !digit && c != '_' && c != '-') return false;
    }
    return true;
}

bool mapFileExists(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(mapFilePath(name), ignored);
}

bool writeMapFile(const std::string& name, const Grid& grid) {
    if (!validMapName(name) || grid.empty()) return false;
    return replaceFileContents(playerMapPath(name), formatMapFile(grid));
}
