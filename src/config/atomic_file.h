// Files the game writes (config.txt, the saved match) are replaced whole or not at all: the new
// text goes to a temporary file beside the old one and only a complete, flushed temporary file
// is renamed over it. A crash or a full disk half-way leaves the previous file as it was.
#pragma once

#include <string>

// The temporary file used for path: same folder, so the rename never crosses file systems.
std::string temporaryPathFor(const std::string& path);
// Writes content to the temporary file of path and flushes it to the disk. On any failure the
// temporary file is removed and the result is false.
bool writeTemporaryFile(const std::string& path, const std::string& content);
// Puts the finished temporary file in place of path and flushes the folder, so the rename itself
// survives a power loss. False (and the temporary file removed) when the rename fails; path is
// then untouched. A temporary file left by a save that was killed is never read, and the next
// save writes over it.
bool replaceWithTemporaryFile(const std::string& path);
// Both steps.
bool replaceFileContents(const std::string& path, const std::string& content);
