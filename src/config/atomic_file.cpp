#include "config/atomic_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The data must be on the disk before the rename makes it the only copy.
bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// A rename lives in the folder: until the folder itself is on the disk, a power loss can bring
// back the old name. The new file is in place either way, so a folder that cannot be flushed
// does not fail the save. (Windows has no flush for a folder; its rename is journalled.)
void flushFolderOf(const std::string& path) {
#if !defined(_WIN32)
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
#else
    (void)path;
#endif
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool writeTemporaryFile(const std::string& path, const std::string& content) {
    const std::string temporary = temporaryPathFor(path);
    // Binary mode: the text already carries the CR LF line ends the files have always had.
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    ok = flushToDisk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) removeQuietly(temporary);
    return ok;
}

bool replaceWithTemporaryFile(const std::string& path) {
    const std::string temporary = temporaryPathFor(path);
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        removeQuietly(temporary);
        return false;
    }
    flushFolderOf(path);
    return true;
}

bool replaceFileContents(const std::string& path, const std::string& content) {
    return writeTemporaryFile(path, content) && replaceWithTemporaryFile(path);
}
