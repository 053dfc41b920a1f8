/*
 * Keeps named saves as files in a slots folder. A slot name becomes a file name by
 * percent-encoding every byte that is not a letter, digit, '-' or '_' and adding .vmk. slotNameOf
 * undoes this and accepts a file only when encoding its name again gives the same file name.
 * listSlots decodes every file of the folder and parses each one with parseSaveText to show its
 * day, map and size. writeSlot writes through the temporary file and replace pair, so a failed
 * write leaves the old slot whole.
 */
#include "config/save_slots.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "config/atomic_file.h"
#include "config/number_stream.h"
#include "config/save_file.h"
#include "platform/game_folders.h"

namespace {

constexpr const char* kSlotExtension = ".vmk";

bool plainByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A time that cannot be read gives 0, which sorts the slot after any slot with a known time.
long long millisecondsWritten(const std::filesystem::path& path) {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(path, ec);
    if (ec) return 0;
    const auto system = std::chrono::file_clock::to_sys(when);
    return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

}  // namespace

std::string slotFolder() { return pathIn(gameFolders().saves, "slots"); }

// A space in "a b" gives "a%20b.vmk". The digits are upper case, since slotNameOf reads only
// those.
std::string slotFileName(const std::string& name) {
    static const char* digits = "0123456789ABCDEF";
    std::string file;
    for (unsigned char c : name) {
        if (plainByte(c)) {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += digits[c >> 4];
            file += digits[c & 15];
        }
    }
    return file + kSlotExtension;
}

std::string slotNameOf(const std::string& fileName) {
    const std::string ext = kSlotExtension;
    // The name must end in .vmk and have at least one character before it.
    if (fileName.size() <= ext.size() || fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0) return "";
    const size_t stem = fileName.size() - ext.size();
    std::string name;
    for (size_t i = 0; i < stem; ++i) {
        const char c = fileName[i];
        if (c == '%') {
            // Both hex digits must come before the extension; a '%' in the last two places of the
            // stem rejects the file.
            if (i + 2 >= stem) return "";
            const int high = hexValue(fileName[i + 1]);
            const int low = hexValue(fileName[i + 2]);
            if (high < 0 || low < 0) return "";
            name += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (plainByte(static_cast<unsigned char>(c))) {
            name += c;
        } else {
            return "";
        }
    }
    // Only the file this name is written to is its slot (a temporary file or another's is not).
    return slotFileName(name) == fileName ? name : "";
}

std::vector<SlotEntry> listSlots(const TerrainTable& terrainTypes, const UnitTypeTable& unitTypes,
                                 const std::string& folder) {
    std::vector<SlotEntry> slots;
    std::error_code ec;
    // With the error_code form, a folder that is missing or cannot be read yields no entries, so
    // the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string file = entry.path().filename().string();
        SlotEntry slot;
        slot.name = slotNameOf(file);
        if (slot.name.empty()) continue;
        slot.path = entry.path().string();
        slot.written = millisecondsWritten(entry.path());
        NumberStream stream;
        SavedMatch match;
        // A file that does not parse as a whole save is still listed with readable false, so it
        // can be seen and overwritten.
        if (openNumberStream(stream, slot.path) && parseSaveText(stream.text, terrainTypes, unitTypes, match)) {
            slot.readable = true;
            slot.day = match.tally.day;
            slot.mapName = match.tally.mapName;
            slot.width = mapWidth(match.map);
            slot.height = mapHeight(match.map);
        }
        slots.push_back(slot);
    }
    // Newest first; slots written at the same millisecond are sorted by name.
    std::sort(slots.begin(), slots.end(), [](const SlotEntry& a, const SlotEntry& b) {
        return a.written != b.written ? a.written > b.written : a.name < b.name;
    });
    return slots;
}

SlotWrite writeSlot(const std::string& name, const std::string& saveText, bool replace, const std::string& folder) {
    if (name.empty()) return SlotWrite::Failed;
    std::error_code ec;
    // An error here is not reported on its own; the write that follows then fails and gives
    // Failed.
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / slotFileName(name)).string();
    // Exists is returned only when the caller asked not to replace, so an overwrite must be asked
    // for on purpose.
    if (!replace && std::filesystem::exists(path, ec)) return SlotWrite::Exists;
    return writeTemporaryFile(path, saveText) && replaceWithTemporaryFile(path) ? SlotWrite::Written : SlotWrite::Failed;
}
